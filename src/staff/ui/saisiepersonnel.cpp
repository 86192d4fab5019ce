/*
 * Edits one employee record in a form, and handles the delete request without showing it. The
 * constructor rereads the record unless it is new and reads the installation parameters; a delete
 * request is carried out there, and any failure or delete leaves aAfficher false so executer shows
 * nothing. Otherwise the form is built, filled from m_fiche, and most fields are checked as the
 * user leaves them, with each refusal written in the red m_avis label and focus sent back to the
 * field. OK copies every field into m_fiche and refuses a blank name. When the record is new or
 * its employment dates or periods changed, OK asks before punched days become inactive, then adds
 * or modifies the record and marks the day records. m_originale and m_instantane keep the record
 * as first read, for the change test and to find the day records under the card the file still
 * holds.
 */
#include "staff/ui/saisiepersonnel.h"

#include "punches/dates.h"
#include "punches/heuressup.h"
#include "punches/regles.h"
#include "staff/marquagepersonnel.h"
#include "staff/parametres.h"
#include "staff/parametresheuressup.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/texte1252.h"
#include "widgets/choisirdate.h"
#include "widgets/largeurchamp.h"
#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Creates a bare prompt label owned by parent; Ligne and the date rows then make it the buddy of
// its field.
QLabel* Invite(const QString& texte, QWidget* parent) {
    return new QLabel(texte, parent);
}

// Adds "prompt  field" on a row of a grid, the prompt's mnemonic leading to the field. A long
// prompt takes a row of its own, above its field, so that the two columns fit the work area.
void Ligne(QGridLayout* grille, const QString& invite, QWidget* champ, const QString& bulle,
           QWidget* aDroite = nullptr) {
    // r is the next free row of the grid; a long prompt takes row r and pushes its field down to r
    // + 1.
    int r = grille->rowCount();
    QLabel* etiquette = Invite(invite, champ->parentWidget());
    etiquette->setBuddy(champ);
    champ->setToolTip(bulle);
    // "&Nom:" stays in column 0 beside its field, while "&Nombre de pointages théoriques par
    // jour:" is longer than 26 characters, so it spans both columns and its list sits below it in
    // column 1.
    if (invite.size() > 26) {
        grille->addWidget(etiquette, r++, 0, 1, 2);
        etiquette->setIndent(0);
    } else {
        grille->addWidget(etiquette, r, 0);
    }
    // An optional widget shown right after the field on the same row, with a stretch so the pair
    // stays packed to the left.
    if (aDroite) {
        auto* h = new QHBoxLayout;
        h->addWidget(champ);
        h->addWidget(aDroite);
        h->addStretch();
        grille->addLayout(h, r, 1);
    } else {
        // Left alignment keeps the field at its own width instead of filling column 1, which
        // construire makes stretchable.
        grille->addWidget(champ, r, 1, Qt::AlignLeft);
    }
}

// The maximum length stops typing at the width the record keeps, and the minimum width comes from
// LargeurChamp for that many characters.
QLineEdit* Texte(const QString& nom, int longueur, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setMaxLength(longueur);
    e->setMinimumWidth(LargeurChamp(e, longueur));
    return e;
}

QSpinBox* Spin(const QString& nom, int min, int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(nom);
    s->setRange(min, max);
    // Width of five digits plus 30 pixels for the arrows, so that a card number up to 9999 shows
    // whole.
    s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 30);
    return s;
}

QComboBox* Liste(const QString& nom, const QStringList& entrees, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(nom);
    c->addItems(entrees);
    // The list takes the width of its longest entry; construire then gives the entry and exit
    // lists the larger of their two widths.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// A date shown dd/mm/yyyy, changed through its calendar button and, when typeable, by typing.
QLineEdit* ChampDate(const QString& nom, bool saisissable, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    // A typeable date is limited to the 10 characters of dd/mm/yyyy; a read-only one drops out of
    // the tab order, and its prompt's mnemonic goes to the calendar button.
    if (saisissable) {
        e->setMaxLength(10);
    } else {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // The sample text holds one digit more than a date, and 12 more pixels leave room for the
    // frame.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return e;
}

QToolButton* BoutonCalendrier(const QString& nom, const QString& bulle, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setIcon(QIcon(Ressources::icone(QStringLiteral("Dates.ico"))));
    b->setToolTip(bulle);
    return b;
}

// "carte 9, BLANC Eve": the employee a confirmation is about.
QString DesignationEmploye(const PERSONNEL& per) {
    // Each part is trimmed, and so is the joined text, so an empty first name leaves no trailing
    // space after the surname.
    const QString nom = (per.NOM.trimmed() + QLatin1Char(' ') + per.PRENOM.trimmed()).trimmed();
    return QStringLiteral("carte %1, %2").arg(per.CARTE).arg(nom);
}

QString InviteInactivite(bool debut) {
    return debut ? QStringLiteral("Début d'inactivité") : QStringLiteral("Fin d'inactivité");
}

// The question asked before dates or periods put days holding punches out of the reports.
QString TexteJoursEcartes(const JoursPointesEcartes& e) {
    // A single day reads "le ..." and several days read "du ... au ..." using the first and last
    // days counted.
    const QString jours =
        e.premier == e.dernier
            ? QStringLiteral("le %1").arg(DateEnTexte(e.premier))
            : QStringLiteral("du %1 au %2").arg(DateEnTexte(e.premier), DateEnTexte(e.dernier));
    // Both flags name both causes and parPeriode alone names the periods; every other case,
    // including neither flag set, names the work dates.
    const QString cause = e.parPeriode && e.parEmploi
                              ? QStringLiteral("les périodes d'inactivité et les dates de travail")
                          : e.parPeriode ? QStringLiteral("les périodes d'inactivité")
                                         : QStringLiteral("les dates de travail");
    // With parPeriode set alone, jours 3 and pointages 12, this reads "Avec les périodes
    // d'inactivité de cette fiche, 3 jour(s) pointé(s) du … au … (12 pointage(s)) deviennent
    // inactifs", then asks whether to save anyway.
    return QStringLiteral(
               "Avec %1 de cette fiche, %2 jour(s) pointé(s) %3 (%4 pointage(s)) deviennent inactifs : "
               "leurs heures ne compteront plus dans les états ni dans les exports.\n\n"
               "Enregistrer quand même?")
        .arg(cause)
        .arg(e.jours)
        .arg(jours)
        .arg(e.pointages);
}

// The list is searched for the label LibelleArrondi gives for code among entrees. An unknown code
// selects entry 0, and the next OK saves that entry's code.
void SelectionnerCode(QComboBox* liste, const QStringList& entrees, const QString& code) {
    const int i = liste->findText(LibelleArrondi(entrees, code));
    liste->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

// All the work up to showing the form is done here. Every early return releases the tables held by
// m_fichiers and leaves m_aAfficher false, so executer never shows a half-built form.
SaisiePersonnel::SaisiePersonnel(Donnees& donnees, const DemandeFiche& demande, QWidget* parent)
    : FenetreTravail(NomFenetre::SaisiePersonnel, parent)
    , m_donnees(donnees)
    , m_fichiers(donnees, {&donnees.parametre, &donnees.personnel, &donnees.pointval})
    , m_requete(demande.requete) {

    Table<PERSONNEL>& per = m_donnees.personnel;
    // Modification and deletion both start from the record at demande.position, read again from
    // the file.
    if (m_requete != DemandeFiche::Insertion) {
        // Another station may have deleted him since the list showed him.
        if (per.relire(demande.position) != FichierOk) {
            m_fichiers.liberer();
            return;
        }
        per.surveiller();
        // m_fiche is the working copy that the fields are shown from and read back into.
        m_fiche = per.tampon;
    }
    per.choisirFichierControle(m_donnees.chemins().controle);

    // The parameters give the enabled terminals and the default weekly threshold; without them the
    // form is not opened.
    if (!LireParametres(m_donnees, &m_parametre)) {
        m_fichiers.liberer();
        return;
    }

    // m_originale is compared with m_fiche at OK to tell whether anything changed. m_instantane
    // keeps the identity his day records carry until the change is written.
    m_originale = m_fiche;
    m_instantane = IdentiteEmploye::de(m_fiche);

    // A deletion shows no form: SupprimerEnregistrement receives the deleting call and the
    // employee's designation, and its outcome becomes the result.
    if (m_requete == DemandeFiche::Suppression) {
        m_resultat.faite = SupprimerEnregistrement(
            m_donnees, [this] { return SupprimerPersonnel(m_donnees); }, DesignationEmploye(m_fiche));
        m_fichiers.liberer();
        return;
    }

    // A new employee gets the defaults PreparerNouvelEmploye sets for today before anything is
    // shown.
    if (m_requete == DemandeFiche::Insertion) PreparerNouvelEmploye(m_fiche, Aujourdhui());
    m_debutInactivite = Aujourdhui();
    // The proposed inactivity period starts today and ends at the next date value, so its end
    // never comes before its start, which ajouterPeriode requires.
    m_finInactivite = m_debutInactivite + 1;
    // The periods are edited in this list and written back into m_fiche by EcrirePeriodes only
    // when OK is clicked.
    m_periodes = PeriodesDe(m_fiche);

    construire();
    afficherFiche();
    // Set last, so that only a form that was fully built and filled is shown.
    m_aAfficher = true;
}

SaisiePersonnel::~SaisiePersonnel() {
    // Runs on every exit: after OK or Annuler, and after a constructor that returned early.
    detacherControles();
    m_fichiers.liberer();
}

ResultatFiche SaisiePersonnel::executer(Donnees& donnees, const DemandeFiche& demande) {
    // The form lives on the stack for the length of the call. A deletion or a failed opening goes
    // straight to the result without showing anything.
    SaisiePersonnel fenetre(donnees, demande);
    if (fenetre.aAfficher()) fenetre.appeler();
    return fenetre.resultat();
}

// --- building ----------------------------------------------------------------------------------

void SaisiePersonnel::construire() {
    // The two columns sit in a scroll area, so every field stays reachable on a screen smaller
    // than the form.
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget;
    defilement->setWidget(contenu);

    auto* gauche = new QGridLayout;
    auto* droite = new QGridLayout;
    // Only the field column stretches; prompts keep their own width.
    gauche->setColumnStretch(1, 1);
    droite->setColumnStretch(1, 1);

    // Card numbers range from 1 to 9999; each change may also change a derived matricule on a new
    // record.
    m_carte = Spin(QStringLiteral("carte"), 1, 9999, contenu);
    Ligne(gauche, QStringLiteral("&Numéro de carte:"), m_carte,
          QStringLiteral("Numéro de la carte de 1 à 9999"));
    m_nom = Texte(QStringLiteral("nom"), 20, contenu);
    Ligne(gauche, QStringLiteral("&Nom:"), m_nom, QStringLiteral("Nom de l'employé sur 20 caractères"));
    m_prenom = Texte(QStringLiteral("prenom"), 15, contenu);
    Ligne(gauche, QStringLiteral("&Prénom:"), m_prenom,
          QStringLiteral("Prénom de l'employé sur 15 caractères"));
    m_matricule = Texte(QStringLiteral("matricule"), 10, contenu);
    Ligne(gauche, QStringLiteral("&Matricule:"), m_matricule,
          QStringLiteral("Matricule alphanumérique sur 10 caractères"));
    m_arrondiEntree = Liste(QStringLiteral("arrondiEntree"), ArrondisEntree(), contenu);
    Ligne(gauche, QStringLiteral("&Arrondi d'entrée:"), m_arrondiEntree,
          QStringLiteral("Sélectionne l'arrondi d'entrée de 0 à 60 minutes"));
    m_arrondiSortie = Liste(QStringLiteral("arrondiSortie"), ArrondisSortie(), contenu);
    Ligne(gauche, QStringLiteral("&Arrondi de sortie:"), m_arrondiSortie,
          QStringLiteral("Sélectionne l'arrondi de sortie de 0 à 60 minutes"));
    // The entry and exit lists stand one above the other: one width for both.
    const int largeurArrondis =
        std::max(m_arrondiEntree->sizeHint().width(), m_arrondiSortie->sizeHint().width());
    m_arrondiEntree->setMinimumWidth(largeurArrondis);
    m_arrondiSortie->setMinimumWidth(largeurArrondis);
    // These ranges only apply at first. afficherFiche and arrondiChange narrow the maxima to what
    // the chosen rounding step allows.
    m_toleranceEntree = Spin(QStringLiteral("toleranceEntree"), 0, 15, contenu);
    Ligne(gauche, QStringLiteral("&Tolérance d'entrée:"), m_toleranceEntree,
          QStringLiteral("Délai de tolérance sur l'entrée de 0 à 15 minutes"));
    m_toleranceSortie = Spin(QStringLiteral("toleranceSortie"), 0, 15, contenu);
    Ligne(gauche, QStringLiteral("&Tolérance de sortie:"), m_toleranceSortie,
          QStringLiteral("Délai de tolérance sur la sortie de 0 à 15 minutes"));
    m_decalageEntree = Spin(QStringLiteral("decalageEntree"), 0, 59, contenu);
    Ligne(gauche, QStringLiteral("&Décalage d'entrée:"), m_decalageEntree,
          QStringLiteral("Décalage de l'heure d'entrée de 0 à 59"));
    m_decalageSortie = Spin(QStringLiteral("decalageSortie"), 0, 59, contenu);
    Ligne(gauche, QStringLiteral("&Décalage de sortie:"), m_decalageSortie,
          QStringLiteral("Décalage de l'heure de sortie de 0 à 59"));

    // The rounding example: green ranges, red values.
    auto* exemple = new QFrame(contenu);
    exemple->setObjectName(QStringLiteral("exemple"));
    exemple->setFrameShape(QFrame::StyledPanel);
    auto* grilleExemple = new QGridLayout(exemple);
    // The title wraps so that a long explanation does not widen the left column.
    m_exempleTitre = new QLabel(exemple);
    m_exempleTitre->setObjectName(QStringLiteral("exempleTitre"));
    m_exempleTitre->setWordWrap(true);
    grilleExemple->setHorizontalSpacing(4);
    grilleExemple->addWidget(m_exempleTitre, 0, 0, 1, 5);
    // Each row of boxes stands under its prompt.
    grilleExemple->addWidget(new QLabel(QStringLiteral("Plages:"), exemple), 1, 0, 1, 5);
    grilleExemple->addWidget(new QLabel(QStringLiteral("Valeurs retenues:"), exemple), 3, 0, 1, 5);
    // Each range box is wide enough for a "00.00-00.00" range plus 4 pixels.
    const int largeurPlage = fontMetrics().horizontalAdvance(QStringLiteral("00.00-00.00")) + 4;
    // Five pairs: range boxes on grid row 2, value boxes on row 4, both in column i.
    // montrerExemple fills them by index, so m_plages and m_valeurs keep this order.
    for (int i = 0; i < 5; ++i) {
        auto* plage = new QLabel(exemple);
        plage->setObjectName(QStringLiteral("plage%1").arg(i + 1));
        plage->setAlignment(Qt::AlignCenter);
        plage->setMinimumWidth(largeurPlage);
        plage->setStyleSheet(QStringLiteral("background: #00a000; color: white; padding: 2px 0px;"));
        auto* valeur = new QLabel(exemple);
        valeur->setObjectName(QStringLiteral("valeur%1").arg(i + 1));
        valeur->setAlignment(Qt::AlignCenter);
        valeur->setStyleSheet(QStringLiteral("background: #ff0000; color: white; padding: 2px 0px;"));
        grilleExemple->addWidget(plage, 2, i);
        grilleExemple->addWidget(valeur, 4, i);
        m_plages.append(plage);
        m_valeurs.append(valeur);
    }
    // The example frame takes a new row of the left grid and spans both of its columns.
    gauche->addWidget(exemple, gauche->rowCount(), 0, 1, 2);

    m_arrondiSemaine = Liste(QStringLiteral("arrondiSemaine"), ArrondisSemaine(), contenu);
    Ligne(gauche, QStringLiteral("&Arrondi du total de la semaine:"), m_arrondiSemaine,
          QStringLiteral("Sélectionne l'arrodi de semaine"));
    // construireSeuil uses m_parametre for its placeholder, which the constructor reads before
    // calling construire.
    construireSeuil(gauche, contenu);
    // The midnight offset and the day extension are typed as hours.minutes text and checked by
    // lireHeures when the field is left.
    m_decalageMinuit = Texte(QStringLiteral("decalageMinuit"), 5, contenu);
    Ligne(droite, QStringLiteral("&Décalage minuit:"), m_decalageMinuit,
          QStringLiteral("Décalage fixe du point minuit de 0.00 à 12.00"));
    m_extension = Texte(QStringLiteral("extension"), 5, contenu);
    Ligne(droite, QStringLiteral("&Extension de journée:"), m_extension,
          QStringLiteral("Extension maximum de la journée sur le lendemain de 0.00 à 14.00"));
    // Only even counts from 2 to 14 are offered; afficherFiche selects index 1, "4", when the
    // stored count is not among them.
    m_nombre = Liste(QStringLiteral("nombre"), {"2", "4", "6", "8", "10", "12", "14"}, contenu);
    Ligne(droite, QStringLiteral("&Nombre de pointages théoriques par jour:"), m_nombre,
          QStringLiteral("Nombre de pointages par jour de 2 à 14"));
    m_message = Texte(QStringLiteral("message"), 16, contenu);
    Ligne(droite, QStringLiteral("&Message:"), m_message, QStringLiteral("Message sur 16 caractères"));

    // Ties each date field pointer to its object names, prompt and tooltip. The order of the array
    // is the order of calendriers, which the connections below index from 0 to 5.
    struct Date {
        QLineEdit** champ;
        const char* nom;
        const char* bouton;
        const char* invite;
        const char* bulle;
    };
    const Date dates[] = {
        {&m_premierJour, "premierJour", "calPremierJour",
         "&Premier jour:", "Sélectionne le premier jour d'émission du message"},
        {&m_dernierJour, "dernierJour", "calDernierJour",
         "&Dernier jour:", "Sélectionne le dernier jour d'émission du message"},
        {&m_dateEmbauche, "dateEmbauche", "calDateEmbauche",
         "&Premier jour de travail:", "Sélectionne le premier jour de travail"},
        {&m_dateDebauche, "dateDebauche", "calDateDebauche",
         "&Dernier jour de travail:", "Sélectionne le dernier jour de travail"},
        {&m_champDebutInactivite, "debutInactivite", "calDebutInactivite",
         "&Début d'inactivité:", "Sélectionne le premier jour d'inactivité"},
        {&m_champFinInactivite, "finInactivite", "calFinInactivite",
         "&Fin d'inactivité:", "Sélectionne le dernier jour d'inactivité"},
    };
    // The calendar buttons, in the order of dates, so the connect calls below can pick them by
    // index.
    QList<QToolButton*> calendriers;
    for (const Date& d : dates) {
        // The inactivity dates are typed as well: they are only a proposal until added.
        const bool saisissable = d.champ == &m_champDebutInactivite || d.champ == &m_champFinInactivite;
        *d.champ = ChampDate(QString::fromLatin1(d.nom), saisissable, contenu);
        const QString bulle = QString::fromUtf8(d.bulle);
        QToolButton* bouton = BoutonCalendrier(QString::fromLatin1(d.bouton), bulle, contenu);
        // The prompt's mnemonic goes to the button when the date itself takes no focus.
        const int r = droite->rowCount();
        QLabel* etiquette = Invite(QString::fromUtf8(d.invite), contenu);
        etiquette->setBuddy(saisissable ? static_cast<QWidget*>(*d.champ) : bouton);
        (*d.champ)->setToolTip(bulle);
        auto* h = new QHBoxLayout;
        h->addWidget(*d.champ);
        h->addWidget(bouton);
        h->addStretch();
        droite->addWidget(etiquette, r, 0);
        droite->addLayout(h, r, 1);
        calendriers.append(bouton);
    }
    // choisirDate takes the date to change, the other end of its pair, whether the changed date is
    // the start, and whether it is an employment date. Only the employment dates set
    // m_emploiModifie.
    connect(calendriers[0], &QToolButton::clicked, this,
            [this] { choisirDate(&m_fiche.PREMIER_JOUR, &m_fiche.DERNIER_JOUR, true, false); });
    connect(calendriers[1], &QToolButton::clicked, this,
            [this] { choisirDate(&m_fiche.DERNIER_JOUR, &m_fiche.PREMIER_JOUR, false, false); });
    connect(calendriers[2], &QToolButton::clicked, this,
            [this] { choisirDate(&m_fiche.DATE_EMBAUCHE, &m_fiche.DATE_DEBAUCHE, true, true); });
    connect(calendriers[3], &QToolButton::clicked, this,
            [this] { choisirDate(&m_fiche.DATE_DEBAUCHE, &m_fiche.DATE_EMBAUCHE, false, true); });
    connect(calendriers[4], &QToolButton::clicked, this,
            [this] { choisirDate(&m_debutInactivite, &m_finInactivite, true, false); });
    connect(calendriers[5], &QToolButton::clicked, this,
            [this] { choisirDate(&m_finInactivite, &m_debutInactivite, false, false); });
    // Typed inactivity dates are checked and kept as soon as the field is left.
    for (QLineEdit* champ : {m_champDebutInactivite, m_champFinInactivite})
        connect(champ, &QLineEdit::editingFinished, this, [this, champ] { lireDateInactivite(champ); });

    // The inactivity periods: starts and ends side by side, latest first.
    m_debuts = new QListWidget(contenu);
    m_debuts->setObjectName(QStringLiteral("debutsPeriodes"));
    m_fins = new QListWidget(contenu);
    m_fins->setObjectName(QStringLiteral("finsPeriodes"));
    // Each list is as wide as a date field plus its frames and 24 pixels for a scroll bar, and
    // five lines tall.
    for (QListWidget* l : {m_debuts, m_fins}) {
        l->setFixedWidth(m_premierJour->width() + 2 * l->frameWidth() + 24);
        l->setFixedHeight(l->fontMetrics().lineSpacing() * 5 + 2 * l->frameWidth() + 4);
    }
    auto* ajouter = new QPushButton(QStringLiteral("&Ajouter la période"), contenu);
    ajouter->setObjectName(QStringLiteral("ajouterPeriode"));
    ajouter->setToolTip(QStringLiteral("Ajouter la période d'inactivité à la liste"));
    auto* supprimer = new QPushButton(QStringLiteral("&Supprimer la période sélectionnée"), contenu);
    supprimer->setObjectName(QStringLiteral("supprimerPeriode"));
    auto* periodes = new QGridLayout;
    periodes->addWidget(m_debuts, 0, 0);
    periodes->addWidget(m_fins, 0, 1);
    periodes->addWidget(ajouter, 1, 0, 1, 3, Qt::AlignLeft);
    periodes->addWidget(supprimer, 2, 0, 1, 3, Qt::AlignLeft);
    periodes->setColumnStretch(2, 1);
    droite->addLayout(periodes, droite->rowCount(), 0, 1, 2);
    connect(ajouter, &QPushButton::clicked, this, &SaisiePersonnel::ajouterPeriode);
    connect(supprimer, &QPushButton::clicked, this, &SaisiePersonnel::supprimerPeriode);
    // Both lists report row changes to selectionnerPeriode, which keeps them on the same row.
    connect(m_debuts, &QListWidget::currentRowChanged, this, &SaisiePersonnel::selectionnerPeriode);
    connect(m_fins, &QListWidget::currentRowChanged, this, &SaisiePersonnel::selectionnerPeriode);

    auto* terminaux = new QWidget(contenu);
    auto* grilleTerminaux = new QGridLayout(terminaux);
    grilleTerminaux->setContentsMargins(0, 0, 0, 0);
    grilleTerminaux->setHorizontalSpacing(2);
    // One box per terminal: box n pairs with AUTORISATION[n] in the record and TERMINAL[n] in the
    // parameters.
    for (int n = 0; n < 16; ++n) {
        auto* case_ = new QCheckBox(QString::number(n + 1), terminaux);
        case_->setObjectName(QStringLiteral("autorisation%1").arg(n + 1));
        case_->setToolTip(QStringLiteral("Terminaux autorisés"));
        grilleTerminaux->addWidget(case_, 0, n);
        m_autorisations.append(case_);
    }
    // A stretch after the last row of each column packs the rows to the top.
    gauche->setRowStretch(gauche->rowCount(), 1);
    droite->setRowStretch(droite->rowCount(), 1);

    auto* colonnes = new QHBoxLayout;
    colonnes->addLayout(gauche);
    colonnes->addSpacing(12);
    colonnes->addLayout(droite);
    colonnes->addStretch();

    // The sixteen boxes on one line under both columns, under their prompt.
    QLabel* invitePointeuses = Invite(QStringLiteral("&Pointeuses autorisées:"), contenu);
    // The prompt's mnemonic moves focus to the first box.
    invitePointeuses->setBuddy(m_autorisations.first());
    terminaux->setToolTip(QStringLiteral("Terminaux autorisés"));
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(4, 4, 4, 4);
    pile->addLayout(colonnes);
    pile->addWidget(invitePointeuses);
    pile->addWidget(terminaux, 0, Qt::AlignLeft);
    pile->addStretch();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("annuler"));
    connect(ok, &QPushButton::clicked, this, &SaisiePersonnel::ok);
    connect(annuler, &QPushButton::clicked, this, &SaisiePersonnel::annuler);
    // Says why OK or a field was refused; the beep alone tells nothing.
    m_avis = new QLabel(this);
    m_avis->setObjectName(QStringLiteral("avis"));
    m_avis->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_avis->setWordWrap(true);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(m_avis, 1);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);

    auto* tout = new QVBoxLayout(this);
    tout->addWidget(defilement, 1);
    tout->addLayout(boutons);

    // A rounding change goes through arrondiChange, which may reset and bound tolerance and
    // offset; a tolerance or offset change only redraws its side of the example.
    connect(m_arrondiEntree, &QComboBox::currentIndexChanged, this, [this] { arrondiChange(true); });
    connect(m_arrondiSortie, &QComboBox::currentIndexChanged, this, [this] { arrondiChange(false); });
    connect(m_toleranceEntree, &QSpinBox::valueChanged, this, [this] { montrerExemple(true); });
    connect(m_decalageEntree, &QSpinBox::valueChanged, this, [this] { montrerExemple(true); });
    connect(m_toleranceSortie, &QSpinBox::valueChanged, this, [this] { montrerExemple(false); });
    connect(m_decalageSortie, &QSpinBox::valueChanged, this, [this] { montrerExemple(false); });
    // The card triggers on each value step as well as on leaving, so a derived matricule follows
    // every change. Leaving the matricule field also rederives it when the field was emptied.
    connect(m_carte, &QSpinBox::editingFinished, this, &SaisiePersonnel::carteOuMatriculeEntre);
    connect(m_carte, &QSpinBox::valueChanged, this, &SaisiePersonnel::carteOuMatriculeEntre);
    connect(m_matricule, &QLineEdit::editingFinished, this, &SaisiePersonnel::carteOuMatriculeEntre);
    // The value read here is discarded: leaving the field only checks it. m_fiche takes it in
    // lireChamps at OK. maximum is copied into its own capture, because a structured binding
    // cannot be captured directly before C++20.
    for (auto [champ, maximum] :
         {std::pair{m_decalageMinuit, DecalageMinuitMaximal}, std::pair{m_extension, ExtensionMaximale}}) {
        connect(champ, &QLineEdit::editingFinished, this, [this, champ, maximum = maximum] {
            qint16 valeur = 0;
            lireHeures(champ, maximum, &valeur);
        });
    }
}

void SaisiePersonnel::afficherFiche() {
    // Signals are blocked while values are set, so that arrondiChange does not reset tolerance and
    // offset and carteOuMatriculeEntre does not replace the matricule just shown.
    const QList<QWidget*> champs{m_carte,           m_arrondiEntree,  m_arrondiSortie, m_toleranceEntree,
                                 m_toleranceSortie, m_decalageEntree, m_decalageSortie};
    for (QWidget* c : champs)
        c->blockSignals(true);

    m_carte->setValue(m_fiche.CARTE);
    m_nom->setText(m_fiche.NOM);
    m_prenom->setText(m_fiche.PRENOM);
    m_matricule->setText(m_fiche.MATRICULE);
    // The matricule shown is the record's own until a derivation replaces it.
    m_matriculeDerive.clear();
    SelectionnerCode(m_arrondiEntree, ArrondisEntree(), m_fiche.ARRONDI_ENTREE);
    SelectionnerCode(m_arrondiSortie, ArrondisSortie(), m_fiche.ARRONDI_SORTIE);
    // The ranges the codes allow; a stored value outside them is brought within.
    m_toleranceEntree->setMaximum(ToleranceMaximale(PasArrondi(m_fiche.ARRONDI_ENTREE)));
    m_decalageEntree->setMaximum(DecalageMaximal(PasArrondi(m_fiche.ARRONDI_ENTREE)));
    m_toleranceSortie->setMaximum(ToleranceMaximale(PasArrondi(m_fiche.ARRONDI_SORTIE)));
    m_decalageSortie->setMaximum(DecalageMaximal(PasArrondi(m_fiche.ARRONDI_SORTIE)));
    // The maxima are set before the values, so QSpinBox clamps a stored value above the allowed
    // range to its maximum.
    m_toleranceEntree->setValue(m_fiche.TOLERANCE_ENTREE);
    m_toleranceSortie->setValue(m_fiche.TOLERANCE_SORTIE);
    m_decalageEntree->setValue(m_fiche.DECALAGE_ENTREE);
    m_decalageSortie->setValue(m_fiche.DECALAGE_SORTIE);
    SelectionnerCode(m_arrondiSemaine, ArrondisSemaine(), m_fiche.ARRONDI_SEMAINE);
    m_seuilHebdo->setText(SeuilPersonnelEnTexte(m_fiche.SEUIL_HEBDO));
    m_decalageMinuit->setText(HeuresMinutesEnTexte(m_fiche.DECALAGE_MINUIT));
    m_extension->setText(HeuresMinutesEnTexte(m_fiche.EXTENSION));
    const int nombre = m_nombre->findText(QString::number(m_fiche.NOMBRE));
    // Index 1 is "4", used when the stored count is not offered by the list.
    m_nombre->setCurrentIndex(nombre >= 0 ? nombre : 1);
    m_message->setText(m_fiche.MESSAGE);
    for (int n = 0; n < 16; ++n) {
        // A box is checked only when the stored flag is exactly 1. Terminals disabled in the
        // parameters keep their box disabled but still shown, and it is saved as shown.
        m_autorisations[n]->setChecked(m_fiche.AUTORISATION[n] == 1);
        m_autorisations[n]->setEnabled(m_parametre.TERMINAL[n] == 1);
    }

    for (QWidget* c : champs)
        c->blockSignals(false);

    // The dates and periods carry no signals that need blocking, so they are filled after the
    // signals are restored.
    afficherDates();
    afficherPeriodes();
    // Both sides share one title and one row of boxes: the exit example is drawn first, so the
    // entry example is the one left showing.
    montrerExemple(false);
    montrerExemple(true);
}

void SaisiePersonnel::afficherDates() {
    m_premierJour->setText(DateEnTexte(m_fiche.PREMIER_JOUR));
    m_dernierJour->setText(DateEnTexte(m_fiche.DERNIER_JOUR));
    m_dateEmbauche->setText(DateEnTexte(m_fiche.DATE_EMBAUCHE));
    m_dateDebauche->setText(DateEnTexte(m_fiche.DATE_DEBAUCHE));
    afficherInactivite();
}

void SaisiePersonnel::afficherInactivite() {
    m_champDebutInactivite->setText(DateEnTexte(m_debutInactivite));
    m_champFinInactivite->setText(DateEnTexte(m_finInactivite));
}

void SaisiePersonnel::afficherPeriodes() {
    // m_selection stays set while the lists are cleared and refilled, so that selectionnerPeriode
    // ignores the row changes this causes.
    m_selection = true;
    m_debuts->clear();
    m_fins->clear();
    // Rows follow the order of m_periodes, which supprimerPeriode relies on when it removes by
    // row.
    for (const Periode& p : m_periodes) {
        m_debuts->addItem(DateEnTexte(p.debut));
        m_fins->addItem(DateEnTexte(p.fin));
    }
    m_selection = false;
}

// --- rounding ----------------------------------------------------------------------------------

void SaisiePersonnel::arrondiChange(bool entree) {
    QComboBox* liste = entree ? m_arrondiEntree : m_arrondiSortie;
    QSpinBox* tolerance = entree ? m_toleranceEntree : m_toleranceSortie;
    QSpinBox* decalage = entree ? m_decalageEntree : m_decalageSortie;
    // The code is the first two characters of the label, which PasArrondi turns into a rounding
    // step.
    const int pas = PasArrondi(liste->currentText().left(2));
    // A step of 0 leaves no room for tolerance or offset, so both are set to 0 before the maxima
    // drop.
    if (pas == 0) {
        tolerance->setValue(0);
        decalage->setValue(0);
    }
    // A lower maximum also lowers a value above it.
    tolerance->setMaximum(ToleranceMaximale(pas));
    decalage->setMaximum(DecalageMaximal(pas));
    // The spin boxes may already have redrawn the example through valueChanged; this call redraws
    // it when no value changed.
    montrerExemple(entree);
}

void SaisiePersonnel::montrerExemple(bool entree) {
    // The example is computed from the label's code and the current spin values of the side that
    // changed.
    const ExempleArrondi e = entree ? ExempleEntree(m_arrondiEntree->currentText().left(2),
                                                    m_toleranceEntree->value(), m_decalageEntree->value())
                                    : ExempleSortie(m_arrondiSortie->currentText().left(2),
                                                    m_toleranceSortie->value(), m_decalageSortie->value());
    m_exempleTitre->setText(e.titre);
    for (int i = 0; i < 5; ++i) {
        // QList::value gives an empty string past the end, so an example with fewer than five
        // ranges leaves the remaining boxes blank.
        m_plages[i]->setText(e.plages.value(i));
        m_valeurs[i]->setText(e.valeurs.value(i));
    }
}

// --- entries -----------------------------------------------------------------------------------

bool SaisiePersonnel::matriculeDerive() const {
    // An empty field or the text last derived both count as the form's own; anything else typed
    // belongs to the user.
    const QString tape = m_matricule->text().trimmed();
    return tape.isEmpty() || tape == m_matriculeDerive;
}

void SaisiePersonnel::carteOuMatriculeEntre() {
    // A number the form derived follows the card; one the user typed stays his.
    if (m_requete != DemandeFiche::Insertion || !matriculeDerive()) return;
    m_matriculeDerive = MatriculeDeCarte(m_carte->value());
    m_matricule->setText(m_matriculeDerive);
}

bool SaisiePersonnel::lireHeures(QLineEdit* champ, int maximum, qint16* valeur) {
    int minutes = 0;
    // The prompt starts the refusal message, so that effacerAvis later clears only this field's
    // message.
    const QString invite =
        champ == m_extension ? QStringLiteral("Extension de journée") : QStringLiteral("Décalage minuit");
    // maximum is in minutes and the message shows it in whole hours: a maximum of 720 minutes
    // reads "12.00".
    if (!LireHeuresMinutes(champ->text(), maximum, &minutes)) {
        QApplication::beep();
        m_avis->setText(
            QStringLiteral("%1 : valeur refusée. Tapez une durée de 0.00 à %2.00 en heures.minutes, "
                           "les minutes de .00 à .59.")
                .arg(invite)
                .arg(maximum / 60));
        // Back into the field once the focus change that ended the edit is over.
        QTimer::singleShot(0, champ, [champ] {
            champ->setFocus();
            champ->selectAll();
        });
        return false;
    }
    effacerAvis(invite);
    *valeur = qint16(minutes);
    return true;
}

// --- weekly threshold --------------------------------------------------------------------------

void SaisiePersonnel::construireSeuil(QGridLayout* grille, QWidget* contenu) {
    m_seuilHebdo = Texte(QStringLiteral("seuilHebdo"), 5, contenu);
    // Left blank, the installation's threshold applies: it shows greyed in the field.
    m_seuilHebdo->setPlaceholderText(DureeHebdoEnTexte(ReglesPour(m_parametre, PERSONNEL{}).seuil));
    Ligne(grille, QStringLiteral("Seuil &hebdomadaire:"), m_seuilHebdo,
          QStringLiteral("Seuil des heures normales de la semaine propre à l'employé (temps partiel), de "
                         "0.01 à 99.59 ; vide : celui des paramètres"));
    connect(m_seuilHebdo, &QLineEdit::editingFinished, this, &SaisiePersonnel::lireSeuil);
}

bool SaisiePersonnel::lireSeuil() {
    const QString invite = QStringLiteral("Seuil hebdomadaire");
    // Unlike the hours fields, the threshold goes straight into m_fiche each time the field is
    // left.
    if (!LireSeuilPersonnel(m_seuilHebdo->text(), &m_fiche.SEUIL_HEBDO)) {
        QApplication::beep();
        m_avis->setText(MessageSeuilPersonnel());
        QTimer::singleShot(0, m_seuilHebdo, [this] {
            m_seuilHebdo->setFocus();
            m_seuilHebdo->selectAll();
        });
        return false;
    }
    // An accepted entry is written back in the form the record shows it.
    m_seuilHebdo->setText(SeuilPersonnelEnTexte(m_fiche.SEUIL_HEBDO));
    effacerAvis(invite);
    return true;
}

bool SaisiePersonnel::lireChamps() {
    // interpretText commits digits typed but not yet taken in, so that value() matches what the
    // spin box shows.
    for (QSpinBox* s : {m_carte, m_toleranceEntree, m_toleranceSortie, m_decalageEntree, m_decalageSortie})
        s->interpretText();
    m_fiche.CARTE = qint16(m_carte->value());
    // As the file keeps them, so that the change test and the day records see the same texts.
    m_fiche.NOM = ClipTexte(m_nom->text(), 20);
    m_fiche.PRENOM = ClipTexte(m_prenom->text(), 15);
    // A number derived from the card is the one of the card saved now. It goes to the record
    // only: a refused OK must leave the field free to follow a card changed afterwards.
    m_fiche.MATRICULE = ClipTexte(m_matricule->text(), 10);
    if (m_requete == DemandeFiche::Insertion) {
        // On a new record, a derived or empty matricule is cleared before CompleterMatricule
        // receives the record, so it is taken from the card saved now and not from an earlier
        // card.
        if (matriculeDerive()) m_fiche.MATRICULE.clear();
        CompleterMatricule(m_fiche);
    }
    // The rounding codes are the first two characters of each label, the weekly one the first
    // three.
    m_fiche.ARRONDI_ENTREE = m_arrondiEntree->currentText().left(2);
    m_fiche.ARRONDI_SORTIE = m_arrondiSortie->currentText().left(2);
    m_fiche.TOLERANCE_ENTREE = quint8(m_toleranceEntree->value());
    m_fiche.TOLERANCE_SORTIE = quint8(m_toleranceSortie->value());
    m_fiche.DECALAGE_ENTREE = quint8(m_decalageEntree->value());
    m_fiche.DECALAGE_SORTIE = quint8(m_decalageSortie->value());
    m_fiche.ARRONDI_SEMAINE = m_arrondiSemaine->currentText().left(3);
    // The first refused field stops the reading and OK. Every later OK reads all the fields again,
    // so fields set before the stop are read again as well.
    if (!lireSeuil()) return false;
    if (!lireHeures(m_decalageMinuit, DecalageMinuitMaximal, &m_fiche.DECALAGE_MINUIT)) return false;
    if (!lireHeures(m_extension, ExtensionMaximale, &m_fiche.EXTENSION)) return false;
    // The count is the number written on the chosen label.
    m_fiche.NOMBRE = quint8(m_nombre->currentText().toInt());
    m_fiche.MESSAGE = ClipTexte(m_message->text(), 16);
    for (int n = 0; n < 16; ++n)
        m_fiche.AUTORISATION[n] = m_autorisations[n]->isChecked() ? 1 : 0;
    return true;
}

void SaisiePersonnel::choisirDate(qint32* date, qint32* autre, bool premier, bool emploi) {
    // An inactivity date is recognised by the address of the variable it was given.
    const bool inactivite = date == &m_debutInactivite || date == &m_finInactivite;
    // The calendar opens on a date typed but not yet left, and keeps the other one typed.
    if (inactivite) {
        for (QLineEdit* champ : {m_champDebutInactivite, m_champFinInactivite})
            if (const qint32 tapee = TexteEnDate(champ->text()); tapee != 0)
                (champ == m_champDebutInactivite ? m_debutInactivite : m_finInactivite) = tapee;
    }
    qint32 choix = *date;
    // Cancelling the calendar leaves every date unchanged.
    if (!ChoisirDate::appeler(choix, this)) return;
    *date = choix;
    // OrdonnerDates always receives the start first and the end second, whichever of the two was
    // picked.
    if (premier)
        OrdonnerDates(*date, *autre);
    else
        OrdonnerDates(*autre, *date);
    // Employment dates affect which days count, so OK will rewrite the periods and ask about
    // punched days.
    if (emploi) m_emploiModifie = true;
    if (inactivite) {
        // Either inactivity date may have changed through ordering, so the messages about both
        // fields are cleared.
        afficherInactivite();
        effacerAvis(InviteInactivite(true));
        effacerAvis(InviteInactivite(false));
    } else {
        afficherDates();
    }
}

bool SaisiePersonnel::lireDateInactivite(QLineEdit* champ) {
    const bool debut = champ == m_champDebutInactivite;
    // A result of 0 means the text is not a calendar date.
    const qint32 date = TexteEnDate(champ->text());
    const QString invite = InviteInactivite(debut);
    if (date == 0) {
        QApplication::beep();
        m_avis->setText(QStringLiteral("%1 : date refusée. Tapez une date du calendrier en JJ/MM/AAAA, "
                                       "par exemple 14/12/2008.")
                            .arg(invite));
        QTimer::singleShot(0, champ, [champ] {
            champ->setFocus();
            champ->selectAll();
        });
        return false;
    }
    (debut ? m_debutInactivite : m_finInactivite) = date;
    // An accepted date is written back in dd/mm/yyyy whatever the user typed.
    champ->setText(DateEnTexte(date));
    effacerAvis(invite);
    return true;
}

void SaisiePersonnel::effacerAvis(const QString& invite) {
    // Clears the notice only when it begins with this prompt, so fixing one field does not hide
    // another field's refusal.
    if (m_avis->text().startsWith(invite)) m_avis->clear();
}

// --- periods -----------------------------------------------------------------------------------

void SaisiePersonnel::ajouterPeriode() {
    // The dates as they are typed, even when the button was reached without leaving the field.
    if (!lireDateInactivite(m_champDebutInactivite) || !lireDateInactivite(m_champFinInactivite)) return;
    // An end before the start is refused, while equal dates give a one-day period.
    if (m_finInactivite < m_debutInactivite) {
        QApplication::beep();
        m_avis->setText(
            QStringLiteral("%1 : le %2 précède le début d'inactivité (%3). Aucune période "
                           "n'a été ajoutée.")
                .arg(InviteInactivite(false), DateEnTexte(m_finInactivite), DateEnTexte(m_debutInactivite)));
        QTimer::singleShot(0, m_champFinInactivite, [this] {
            m_champFinInactivite->setFocus();
            m_champFinInactivite->selectAll();
        });
        return;
    }
    AjouterPeriode(m_periodes, {m_debutInactivite, m_finInactivite});
    // Marks the employment as changed, so OK rewrites the periods and checks the punched days.
    m_emploiModifie = true;
    afficherPeriodes();
}

void SaisiePersonnel::supprimerPeriode() {
    // The start list's row, which selectionnerPeriode keeps equal to the end list's row, is also
    // the index in m_periodes.
    const int ligne = m_debuts->currentRow();
    // With no row selected currentRow is -1, and nothing is removed.
    if (ligne < 0 || ligne >= m_periodes.size()) return;
    m_periodes.removeAt(ligne);
    m_emploiModifie = true;
    afficherPeriodes();
}

void SaisiePersonnel::selectionnerPeriode(int ligne) {
    // Setting the other list's row emits currentRowChanged again; the flag stops that second call,
    // and afficherPeriodes sets it to silence its refill.
    if (m_selection) return;
    m_selection = true;
    m_debuts->setCurrentRow(ligne);
    m_fins->setCurrentRow(ligne);
    m_selection = false;
}

// --- OK and Annuler ----------------------------------------------------------------------------

void SaisiePersonnel::ok() {
    // Any field refused by lireChamps has already put its message in m_avis and taken back the
    // focus.
    if (!lireChamps()) return;
    // A blank name would take the place of every other blank name in the name key: the second
    // one would then be refused with a key message that says nothing of the name.
    if (m_fiche.NOM.trimmed().isEmpty()) {
        Dialogue::afficher(Icone::Exclamation, QStringLiteral("Nom manquant"),
                           QStringLiteral("Le nom de l'employé est vide. Tapez son nom avant de cliquer OK."),
                           BoutonOK);
        m_nom->setFocus();
        return;
    }
    // The periods go into m_fiche only for a new record or changed employment. When the
    // confirmation is declined nothing is written, and the next OK writes them again.
    if (m_requete == DemandeFiche::Insertion || m_emploiModifie) {
        EcrirePeriodes(m_fiche, m_periodes);
        if (!confirmerJoursEcartes()) return;
    }

    Table<PERSONNEL>& per = m_donnees.personnel;
    if (m_requete == DemandeFiche::Insertion) {
        // The table's buffer is the record AjouterEnregistrement writes.
        per.tampon = m_fiche;
        // On failure the form stays open with the card selected.
        if (AjouterEnregistrement(m_donnees, per) != FichierOk) {
            m_carte->setFocus();
            m_carte->selectAll();
            return;
        }
        terminer(true);
        return;
    }

    per.tampon = m_fiche;
    const IdentiteEmploye instantane = m_instantane;
    // The equality with m_originale tells ModifierEnregistrement whether anything changed. The
    // lambda carries a copy of the identity taken before the call.
    switch (ModifierEnregistrement(m_donnees, m_fiche == m_originale, [this, instantane] {
        return MettreAJourPersonnel(m_donnees, instantane);
    })) {
    case IssueModification::Fermer:
        terminer(true);
        break;
    case IssueModification::FermerSansEcrire:
        terminer(false);
        break;
    case IssueModification::ResterOuvert:
        break;
    case IssueModification::AutreVersion:
        // From now on the form changes that version: its identity is the one his day records carry.
        m_fiche = per.tampon;
        m_originale = m_fiche;
        m_instantane = IdentiteEmploye::de(m_fiche);
        m_periodes = PeriodesDe(m_fiche);
        m_emploiModifie = false;
        afficherFiche();
        break;
    }
}

bool SaisiePersonnel::confirmerJoursEcartes() {
    // His day records carry the card he has in the file until the change is written.
    const bool insertion = m_requete == DemandeFiche::Insertion;
    int code = FichierOk;
    // A new record is counted under its card with no original; a modified one under the card still
    // in the file, compared with the record first read.
    const JoursPointesEcartes e =
        CompterJoursPointesEcartes(m_donnees, insertion ? m_fiche.CARTE : m_instantane.CARTE,
                                   insertion ? nullptr : &m_originale, m_fiche, &code);
    if (code != FichierOk) {
        // Nothing is written on a count that could not be made.
        m_donnees.sauverErreur(m_donnees.pointval);
        m_donnees.messageStandard(35, QStringLiteral("POINTVAL"));
        return false;
    }
    // When no punched day is affected, OK goes on without asking.
    if (e.jours == 0) return true;
    // The default answer is Non, so Enter alone writes nothing.
    if (Dialogue::afficher(Icone::Question, QStringLiteral("Jours pointés rendus inactifs"),
                           TexteJoursEcartes(e), BoutonOui | BoutonNon, BoutonNon) == BoutonOui)
        return true;
    m_avis->setText(QStringLiteral("Rien n'a été enregistré : les jours pointés restent actifs."));
    return false;
}

void SaisiePersonnel::terminer(bool faite) {
    if (faite) {
        // The result gives the position of the record just written.
        m_resultat = {true, m_donnees.personnel.position()};
        // Day records are marked again only for a new employee or changed employment, starting
        // from today.
        if (m_requete == DemandeFiche::Insertion || m_emploiModifie)
            MarquerJourneesPersonnel(m_donnees, m_fiche, Aujourdhui());
    }
    close();
}

void SaisiePersonnel::annuler() {
    // Closing without OK reports nothing done, whatever was typed.
    m_resultat.faite = false;
    close();
}

void SaisiePersonnel::accepter() {
    // Runs the same checks and writes as the OK button.
    ok();
}

void SaisiePersonnel::fermer() {
    // Ends the same way as Annuler, with nothing reported done.
    annuler();
}
