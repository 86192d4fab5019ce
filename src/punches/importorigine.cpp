#include "punches/importorigine.h"

#include "punches/archiveorigine.h"
#include "punches/cloture.h"
#include "punches/dates.h"
#include "punches/fusion.h"
#include "punches/regles.h"
#include "store/donnees.h"
#include "store/horsdates.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

constexpr int LONGUEUR_PROBLEME = 100;

QString LigneProbleme(const char* debut, const PointageBrut& p) {
    const QString ligne = QString::fromUtf8(debut) + QString::number(p.carte) + QStringLiteral(" le ") +
                          DateEnTexte(p.date) + QStringLiteral(" à ") +
                          MinutesEnTexte(static_cast<qint16>(p.heure), false);
    return ligne.left(LONGUEUR_PROBLEME);
}

QByteArray SansFinDeLigne(QByteArray ligne) {
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return ligne;
}

QByteArrayView SansFinDeLigne(QByteArrayView ligne) {
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return ligne;
}

// The fields of a raw line as ORIGINE::depuisLigne cuts them, made over the line's own
// characters rather than copied: the pass reads every punch of the file.
ORIGINE ChampsDeLigne(const QString& ligne) {
    const auto champ = [&](qsizetype debut, qsizetype longueur) {
        const QStringView morceau = QStringView(ligne).mid(debut, longueur);
        return QString::fromRawData(morceau.data(), morceau.size());
    };
    ORIGINE o;
    o.CARTE = champ(0, 5);
    o.DATE = champ(5, 11);
    o.HEURE = champ(16, 6);
    o.TERMINAL = champ(22, 2);
    return o;
}

// Lines of a file, the last one counted even without its line end.
int CompterLignes(QFile& f) {
    int n = 0;
    char morceau[65536];
    char dernier = '\n';
    qint64 lus;
    while ((lus = f.read(morceau, sizeof morceau)) > 0) {
        n += int(std::count(morceau, morceau + lus, '\n'));
        dernier = morceau[lus - 1];
    }
    return dernier == '\n' ? n : n + 1;
}

// The next line of a file, line end included, into a buffer used again for each line; false
// at the end of the file or when the read fails.
bool LireLigne(QFile& f, QByteArray& ligne) {
    ligne.resize(0);
    char morceau[256];
    for (;;) {
        const qint64 lus = f.readLine(morceau, sizeof morceau);
        if (lus <= 0) return !ligne.isEmpty();
        ligne.append(morceau, lus);
        if (morceau[lus - 1] == '\n') return true;
    }
}

} // namespace

QString LigneHorsDates(int nombre) {
    return QStringLiteral("Pointages hors dates gardés dans %1: %2").arg(NomHorsDates).arg(nombre);
}

QString LigneNumeroInconnu(const PointageBrut& p) {
    return LigneProbleme("Numéro inconnu: ", p);
}

QString LignePeriodeInactivite(const PointageBrut& p) {
    return LigneProbleme("Pointage en période d'inactivité: ", p);
}

QString LigneNonEmbauche(const PointageBrut& p) {
    return LigneProbleme("Cet employé n'est pas considéré embauché: ", p);
}

QString LignePeriodeClose(const PointageBrut& p) {
    return LigneProbleme("Pointage en période close: ", p);
}

ImportOrigine::ImportOrigine(Donnees& donnees)
    : m_d(donnees) {}

ImportOrigine::~ImportOrigine() {
    fermer();
}

bool ImportOrigine::ouvrir() {
    if (m_etat != Etat::Ferme) return m_etat == Etat::Ouvert;
    m_fichiers.emplace(m_d, std::initializer_list<Fichier*>{&m_d.personnel, &m_d.pointval}, &m_d.origine);
    m_etat = Etat::Ouvert;

    FichierOrigine& origine = m_d.origine;
    origine.fermer();
    m_nombre = 0;
    if (origine.ouvrir()) {
        QFile compte(origine.chemin());
        if (compte.open(QIODevice::ReadOnly)) m_nombre = CompterLignes(compte);
    }
    if (m_nombre == 0) {
        fermer();
        return false;
    }
    return true;
}

bool ImportOrigine::commencer() {
    if (m_etat != Etat::Ouvert) return false;
    m_aujourdhui = Aujourdhui();
    m_dateCloture = LireDateCloture(m_d.chemins());
    m_d.pointval.commencerLot();
    m_d.personnel.commencerLot();
    m_lot = true;

    FichierOrigine& origine = m_d.origine;
    origine.fermer();
    m_lecture.setFileName(origine.chemin());
    if (!origine.ouvrir() || !m_lecture.open(QIODevice::ReadOnly)) {
        m_d.pointval.viderLot();
        m_d.personnel.viderLot();
        m_lot = false;
        return false;
    }
    m_etat = Etat::Lecture;
    return true;
}

bool ImportOrigine::avancer(int pas) {
    for (int i = 0; i < pas; ++i) {
        if (m_etat == Etat::Lecture) {
            if (LireLigne(m_lecture, m_ligne))
                lireEnregistrement(m_ligne);
            else // end of the file, or a read that failed
                finirLecture();
        } else if (m_etat == Etat::Fusion) {
            if (m_suivant == m_acceptes.size()) {
                ecrireEmploye(m_carteEcrite);
                m_etat = Etat::Fini;
                break;
            }
            const Accepte& a = m_acceptes[m_suivant++];
            if (a.p.carte != m_carteEcrite) {
                ecrireEmploye(m_carteEcrite);
                m_carteEcrite = a.p.carte;
                size_t dernier = m_suivant - 1;
                while (dernier + 1 < m_acceptes.size() && m_acceptes[dernier + 1].p.carte == a.p.carte)
                    ++dernier;
                m_joursLus = chargerJours(a.p.carte, a.p.date - 1, m_acceptes[dernier].p.date);
            }
            fusionner(a.p);
            ++m_progression;
        } else {
            break;
        }
    }
    return m_etat != Etat::Lecture && m_etat != Etat::Fusion;
}

void ImportOrigine::lireEnregistrement(QByteArrayView brut) {
    ++m_bilan.lus;
    const QString ligne = QString::fromLatin1(SansFinDeLigne(brut));
    const PointageBrut p = LirePointageBrut(ChampsDeLigne(ligne));
    if (!PointageValide(p, m_aujourdhui)) {
        // A sound punch whose date lies outside the window (a terminal that lost its date) is
        // kept aside, not dropped without a word.
        PointageBrut aujourdhui = p;
        aujourdhui.date = m_aujourdhui;
        if (p.date != 0 && PointageValide(aujourdhui, m_aujourdhui))
            m_horsDates.append(ligne);
        else
            ++m_bilan.ignores;
        ++m_progression;
        return;
    }
    const Employe* e = employe(p.carte);
    if (!e) {
        ++m_progression;
        return;
    }
    if (!e->existe)
        rejeter(p, LigneNumeroInconnu(p), QString());
    else if (PeriodeInactivite(e->per, p.date) >= 0)
        rejeter(p, LignePeriodeInactivite(p), e->per.NOM);
    else if (!EstEmbauche(e->per, p.date))
        rejeter(p, LigneNonEmbauche(p), e->per.NOM);
    else
        m_acceptes.push_back({p, m_bilan.lus});
}

void ImportOrigine::rejeter(const PointageBrut& p, const QString& ligne, const QString& nom) {
    m_problemes.append(ligne);
    ++m_bilan.rejetes;
    ++m_progression;
    m_carteEnCours = p.carte;
    m_nomEnCours = nom;
}

void ImportOrigine::finirLecture() {
    m_octetsLus = m_lecture.pos();
    m_lecture.close();
    if (!m_horsDates.isEmpty()) {
        m_bilan.horsDates = static_cast<int>(m_horsDates.size());
        QString erreur;
        if (GarderHorsDates(m_d.chemins().horsDates, m_horsDates, &erreur)) {
            m_problemes.append(LigneHorsDates(m_bilan.horsDates));
        } else {
            // Not kept aside: the raw file must stay, so the pass counts as failed.
            m_problemes.append(
                (QStringLiteral("Pointages hors dates non gardés: ") + erreur).left(LONGUEUR_PROBLEME));
            ++m_bilan.echecs;
        }
    }
    // Filing each employee's punches in the order of time makes the result independent of the
    // order in which the terminals were read, and a second pass over the same file a no-op.
    std::sort(m_acceptes.begin(), m_acceptes.end(), [](const Accepte& a, const Accepte& b) {
        return std::tie(a.p.carte, a.p.date, a.p.heure, a.rang) <
               std::tie(b.p.carte, b.p.date, b.p.heure, b.rang);
    });
    m_suivant = 0;
    m_carteEcrite = 0;
    m_etat = Etat::Fusion;
}

ImportOrigine::Employe* ImportOrigine::employe(int carte) {
    auto it = m_employes.find(carte);
    if (it != m_employes.end()) return &*it;
    Table<PERSONNEL>& personnel = m_d.personnel;
    personnel.effacerTampon();
    personnel.tampon.CARTE = static_cast<qint16>(carte);
    const int code = personnel.lire(PER::K_CARTE);
    if (code != FichierOk && code != CleAbsente) {
        m_d.sauverErreur(personnel);
        ++m_bilan.echecs;
        return nullptr;
    }
    Employe e;
    e.existe = code == FichierOk;
    if (e.existe) e.per = personnel.tampon;
    return &*m_employes.insert(carte, e);
}

void ImportOrigine::echec() {
    m_d.sauverErreur(m_d.pointval);
    ++m_bilan.echecs;
}

bool ImportOrigine::chargerJours(int carte, qint32 premier, qint32 dernier) {
    m_jours.clear();
    Table<POINTVAL>& pointval = m_d.pointval;
    pointval.effacerTampon();
    pointval.tampon.CARTE = static_cast<qint16>(carte);
    pointval.tampon.DATE = premier;
    int code = pointval.positionnerCleTampon(POV::K_CARTE_DATE);
    while (code == FichierOk && (code = pointval.suivant()) == FichierOk) {
        if (pointval.tampon.CARTE != carte || pointval.tampon.DATE > dernier) break;
        m_jours.insert(pointval.tampon.DATE, {pointval.tampon, pointval.position()});
    }
    if (code != FichierOk && code != PasDEnregistrement) {
        echec();
        return false;
    }
    return true;
}

ImportOrigine::Jour* ImportOrigine::jour(qint32 date) {
    auto it = m_jours.find(date);
    return it == m_jours.end() ? nullptr : &*it;
}

void ImportOrigine::fusionner(const PointageBrut& p) {
    Employe& e = m_employes[p.carte];
    const PERSONNEL& per = e.per;
    Table<POINTVAL>& pointval = m_d.pointval;
    m_carteEnCours = p.carte;
    m_nomEnCours = per.NOM;
    // Out of bulk mode another station may write between two punches: the days are read again.
    if (!m_d.connexion().enLot()) m_joursLus = chargerJours(p.carte, p.date - 1, p.date);
    if (!m_joursLus) return; // the engine failed: the punch is left for a later pass

    // The day the punch belongs to, and its record when there is one.
    Jour* veille = jour(p.date - 1);
    const JourPointage quand = JourDuPointage(p.date, p.heure, per, veille ? &veille->pov : nullptr);
    Jour* cible = quand.veille ? veille : jour(p.date);

    // A punch sent to the day before may already be filed on its own date (the employee's
    // midnight shift or extension changed since): it is a duplicate there too, never a second
    // punch. The other way round cannot happen: a punch filed on the day before always leads
    // back to it.
    if (quand.veille) {
        const Jour* sien = jour(p.date);
        if (sien && ContientPointage(sien->pov, static_cast<qint16>(p.heure))) {
            ++m_bilan.doublons;
            return;
        }
    }

    POINTVAL pov;
    if (cible) {
        pov = cible->pov;
        if (FusionnerPointage(pov, quand.heure, static_cast<quint8>(p.terminal)) == Fusion::Doublon) {
            ++m_bilan.doublons;
            return;
        }
    }
    // A paid day no longer changes: the punch stays in the raw file, for the operator to see.
    if (JourClos(m_dateCloture, quand.jour)) {
        m_problemes.append(LignePeriodeClose(p));
        ++m_bilan.clos;
        return;
    }
    if (!cible) {
        pov = JourVide(per, quand.jour);
        pov.POINTAGE_ORIGINE[0] = quand.heure;
        pov.TERMINAL[0] = static_cast<quint8>(p.terminal);
    }

    // The raw date, not the date of the record it went to.
    if (e.per.PREMIER_POINTAGE == 0 || e.per.PREMIER_POINTAGE > p.date) {
        e.per.PREMIER_POINTAGE = p.date;
        e.modifie = true;
    }
    if (e.per.DERNIER_POINTAGE == 0 || e.per.DERNIER_POINTAGE < p.date) {
        e.per.DERNIER_POINTAGE = p.date;
        e.modifie = true;
    }

    const int n = CalculProgramme(pov, per);
    RafraichirUtilisateur(pov, n);
    // A day counts once, however many of its punches the pass files: created, or else modified.
    const quint64 cleJour = (quint64(quint16(p.carte)) << 32) | quint32(quand.jour);
    if (!cible) {
        pointval.tampon = pov;
        if (pointval.ajouter() == FichierOk) {
            m_jours.insert(quand.jour, {pov, pointval.position()});
            ++m_bilan.crees;
            m_joursComptes.insert(cleJour);
        } else {
            echec();
        }
    } else if (pov == cible->pov) {
        ++m_bilan.inchanges;
    } else {
        // A rewrite goes to the record last read or written, mostly this one already.
        if (pointval.position().id != cible->position.id && pointval.relire(cible->position) != FichierOk) {
            echec();
            return;
        }
        pointval.tampon = pov;
        if (pointval.reecrire() == FichierOk) {
            cible->pov = pov;
            if (!m_joursComptes.contains(cleJour)) {
                m_joursComptes.insert(cleJour);
                ++m_bilan.modifies;
            }
        } else {
            echec();
        }
    }
}

void ImportOrigine::ecrireEmploye(int carte) {
    auto it = m_employes.find(carte);
    if (it == m_employes.end() || !it->modifie) return;
    Table<PERSONNEL>& personnel = m_d.personnel;
    personnel.effacerTampon();
    personnel.tampon.CARTE = static_cast<qint16>(carte);
    if (personnel.lire(PER::K_CARTE) == FichierOk) {
        personnel.tampon.PREMIER_POINTAGE = it->per.PREMIER_POINTAGE;
        personnel.tampon.DERNIER_POINTAGE = it->per.DERNIER_POINTAGE;
        if (personnel.reecrire() == FichierOk) {
            it->modifie = false;
            return;
        }
    }
    m_d.sauverErreur(personnel);
    ++m_bilan.echecs;
}

bool ImportOrigine::terminer() {
    if (m_etat != Etat::Fini) return m_etat == Etat::Ecrit;
    m_lot = false;
    const int codePointval = m_d.pointval.viderLot();
    const int codePersonnel = m_d.personnel.viderLot();
    if (codePointval != FichierOk || codePersonnel != FichierOk) {
        m_d.sauverErreur(codePointval != FichierOk ? m_d.pointval.erreur() : m_d.personnel.erreur());
        ++m_bilan.echecs;
        // A commit that failed may leave its transaction open: drop it, the raw file is kept
        // and will be read again.
        m_d.connexion().abandonnerTransactionOuverte();
        return false;
    }
    if (m_bilan.echecs > 0) return false;
    m_etat = Etat::Ecrit;
    return true;
}

bool ImportOrigine::archiver(QString* erreur) {
    if (m_etat != Etat::Ecrit) return false;
    FichierOrigine& origine = m_d.origine;
    origine.fermer();

    QList<QByteArray> suite;
    {
        QFile brut(origine.chemin());
        if (brut.open(QIODevice::ReadOnly) && brut.size() > m_octetsLus && brut.seek(m_octetsLus)) {
            while (!brut.atEnd()) {
                const QByteArray ligne = SansFinDeLigne(brut.readLine());
                if (!ligne.isEmpty()) suite.append(ligne);
            }
        }
    }

    const bool archive = DecalerGenerations(m_d.chemins(), erreur);
    origine.ouvrir(); // a new empty raw file, or the one that could not be moved
    if (archive) {
        for (const QByteArray& ligne : suite)
            origine.ajouter(QString::fromLatin1(ligne));
        if (!suite.isEmpty()) origine.synchroniser();
    }
    return archive;
}

void ImportOrigine::fermer() {
    if (m_etat == Etat::Ferme) return;
    if (m_lot) {
        // A pass left unfinished: what was filed stays filed, and a later pass over the same
        // file finds it again.
        m_d.pointval.viderLot();
        m_d.personnel.viderLot();
        m_lot = false;
    }
    if (m_lecture.isOpen()) m_lecture.close();
    m_fichiers.reset();
    m_etat = Etat::Ferme;
}

ImportOrigine::Issue ImportOrigine::importer(Donnees& donnees, BilanImport* bilan, QStringList* problemes) {
    ImportOrigine import(donnees);
    if (!import.ouvrir()) return Issue::Vide;
    Issue issue = Issue::Echec;
    if (import.commencer()) {
        while (!import.avancer(1000)) {
        }
        if (import.terminer())
            issue = !import.problemes().isEmpty() ? Issue::Problemes
                    : import.archiver()           ? Issue::Archive
                                                  : Issue::Echec;
    }
    if (bilan) *bilan = import.bilan();
    if (problemes) *problemes = import.problemes();
    return issue;
}
