/*
 * The employee list window. The constructor acquires PARAMETRE and PERSONNEL, reads the parameters
 * for the terminals in use and the remembered tab, builds the tab bar, the row view, the count
 * line and the buttons, then loads the rows in the key of the tab. The buttons and the view's
 * requests both lead to creer, modifier and supprimer, which build a DemandeFiche, run the
 * employee form and then reread, drop or reposition rows before recounting authorizations. A read
 * error sets m_echec once, shows a message and queues the close. Closing writes a changed tab back
 * to PAR:TABPERSONNEL and releases the files.
 */
#include "staff/ui/tablepersonnel.h"

#include "staff/pagepersonnel.h"
#include "staff/parametres.h"
#include "staff/ui/saisiepersonnel.h"
#include "staff/ui/vuepersonnel.h"
#include "store/donnees.h"
#include "store/miseajour.h"
#include "widgets/nomsfenetres.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tab 1 to 3 and the key of its order.
int CleDeLOnglet(int onglet) {
    // Tab 2 orders by card and tab 3 by employee number; 1 and any other value fall to the
    // name-and-first-name key.
    switch (onglet) {
    case 2:
        return PER::K_CARTE;
    case 3:
        return PER::K_MATRICULE;
    default:
        return PER::K_NOM_PRENOM;
    }
}

} // namespace

TablePersonnel* TablePersonnel::nouvelle(Donnees& donnees, QWidget* parent) {
    auto* fenetre = new TablePersonnel(donnees, parent);
    // When the parameters can't be read, the constructor calls terminer, which releases the files,
    // so acquired() is false here. m_echec covers a read error reported while the first rows were
    // loaded or counted. In either case the window is deleted and the caller gets nullptr.
    if (!fenetre->m_fichiers.acquis() || fenetre->m_echec) {
        delete fenetre;
        return nullptr;
    }
    return fenetre;
}

TablePersonnel::TablePersonnel(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::TablePersonnel, parent)
    , m_donnees(donnees)
    , m_fichiers(donnees, {&donnees.parametre, &donnees.personnel})
    , m_onglets(new QTabBar(this))
    , m_vue(new VuePersonnel(donnees.personnel, this))
    , m_comptage(new QLabel(this))
    , m_creer(new QPushButton(QStringLiteral("Créer"), this))
    , m_modifier(new QPushButton(QStringLiteral("Modifier"), this))
    , m_supprimer(new QPushButton(QStringLiteral("Supprimer"), this))
    , m_fermer(new QPushButton(QStringLiteral("Fermer"), this)) {
    PARAMETRE par;
    // Returning here leaves the window unbuilt; terminer has already released the files, which is
    // what nouvelle checks.
    if (!LireParametres(m_donnees, &par)) {
        terminer(); // the parameters were never saved
        return;
    }
    m_terminaux = par.TERMINAL;
    // A stored tab outside 1..3, such as 0, falls back to 1 (name).
    m_onglet = par.TABPERSONNEL >= 1 && par.TABPERSONNEL <= 3 ? par.TABPERSONNEL : 1;

    m_onglets->setObjectName(QStringLiteral("onglets"));
    m_onglets->addTab(QStringLiteral("Tab nom"));
    m_onglets->addTab(QStringLiteral("Tab carte"));
    m_onglets->addTab(QStringLiteral("Tab matricule"));
    m_comptage->setObjectName(QStringLiteral("comptage"));
    m_creer->setObjectName(QStringLiteral("creer"));
    m_modifier->setObjectName(QStringLiteral("modifier"));
    m_supprimer->setObjectName(QStringLiteral("supprimer"));
    m_fermer->setObjectName(QStringLiteral("fermer"));
    // With TabFocus only, a click on a button leaves keyboard focus where it was, normally on the
    // list that receives focus through setFocusProxy.
    for (QPushButton* b : {m_creer, m_modifier, m_supprimer, m_fermer})
        b->setFocusPolicy(Qt::TabFocus);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_creer);
    boutons->addWidget(m_modifier);
    boutons->addWidget(m_supprimer);
    boutons->addWidget(m_fermer);
    auto* tout = new QVBoxLayout(this);
    tout->setSpacing(4);
    tout->addWidget(m_onglets);
    tout->addWidget(m_vue, 1);
    tout->addWidget(m_comptage);
    tout->addLayout(boutons);

    m_vue->definirTerminaux(m_terminaux);
    m_vue->boutonsDeLigne({m_modifier, m_supprimer});
    connect(m_vue, &VuePersonnel::erreurLecture, this, &TablePersonnel::echecLecture);
    connect(m_vue, &VuePersonnel::nouveauDemande, this, &TablePersonnel::creer);
    connect(m_vue, &VuePersonnel::modifierDemande, this, &TablePersonnel::modifier);
    connect(m_vue, &VuePersonnel::supprimerDemande, this, &TablePersonnel::supprimer);
    connect(m_creer, &QPushButton::clicked, this, &TablePersonnel::creer);
    connect(m_modifier, &QPushButton::clicked, this, &TablePersonnel::modifier);
    connect(m_supprimer, &QPushButton::clicked, this, &TablePersonnel::supprimer);
    connect(m_fermer, &QPushButton::clicked, this, &QWidget::close);

    // The index is set before currentChanged is connected, so the starting tab does not go through
    // choisirOnglet; charger then loads with m_onglet's key.
    m_onglets->setCurrentIndex(m_onglet - 1);
    connect(m_onglets, &QTabBar::currentChanged, this, [this](int i) { choisirOnglet(i + 1); });
    setFocusProxy(m_vue);
    charger();
}

TablePersonnel::~TablePersonnel() {
    detacherControles();
    m_fichiers.liberer();
}

bool TablePersonnel::charger() {
    if (m_vue->definirCle(CleDeLOnglet(m_onglet), {}) != FichierOk) return false;
    return recompter();
}

bool TablePersonnel::recompter() {
    // The list holds one count per terminal, 16 of them, as in AUTORISATION. On a failed count the
    // error goes through echecLecture and the previous count line stays.
    std::array<int, 16> comptes{};
    const int code = CompterAutorisations(m_donnees.personnel, &comptes);
    if (code != FichierOk) {
        echecLecture(m_donnees.personnel.erreur());
        return false;
    }
    PARAMETRE par;
    // The line is built from a PARAMETRE that holds only the terminals kept at construction, so
    // the parameters are not read again.
    par.TERMINAL = m_terminaux;
    m_comptage->setText(LigneComptage(par, comptes));
    return true;
}

QString TablePersonnel::ligneComptage() const {
    return m_comptage->text();
}

void TablePersonnel::echecLecture(const ErreurFichier& erreur) {
    // Only the first error is reported, so the message shows once. The close is queued on the
    // event loop rather than done inside the call that reported the error; during construction the
    // window is not open, so nothing is queued.
    if (m_echec) return;
    m_echec = true;
    m_donnees.sauverErreur(erreur);
    m_donnees.messageStandard(35, QStringLiteral("PERSONNEL"));
    if (estOuverte()) QTimer::singleShot(0, this, &QWidget::close);
}

void TablePersonnel::choisirOnglet(int onglet) {
    if (onglet < 1 || onglet > 3) return;
    // The tab bar leads: a call with another number only moves the bar, and its currentChanged
    // calls back with the same number, which now matches. Example: choisirOnglet(3) while the bar
    // is on index 0 sets index 2, the lambda calls choisirOnglet(3), and that call goes on.
    if (m_onglets->currentIndex() != onglet - 1) {
        m_onglets->setCurrentIndex(onglet - 1); // comes back here through currentChanged
        return;
    }
    if (onglet == m_onglet) return;
    m_onglet = onglet;
    // The selected employee's position is passed on so the same employee stays selected in the new
    // order; counts are redone only when the load succeeds.
    const LignePersonnel* choisie = m_vue->selection();
    if (m_vue->definirCle(CleDeLOnglet(m_onglet), choisie ? choisie->position : Position{}) == FichierOk)
        recompter();
}

// --- the form ----------------------------------------------------------------------------------

void TablePersonnel::creer() {
    // Checking isEnabled makes summary commands and view requests obey the same state as the
    // buttons.
    if (!m_creer->isEnabled()) return;
    demander({DemandeFiche::Insertion, {}});
}

void TablePersonnel::modifier() {
    const LignePersonnel* choisie = m_vue->selection();
    if (!m_modifier->isEnabled() || !choisie) return;
    demander({DemandeFiche::Modification, choisie->position});
}

void TablePersonnel::supprimer() {
    const LignePersonnel* choisie = m_vue->selection();
    if (!m_supprimer->isEnabled() || !choisie) return;
    demander({DemandeFiche::Suppression, choisie->position});
}

void TablePersonnel::demander(const DemandeFiche& demande) {
    // executer returns only once the form is done. When nothing was done, the rows are read again
    // as they stand. After a delete, the row is removed. After a create or change, the rows reload
    // around the employee's position, which may have moved in the key order. Authorizations are
    // recounted in every case.
    const ResultatFiche resultat = SaisiePersonnel::executer(m_donnees, demande);
    if (!resultat.faite)
        m_vue->rafraichir();
    else if (demande.requete == DemandeFiche::Suppression)
        m_vue->retirerSelection();
    else
        m_vue->chargerSur(resultat.position);
    recompter();
}

// --- summary and closing -----------------------------------------------------------------------

CommandesSommaire TablePersonnel::commandes() {
    using C = CommandeSommaire;
    using F = TablePersonnel;
    // trier(n) makes a command that acts like choosing tab n.
    const auto trier = [](int onglet) { return [onglet](F& f) { f.choisirOnglet(onglet); }; };
    return {C::commande<F>(1, QStringLiteral("Ajouter"), &F::creer),
            C::commande<F>(2, QStringLiteral("Modifier"), &F::modifier),
            C::commande<F>(3, QStringLiteral("Supprimer"), &F::supprimer),
            C::commande<F>(4, QStringLiteral("Par_Nom_et_Prenom"), trier(1)),
            C::commande<F>(5, QStringLiteral("Par_n_de_Carte"), trier(2)),
            C::commande<F>(6, QStringLiteral("Par_Matricule"), trier(3)),
            C::fermer(13, QStringLiteral("Quitter"))};
}

bool TablePersonnel::peutFermer() {
    // Closing is never refused; terminer does the saving first.
    terminer();
    return true;
}

void TablePersonnel::terminer() {
    // Once the files are released (a failed start or an earlier call) nothing is done, so the tab
    // is written at most once.
    if (!m_fichiers.acquis()) return;
    // Keep the tab: the record is read again so that only PAR:TABPERSONNEL changes.
    if (!m_echec && m_donnees.lirePremier(m_donnees.parametre) &&
        m_donnees.parametre.tampon.TABPERSONNEL != m_onglet) {
        // The tab is written only when it differs from the stored one, and never after a read
        // error; 1..3 fits the quint8 field.
        m_donnees.parametre.tampon.TABPERSONNEL = quint8(m_onglet);
        MettreAJourParametre(m_donnees);
    }
    m_fichiers.liberer();
}
