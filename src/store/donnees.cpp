#include "store/donnees.h"

#include "store/messages.h"

// Builds one thread's tables on a single Connexion and manages their opening. acquerir and liberer
// count the users of each file, so the first user opens it through ouvrirStandard and the last one
// closes it; FichiersAcquis ties these counts to a scope. ouvrirStandard retries a locked open
// once, creates missing files, offers to rebuild damaged keys, and stops the application on any
// failure it cannot mend. The error of a failed update is saved so that messageStandard reports it
// instead of a later engine error.
Donnees::Donnees(const Chemins& chemins)
    : parametre(m_connexion, DescriptionParametre())
    , typmodem(m_connexion, DescriptionTypModem())
    , personnel(m_connexion, DescriptionPersonnel())
    , pointval(m_connexion, DescriptionPointVal())
    , datesave(m_connexion, DescriptionDateSave())
    , onoff(m_connexion, DescriptionOnOff())
    , correction(m_connexion, DescriptionCorrection())
    , reseau(m_connexion, DescriptionReseau())
    , origine(chemins.origine)
    , m_chemins(chemins) {
    m_connexion.choisirInstallation(chemins.data);
    m_connexion.choisirFichierControle(chemins.controle);
    parametre.changerChemin(chemins.parametre);
    typmodem.changerChemin(chemins.typmodem);
    personnel.changerChemin(chemins.personnel);
    pointval.changerChemin(chemins.pointval);
    datesave.changerChemin(chemins.datesave);
    onoff.changerChemin(chemins.onoff);
    correction.changerChemin(chemins.correction);
    reseau.changerChemin(chemins.reseau);
}

Donnees::~Donnees() {
    // Every file is closed here, whatever its counter.
    for (Fichier* f : fichiersReindex())
        f->fermer();
    correction.fermer();
    reseau.fermer();
    origine.fermer();
}

QList<Fichier*> Donnees::fichiersReindex() {
    return {&pointval, &typmodem, &personnel, &onoff, &datesave, &parametre};
}

void Donnees::acquerir(Fichier& fichier) {
    int& n = m_compteurs[&fichier];
    // A counted file found closed is reopened, so the next user gets an open file again.
    if (n == 0 || !fichier.estOuvert()) ouvrirStandard(fichier);
    ++n;
}

void Donnees::liberer(Fichier& fichier) {
    auto it = m_compteurs.find(&fichier);
    // A file never acquired, or already at zero, is left alone, so an extra release does nothing.
    if (it == m_compteurs.end() || *it == 0) return;
    if (--*it == 0) fichier.fermer();
}

bool Donnees::acquerirOrigine() {
    ++m_compteurOrigine;
    // The counter rises even when opening fails, so each acquerirOrigine needs its libererOrigine.
    return origine.ouvrir();
}

void Donnees::libererOrigine() {
    if (m_compteurOrigine > 0 && --m_compteurOrigine == 0) origine.fermer();
}

void Donnees::ouvrirStandard(Fichier& fichier) {
    int code = fichier.ouvrir(Acces::RienRefuse);
    // A lock left by a vanished process is released by the system: one more try is enough.
    if (code == FichierVerrouille) code = fichier.ouvrir(Acces::RienRefuse);
    switch (code) {
    case FichierOk:
    case DejaOuvert:
        return;
    case FichierAbsent:
        // Message 4 ends the application; message 5 is skipped when the control file failed, so
        // that message 30 below names the control file.
        if (fichier.creer() != FichierOk) messageStandard(4, fichier.nom());
        if (fichier.ouvrir(Acces::RienRefuse) != FichierOk && !m_connexion.controleEnEchec())
            messageStandard(5, fichier.nom());
        break;
    case ClesInvalides:
        // Any answer other than Oui to message 2 has already ended the application inside
        // messageStandard.
        if (messageStandard(2, fichier.nom()) == BoutonOui) {
            // Keys found damaged: the rest of the file is checked too before it is used.
            if (fichier.reconstruireCles() != FichierOk || (fichier.ouvrir(Acces::RienRefuse) == FichierOk &&
                                                            fichier.verifierIntegrite() != FichierOk)) {
                // A failed rebuild or a failed check closes the file before message 3, which ends
                // the application.
                fichier.fermer();
                messageStandard(3, fichier.nom());
            }
        }
        break;
    case FichierInvalide:
        // Message 1 ends the application.
        messageStandard(1, fichier.nom());
        break;
    default:
        break;
    }
    if (!fichier.estOuvert()) {
        // No file opens without the transaction control file: the message names that one.
        messageStandard(30, m_connexion.controleEnEchec() ? m_connexion.fichierControle() : fichier.nom());
        ArreterApplication(QStringLiteral("Erreur disque"));
    }
}

void Donnees::sauverErreur(const ErreurFichier& erreur) {
    m_erreurSauvee = erreur;
    m_erreurSauveeValide = true;
    // The failed update's writes are undone, while its error stays kept for the next message.
    m_connexion.annuler();
}

int Donnees::messageStandard(int numero, const QString& t1, const QString& t2) {
    // The saved error is used only once: after this message, the next one reads the engine's last
    // error again.
    const ErreurFichier erreur = m_erreurSauveeValide ? m_erreurSauvee : m_connexion.derniereErreur();
    m_erreurSauveeValide = false;
    const int bouton = Dialogue::afficher(MessageStandard(numero, erreur, t1, t2));
    // Message 4 ends the application on any button, message 2 ends it unless Oui is pressed, and
    // message 30 returns the button.
    if ((numero >= 1 && numero <= 5 && numero != 2) || (numero == 2 && bouton != BoutonOui))
        ArreterApplication(TexteArret(numero));
    return bouton;
}

bool Donnees::lirePremier(Fichier& fichier) {
    // The file is read from its start; with no record, the buffer is cleared so no earlier record
    // stays in it.
    fichier.positionnerDebut();
    if (fichier.suivant() == FichierOk) return true;
    fichier.effacerTampon();
    return false;
}

FichiersAcquis::FichiersAcquis(Donnees& donnees, std::initializer_list<Fichier*> fichiers,
                               FichierOrigine* origine)
    : m_donnees(donnees) {
    if (origine) {
        // The origin file is acquired before the other files, and liberer releases it after them.
        Q_ASSERT(origine == &donnees.origine);
        m_donnees.acquerirOrigine();
        m_origine = true;
    }
    for (Fichier* f : fichiers) {
        m_donnees.acquerir(*f);
        m_fichiers.append(f);
    }
}

FichiersAcquis::FichiersAcquis(Donnees& donnees, const QList<Fichier*>& fichiers)
    : m_donnees(donnees) {
    for (Fichier* f : fichiers) {
        m_donnees.acquerir(*f);
        m_fichiers.append(f);
    }
}

void FichiersAcquis::liberer() {
    // Files are released last first, the reverse of the order they were acquired in.
    while (!m_fichiers.isEmpty())
        m_donnees.liberer(*m_fichiers.takeLast());
    if (m_origine) m_donnees.libererOrigine();
    m_origine = false;
}
