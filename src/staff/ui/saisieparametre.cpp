/*
 * Implements the parameters window. The constructor reads the first PARAMETRE record, or starts
 * from ParametresInitiaux in creation mode when there is none. It also reads the network
 * addresses, builds five tabs and fills them with montrer. Controls that belong to a terminal sit
 * in lists where index i is terminal i+1; the telephone and network lists hold nullptr at index 0.
 * When OK is pressed, three checks run, then the addresses are written if they changed, and then
 * the controls are copied into the record buffer and saved through EnregistrerParametres. When the
 * window closes, terminer runs with whether anything was written.
 */
#include "staff/ui/saisieparametre.h"

#include "staff/grilleabsences.h"
#include "staff/ui/grilleabsences.h"
#include "staff/ui/pageheuressup.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/texte1252.h"
#include "widgets/espacetravail.h"
#include "widgets/largeurchamp.h"
#include "widgets/nomsfenetres.h"
#include "widgets/notifications.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// For example, nomIndexe("terminal", 3) gives "terminal3".
QString nomIndexe(const char* base, int n) {
    return QLatin1String(base) + QString::number(n);
}

// Only the minimum width is set, unlike the fixed width on the overtime tab, so these fields can
// grow with the grid's stretched columns.
QLineEdit* entree(QWidget* parent, const QString& nom, int longueur, const QString& conseil) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setMaxLength(longueur);
    e->setToolTip(conseil);
    // Room for all of its characters.
    e->setMinimumWidth(LargeurChamp(e, longueur));
    return e;
}

// widgetResizable makes the content follow the viewport's size, so a page scrolls only when it
// needs more room than the tab gives it.
QScrollArea* defilante(QWidget* contenu) {
    auto* zone = new QScrollArea;
    zone->setWidget(contenu);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    // The page keeps the look of its tab.
    zone->viewport()->setAutoFillBackground(false);
    contenu->setAutoFillBackground(false);
    return zone;
}

QRadioButton* choix(QWidget* parent, const QString& nom, const QString& texte) {
    auto* r = new QRadioButton(texte, parent);
    r->setObjectName(nom);
    return r;
}

} // namespace

// m_fichiers covers the parametre and typmodem files. It is released both in terminer and in the
// destructor.
SaisieParametre::SaisieParametre(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::SaisieParametre, parent)
    , m_donnees(donnees)
    , m_fichiers(donnees, {&donnees.parametre, &donnees.typmodem}) {
    // The summary side at opening is kept so that terminer can put it back when OK's choice is
    // never saved.
    m_positionOuverture = EspaceTravail::instance().sommaireADroite();

    // m_enregistrement and m_copie start equal. m_copie stays the record as read, for the
    // comparison made when saving. m_enregistrement carries the fields that have no control.
    if (m_donnees.lirePremier(m_donnees.parametre)) {
        m_donnees.parametre.surveiller(); // a change by another station shows when we write
        m_enregistrement = m_donnees.parametre.tampon;
        m_copie = m_enregistrement;
    } else {
        m_creation = true;
        m_enregistrement = ParametresInitiaux();
        m_copie = m_enregistrement;
    }
    // ok compares these addresses with the ones typed and writes only on a difference.
    m_adresses = LireReseaux(m_donnees);

    m_onglets = new QTabWidget(this);
    m_onglets->setObjectName(QStringLiteral("onglets"));
    m_onglets->addTab(construirePointeuses(), QStringLiteral("Pointeuses Utilisées"));
    m_onglets->addTab(construireAffichage(), QStringLiteral("Affichage Pointeuses"));
    m_onglets->addTab(construireDivers(), QStringLiteral("Divers"));
    // The overtime and absences pages are created without a parent and are reparented by addTab.
    // The absences tab's index is kept so a refusal can return to it, while the overtime tab is
    // found by its widget.
    m_heuresSup = new PageHeuresSup;
    m_onglets->addTab(m_heuresSup, QStringLiteral("Heures Supplémentaires"));
    m_absences = new GrilleAbsences;
    m_ongletAbsences = m_onglets->addTab(defilante(m_absences), QStringLiteral("Absences"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_annuler = new QPushButton(QStringLiteral("Annuler"), this);
    m_annuler->setObjectName(QStringLiteral("annuler"));
    connect(m_ok, &QPushButton::clicked, this, &SaisieParametre::ok);
    connect(m_annuler, &QPushButton::clicked, this, &SaisieParametre::annuler);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_ok);
    boutons->addWidget(m_annuler);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(6, 6, 6, 6);
    colonne->addWidget(m_onglets, 1);
    colonne->addLayout(boutons);

    // remplirModems must run before montrer, because montrer selects the modem's index in
    // m_modems.
    remplirModems();
    montrer(m_enregistrement);
    allerAuPremierControle();
    // The lambda reads m_ecrit when the window closes, so it sees whatever ok has set by then.
    connect(this, &FenetreTravail::fermee, this, [this] { terminer(m_ecrit); });
}

SaisieParametre::~SaisieParametre() {
    m_fichiers.liberer();
}

QWidget* SaisieParametre::construirePointeuses() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pointeusesUtilisees"));
    auto* grille = new QGridLayout(page);
    // The network lines make the page scroll down: its scroll bar takes the room of the margins,
    // so that the page never scrolls sideways.
    grille->setContentsMargins(0, 6, 0, 6);
    grille->setVerticalSpacing(1);
    // Four columns across the page: the names and numbers keep their 20 characters.
    grille->setHorizontalSpacing(2);
    // These placeholders make index i in every list refer to terminal i+1. Terminal 1 has no
    // telephone and no network line.
    m_inviteTelephone.append(nullptr);
    m_telephone.append(nullptr);
    m_reseau.append(nullptr);
    m_hote.append(nullptr);
    m_invitePort.append(nullptr);
    m_portTcp.append(nullptr);
    m_rfc2217.append(nullptr);
    // Terminals 2 to 16 take two lines: by modem, then by the network.
    const auto ligneDe = [](int n) { return n == 1 ? 0 : 2 * n - 3; };
    for (int n = 1; n <= NombreTerminaux; ++n) {
        auto* coche = new QCheckBox(LibelleTerminal(n), page);
        coche->setObjectName(nomIndexe("terminal", n));
        coche->setToolTip(
            n == 1 ? QStringLiteral("Utiliser le terminal local connecté sur cet ordinateur")
                   : QStringLiteral("Utiliser le terminal distant connecté sur cet ordinateur par modem"));
        connect(coche, &QCheckBox::toggled, this, &SaisieParametre::appliquerActivation);
        m_terminal.append(coche);
        auto* nom = entree(page, nomIndexe("identification", n), 20, QStringLiteral("Nom de ce terminal"));
        m_identification.append(nom);
        if (n == 1) {
            // The local terminal's caption is the longest: its name follows it on its own line,
            // so that the column of captions is that of the others and the names get their room.
            auto* ligne = new QHBoxLayout;
            ligne->addWidget(coche);
            ligne->addWidget(nom);
            ligne->addStretch();
            grille->addLayout(ligne, 0, 0, 1, 4);
            continue;
        }
        const int ligne = ligneDe(n);
        grille->addWidget(coche, ligne, 0);
        grille->addWidget(nom, ligne, 1);
        auto* invite = new QLabel(QStringLiteral("avec le n° de téléphone"), page);
        invite->setObjectName(nomIndexe("inviteTelephone", n));
        auto* tel =
            entree(page, nomIndexe("telephone", n), 20, QStringLiteral("Numéro à composer pour ce terminal"));
        invite->setBuddy(tel);
        m_inviteTelephone.append(invite);
        m_telephone.append(tel);
        grille->addWidget(invite, ligne, 2);
        grille->addWidget(tel, ligne, 3);

        auto* reseau = new QCheckBox(LibelleReseau(n), page);
        reseau->setObjectName(nomIndexe("reseau", n));
        reseau->setToolTip(QStringLiteral("Terminal relié à un serveur série sur le réseau (TCP)"));
        connect(reseau, &QCheckBox::toggled, this, &SaisieParametre::appliquerActivation);
        auto* hote = new QLineEdit(page);
        hote->setObjectName(nomIndexe("hote", n));
        hote->setMaxLength(60);
        hote->setToolTip(QStringLiteral("Nom ou adresse du serveur série"));
        hote->setMinimumWidth(LargeurChamp(hote, 16));
        auto* invitePort = new QLabel(QStringLiteral("port"), page);
        invitePort->setObjectName(nomIndexe("invitePort", n));
        auto* port = new QSpinBox(page);
        port->setObjectName(nomIndexe("portTcp", n));
        port->setRange(1, 65535);
        port->setValue(4001);
        port->setToolTip(QStringLiteral("Port TCP du serveur série"));
        invitePort->setBuddy(port);
        auto* rfc = new QCheckBox(QStringLiteral("RFC 2217"), page);
        rfc->setObjectName(nomIndexe("rfc2217", n));
        rfc->setToolTip(
            QStringLiteral("Le serveur série reçoit la vitesse et le format de la ligne (RFC 2217)"));
        m_reseau.append(reseau);
        m_hote.append(hote);
        m_invitePort.append(invitePort);
        m_portTcp.append(port);
        m_rfc2217.append(rfc);
        // Host, port and protocol share the width of the name, prompt and number above them, so
        // that the page keeps its width.
        auto* adresse = new QHBoxLayout;
        adresse->addWidget(hote, 1);
        adresse->addWidget(invitePort);
        adresse->addWidget(port);
        adresse->addWidget(rfc);
        grille->addWidget(reseau, ligne + 1, 0);
        grille->addLayout(adresse, ligne + 1, 1, 1, 3);
    }
    // fin is the row just below the last terminal's network line. It is left as an 8-pixel gap
    // above the modem prompt.
    const int fin = ligneDe(NombreTerminaux) + 2;
    m_inviteModem =
        new QLabel(QStringLiteral("&Type du modem de votre Pc si utilisation des pointeuses 2 à 16:"), page);
    m_inviteModem->setObjectName(QStringLiteral("inviteModem"));
    m_modem = new QComboBox(page);
    m_modem->setObjectName(QStringLiteral("modem"));
    m_modem->setToolTip(QStringLiteral("Nom du modem"));
    m_modem->setMinimumContentsLength(40);
    m_modem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_inviteModem->setBuddy(m_modem);
    // activated fires only on the user's choice, not on montrer's setCurrentIndex. The chosen name
    // goes straight into m_enregistrement, which lireControles starts from, and an index out of
    // range gives an empty name.
    connect(m_modem, &QComboBox::activated, this,
            [this](int i) { m_enregistrement.NOM_MODEM = m_modems.value(i); });
    grille->setRowMinimumHeight(fin, 8);
    grille->addWidget(m_inviteModem, fin + 1, 0, 1, 4);
    grille->addWidget(m_modem, fin + 2, 0, 1, 4, Qt::AlignLeft);
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(3, 1);
    // The row below the combo box takes all spare height, so the lines stay at the top.
    grille->setRowStretch(fin + 3, 1);
    return defilante(page);
}

QWidget* SaisieParametre::construireAffichage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("affichagePointeuses"));
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(6, 6, 6, 6);
    colonne->setSpacing(4);

    auto* ligneMessage = new QHBoxLayout;
    auto* invite = new QLabel(QStringLiteral("&Message général par défaut:"), page);
    invite->setObjectName(QStringLiteral("inviteMessageDefaut"));
    m_messageDefaut =
        entree(page, QStringLiteral("messageDefaut"), 32, QStringLiteral("Message général par défaut"));
    invite->setBuddy(m_messageDefaut);
    ligneMessage->addWidget(invite);
    ligneMessage->addWidget(m_messageDefaut, 1);
    // The field and the spacer share the spare width equally, so the message field neither shrinks
    // to its minimum nor fills the whole line.
    ligneMessage->addStretch(1);
    colonne->addLayout(ligneMessage);

    auto* options = new QHBoxLayout;
    auto* ligne1 = new QGroupBox(QStringLiteral("&Affichage ligne 1"), page);
    ligne1->setObjectName(QStringLiteral("affichageLigne1"));
    ligne1->setToolTip(QStringLiteral("Sélection de l'affichage pour la première ligne"));
    auto* l1 = new QVBoxLayout(ligne1);
    m_ligne1D = choix(ligne1, QStringLiteral("ligne1D"), QStringLiteral("Da&te et heure"));
    m_ligne1C = choix(ligne1, QStringLiteral("ligne1C"), QStringLiteral("Ca&rte numéro"));
    m_ligne1N = choix(ligne1, QStringLiteral("ligne1N"), QStringLiteral("N&om et prénom"));
    for (QRadioButton* r : {m_ligne1D, m_ligne1C, m_ligne1N})
        l1->addWidget(r);
    auto* ligne2 = new QGroupBox(QStringLiteral("A&ffichage ligne 2"), page);
    ligne2->setObjectName(QStringLiteral("affichageLigne2"));
    ligne2->setToolTip(QStringLiteral("Sélection de l'affichage pour la deuxième ligne"));
    auto* l2 = new QVBoxLayout(ligne2);
    m_ligne2C = choix(ligne2, QStringLiteral("ligne2C"),
                      QStringLiteral("Ca&rte numéro ou message personnel si présent"));
    m_ligne2N = choix(ligne2, QStringLiteral("ligne2N"),
                      QStringLiteral("N&om et prénom ou message personnel si présent"));
    for (QRadioButton* r : {m_ligne2C, m_ligne2N})
        l2->addWidget(r);
    l2->addStretch();
    options->addWidget(ligne1, 0, Qt::AlignTop);
    options->addWidget(ligne2, 0, Qt::AlignTop);
    options->addStretch();
    colonne->addLayout(options);

    auto* grille = new QGridLayout;
    grille->setVerticalSpacing(1);
    for (int n = 1; n <= NombreTerminaux; ++n) {
        auto* coche = new QCheckBox(LibelleMessageDefaut(n), page);
        coche->setObjectName(nomIndexe("useMessageDefaut", n));
        coche->setToolTip(QStringLiteral("Utiliser le message général par défaut"));
        connect(coche, &QCheckBox::toggled, this, &SaisieParametre::appliquerActivation);
        m_useMessageDefaut.append(coche);
        auto* message = entree(page, nomIndexe("message", n), 32, QStringLiteral("Message général"));
        m_message.append(message);
        // Terminal n takes grid row n-1: there is one line per terminal, with no heading row.
        grille->addWidget(coche, n - 1, 0);
        grille->addWidget(message, n - 1, 1);
    }
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(2, 1);
    colonne->addLayout(grille);
    colonne->addStretch();
    return defilante(page);
}

QWidget* SaisieParametre::construireDivers() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("divers"));
    auto* colonne = new QVBoxLayout(page);
    m_positionSommaire = new QCheckBox(QStringLiteral("&Placer le sommaire à droite"), page);
    m_positionSommaire->setObjectName(QStringLiteral("positionSommaire"));
    m_positionSommaire->setToolTip(QStringLiteral("Placer le sommaire à droite"));
    colonne->addWidget(m_positionSommaire);
    colonne->addStretch();
    return page;
}

void SaisieParametre::montrer(const PARAMETRE& p) {
    for (int i = 0; i < NombreTerminaux; ++i) {
        // Signals are blocked while the boxes are set, so appliquerActivation does not run on a
        // half-filled state once per toggle. It runs once at the end instead.
        const QSignalBlocker b1(m_terminal[i]), b2(m_useMessageDefaut[i]);
        m_terminal[i]->setChecked(p.TERMINAL[i] == 1);
        m_identification[i]->setText(p.IDENTIFICATION[i]);
        if (m_telephone[i]) m_telephone[i]->setText(p.TELEPHONE[i]);
        if (m_reseau[i]) {
            // m_adresses is indexed like the controls. An empty host means the terminal is not on
            // the network, and its port then shows the default 4001.
            const RESEAU& r = m_adresses[size_t(i)];
            const QSignalBlocker b3(m_reseau[i]);
            m_reseau[i]->setChecked(!r.HOTE.isEmpty());
            m_hote[i]->setText(r.HOTE);
            m_portTcp[i]->setValue(r.HOTE.isEmpty() ? 4001 : int(r.PORT));
            m_rfc2217[i]->setChecked(r.PROTOCOLE == RESEAU::Rfc2217);
        }
        m_useMessageDefaut[i]->setChecked(p.USEMESSAGEDEFAUT[i] == 1);
        m_message[i]->setText(p.MESSAGEGENERAL[i]);
    }
    m_messageDefaut->setText(p.MESSAGEGENERALDEFAUT);
    // The option keeps its letter; an unknown one selects no choice.
    for (QRadioButton* r : {m_ligne1D, m_ligne1C, m_ligne1N, m_ligne2C, m_ligne2N}) {
        // An auto-exclusive group cannot be unchecked from code. Lifting exclusivity lets every
        // choice be cleared, so a stored letter such as "X" leaves none checked, and lireControles
        // then keeps "X" from m_enregistrement.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    const QString l1 = p.AFFICHAGELIGNE1.trimmed().toUpper();
    const QString l2 = p.AFFICHAGELIGNE2.trimmed().toUpper();
    m_ligne1D->setChecked(l1 == QLatin1String("D"));
    m_ligne1C->setChecked(l1 == QLatin1String("C"));
    m_ligne1N->setChecked(l1 == QLatin1String("N"));
    m_ligne2C->setChecked(l2 == QLatin1String("C"));
    m_ligne2N->setChecked(l2 == QLatin1String("N"));
    m_positionSommaire->setChecked(p.POSITIONSOMMAIRE == 1);
    m_absences->montrer(ListeAbsencesDe(p));
    // The index comes from m_enregistrement, not p. That is why ok updates m_enregistrement before
    // showing a reloaded record.
    m_modem->setCurrentIndex(ChoisirModem(m_enregistrement, m_modems));
    m_heuresSup->montrer(p);
    appliquerActivation();
}

// Starting from m_enregistrement carries over the fields without a control and the chosen modem.
// Texts are clipped to 20 or 32 characters, the lengths their fields allow.
PARAMETRE SaisieParametre::lireControles() const {
    PARAMETRE p = m_enregistrement;
    for (int i = 0; i < NombreTerminaux; ++i) {
        p.TERMINAL[i] = m_terminal[i]->isChecked() ? 1 : 0;
        p.IDENTIFICATION[i] = ClipTexte(m_identification[i]->text(), 20);
        if (m_telephone[i]) p.TELEPHONE[i] = ClipTexte(m_telephone[i]->text(), 20);
        p.USEMESSAGEDEFAUT[i] = m_useMessageDefaut[i]->isChecked() ? 1 : 0;
        p.MESSAGEGENERAL[i] = ClipTexte(m_message[i]->text(), 32);
    }
    p.MESSAGEGENERALDEFAUT = ClipTexte(m_messageDefaut->text(), 32);
    // Each option stores the letter before its shortcut mark.
    if (m_ligne1D->isChecked())
        p.AFFICHAGELIGNE1 = QStringLiteral("D");
    else if (m_ligne1C->isChecked())
        p.AFFICHAGELIGNE1 = QStringLiteral("C");
    else if (m_ligne1N->isChecked())
        p.AFFICHAGELIGNE1 = QStringLiteral("N");
    if (m_ligne2C->isChecked())
        p.AFFICHAGELIGNE2 = QStringLiteral("C");
    else if (m_ligne2N->isChecked())
        p.AFFICHAGELIGNE2 = QStringLiteral("N");
    p.POSITIONSOMMAIRE = m_positionSommaire->isChecked() ? 1 : 0;
    AppliquerHeuresSup(m_heuresSup->saisie(), p); // checked at OK; a refused entry keeps the record's
    // The absences entered replace the record's list. absencesAcceptees has already compared them
    // with the list as read.
    EcrireListeAbsences(p, m_absences->lire());
    return p;
}

std::array<bool, NombreTerminaux> SaisieParametre::parReseau() const {
    // Index 0 stays false because the local terminal has no network line.
    std::array<bool, NombreTerminaux> reseau{};
    for (int i = 1; i < NombreTerminaux; ++i)
        reseau[size_t(i)] = m_reseau[i]->isChecked();
    return reseau;
}

// Every entry gets its 1-based terminal number, even when it is skipped, so the comparison in ok
// covers all NombreTerminaux entries.
AdressesReseau SaisieParametre::lireAdresses() const {
    AdressesReseau adresses;
    for (int i = 0; i < NombreTerminaux; ++i) {
        RESEAU& r = adresses[size_t(i)];
        r.TERMINAL = quint8(i + 1);
        // Only a terminal in use and ticked keeps its address: the others are reached as before.
        if (i == 0 || !m_reseau[i]->isChecked() || !m_terminal[i]->isChecked()) continue;
        r.HOTE = ClipTexte(m_hote[i]->text().trimmed(), 60);
        r.PORT = m_portTcp[i]->value();
        r.PROTOCOLE = m_rfc2217[i]->isChecked() ? RESEAU::Rfc2217 : RESEAU::Brut;
    }
    return adresses;
}

// The loop starts at index 1 because terminal 1 has no network line, and it stops at the first
// terminal that is in use, ticked and has no host. For example, i = 4 is reported as "pointeuse
// 5". Tab 0 holds these lines.
bool SaisieParametre::adressesCompletes() {
    for (int i = 1; i < NombreTerminaux; ++i) {
        if (!m_terminal[i]->isChecked() || !m_reseau[i]->isChecked() ||
            !m_hote[i]->text().trimmed().isEmpty())
            continue;
        Dialogue::afficher(Icone::Exclamation, QStringLiteral("Paramètres"),
                           QStringLiteral("La pointeuse %1 est reliée par le réseau : indiquez le nom ou "
                                          "l'adresse de son serveur série.")
                               .arg(i + 1));
        m_onglets->setCurrentIndex(0);
        m_hote[i]->setFocus();
        return false;
    }
    return true;
}

// The list as read (m_copie) is compared with the list typed. ligne starts at -1, so a refusal
// that names no row only switches the tab.
bool SaisieParametre::absencesAcceptees() {
    int ligne = -1;
    const QString refus = RefusListeAbsences(m_donnees, ListeAbsencesDe(m_copie), m_absences->lire(), &ligne);
    if (refus.isEmpty()) return true;
    Dialogue::afficher(Icone::Exclamation, QStringLiteral("Paramètres"), refus);
    m_onglets->setCurrentIndex(m_ongletAbsences);
    m_absences->allerA(ligne);
    return false;
}

// A scratch record takes the current ticks of the two checkbox lists, so ReglesActivation judges
// what is on screen without changing m_enregistrement.
void SaisieParametre::appliquerActivation() {
    PARAMETRE p = m_enregistrement;
    for (int i = 0; i < NombreTerminaux; ++i) {
        p.TERMINAL[i] = m_terminal[i]->isChecked() ? 1 : 0;
        p.USEMESSAGEDEFAUT[i] = m_useMessageDefaut[i]->isChecked() ? 1 : 0;
    }
    const Activation a = ReglesActivation(p, parReseau());
    for (int i = 0; i < NombreTerminaux; ++i) {
        m_identification[i]->setEnabled(a.terminal[i]);
        if (m_telephone[i]) {
            m_telephone[i]->setEnabled(a.telephone[i]);
            m_inviteTelephone[i]->setEnabled(a.telephone[i]);
        }
        if (m_reseau[i]) {
            // The network line shows only under a terminal in use: the page keeps its height.
            for (QWidget* w : std::initializer_list<QWidget*>{m_reseau[i], m_hote[i], m_invitePort[i],
                                                              m_portTcp[i], m_rfc2217[i]})
                w->setVisible(a.terminal[i]);
            m_reseau[i]->setEnabled(a.terminal[i]);
            for (QWidget* w :
                 std::initializer_list<QWidget*>{m_hote[i], m_invitePort[i], m_portTcp[i], m_rfc2217[i]})
                w->setEnabled(a.adresse[i]);
        }
        m_useMessageDefaut[i]->setEnabled(a.terminal[i]);
        m_message[i]->setEnabled(a.messagePropre[i]);
    }
    m_modem->setEnabled(a.modem);
    m_inviteModem->setEnabled(a.modem);
}

// When LireModems fails, annuler is queued on a zero timer, so the window closes only after the
// constructor has finished and control is back in the event loop.
void SaisieParametre::remplirModems() {
    const bool lu = LireModems(m_donnees, &m_modems);
    m_modem->clear();
    for (const QString& nom : m_modems)
        m_modem->addItem(nom);
    if (!lu) // message 35 was shown: back to the previous window
        QTimer::singleShot(0, this, &SaisieParametre::annuler);
}

void SaisieParametre::allerAuPremierControle() {
    m_onglets->setCurrentIndex(0);
    m_terminal[0]->setFocus();
}

// onglet(index) returns a command that switches the window to that tab. The summary offers
// commands for the first three tabs only, besides Accepter and Annuler.
CommandesSommaire SaisieParametre::commandes() {
    using C = CommandeSommaire;
    using F = SaisieParametre;
    const auto onglet = [](int index) { return [index](F& f) { f.m_onglets->setCurrentIndex(index); }; };
    return {C::accepter(1, QStringLiteral("Accepter")),
            C::commande<F>(2, QStringLiteral("Pointeuses_Utilisees"), onglet(0)),
            C::commande<F>(3, QStringLiteral("Affichage_Pointeuses"), onglet(1)),
            C::commande<F>(4, QStringLiteral("Divers"), onglet(2)), C::fermer(13, QStringLiteral("Annuler"))};
}

// essai is a scratch record, so a refused entry never reaches the window's record. champ names the
// field to select.
bool SaisieParametre::heuresSupCorrectes() {
    PARAMETRE essai;
    ChampHeuresSup champ = ChampHeuresSup::Aucun;
    const QString refus = AppliquerHeuresSup(m_heuresSup->saisie(), essai, &champ);
    if (refus.isEmpty()) return true;
    Dialogue::afficher(Icone::Exclamation, QStringLiteral("Paramètres"), refus);
    m_onglets->setCurrentWidget(m_heuresSup);
    m_heuresSup->allerA(champ);
    return false;
}

void SaisieParametre::ok() {
    // The checks short-circuit: the first refusal is the only one shown, and nothing is written.
    // estOuverte stops an OK that arrives after the window has closed.
    if (!estOuverte() || !adressesCompletes() || !heuresSupCorrectes() || !absencesAcceptees()) return;
    // The addresses first: the record is then saved, or not, as it always was.
    const AdressesReseau adresses = lireAdresses();
    // A failed address write shows standard message 14 and leaves the window open with the
    // parameters unsaved. A successful write sets m_ecrit even if the record save that follows
    // does not write.
    if (adresses != m_adresses) {
        if (!EcrireReseaux(m_donnees, adresses)) {
            m_donnees.messageStandard(14);
            return;
        }
        m_adresses = adresses;
        m_ecrit = true;
    }
    m_donnees.parametre.tampon = lireControles();
    // The summary side takes effect before saving. If the window closes with nothing written,
    // terminer restores the side it had at opening.
    EspaceTravail::instance().definirSommaireADroite(m_donnees.parametre.tampon.POSITIONSOMMAIRE == 1);
    switch (EnregistrerParametres(m_donnees, m_creation, m_copie)) {
    case IssueModification::Fermer:
        m_ecrit = true;
        close();
        break;
    case IssueModification::FermerSansEcrire:
        close();
        break;
    // After the attempt, the buffer becomes both the base and the comparison copy and is shown
    // again, so the next OK compares against it.
    case IssueModification::AutreVersion:
        m_enregistrement = m_donnees.parametre.tampon;
        m_copie = m_enregistrement;
        montrer(m_enregistrement);
        break;
    case IssueModification::ResterOuvert:
        // In creation mode the cursor returns to the first terminal's box.
        if (m_creation) allerAuPremierControle();
        break;
    }
}

void SaisieParametre::annuler() {
    if (estOuverte()) close();
}

// Runs through the fermee signal. It releases the files, restores the summary side unless
// something was written, and asks the window holding zone(), when there is one, to reposition.
void SaisieParametre::terminer(bool ecrit) {
    m_fichiers.liberer();
    // The side chosen at OK stays only when it was saved.
    if (!ecrit) EspaceTravail::instance().definirSommaireADroite(m_positionOuverture);
    if (QWidget* z = zone()) Notification::poster(z->window(), Notification::Repositionner);
}
