/*
 * Runs kt2200-sim's simulation inside the test process and routes the program's serial lines and
 * pauses to it. The process-wide Monde holds one mutex, one clock in milliseconds and the list of
 * Bancs. The first SimulateurInterne installs LigneDe as the line factory and Pause as the wait
 * function; the last one to go restores what was there before. LigneDe gives a LigneSimulee for a
 * path that names a simulated device. Its writes go straight into the simulation, the simulation's
 * answers land in the Banc's input buffer for the line's holder, and waiting or pausing moves the
 * shared clock through the simulations' due times. retenir and relacher stall writes under the
 * same lock.
 */
#include "simulateurinterne.h"

#include "kt2200-sim/etat.h"
#include "kt2200-sim/options.h"
#include "kt2200-sim/simulation.h"
#include "terminal/attente.h"
#include "terminal/ligneserie.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace simulation {

namespace {

using Ligne = Simulation::Ligne;

// Index into Banc's two arrays: 0 for the local line, 1 for the modem.
int Indice(Ligne ligne) {
    return ligne == Ligne::Locale ? 0 : 1;
}

QString TexteSysteme(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

class LigneSimulee;

// One simulation and its two devices: who holds each of them, and what its holder has not read.
struct Banc {
    QTemporaryDir dossier;
    QString erreurs;
    Etat etat;
    std::unique_ptr<Simulation> simulation;
    bool arrete = false;
    // At most one LigneSimulee holds each line. entree keeps the bytes the simulation sent to that
    // holder that it has not read yet.
    LigneSimulee* tenue[2] = {nullptr, nullptr};
    QByteArray entree[2];

    QString chemin(Ligne ligne) const {
        return dossier.filePath(ligne == Ligne::Locale ? QStringLiteral("com-local")
                                                       : QStringLiteral("com-modem"));
    }
    // A Banc serves only after demarrer has built its simulation, and only until arreter.
    bool enService() const { return simulation && !arrete; }
};

// What every simulation of the process shares: the lock, the clock, the hold, the devices.
struct Monde {
    std::mutex verrou;
    std::condition_variable relache;
    bool retenu = false;
    qint64 maintenant = 0;
    QList<Banc*> bancs;
    QList<LigneSimulee*> lignes;
    // What the first simulator replaced, given back when the last one goes.
    FabriqueLignes lignesAvant;
    FonctionAttente attenteAvant;

    // A function-local static, built on first use and shared by every simulator and every line.
    static Monde& instance() {
        static Monde monde;
        return monde;
    }

    // The earliest due time among the serving simulations; empty when none has any.
    std::optional<qint64> prochaineEcheance() const {
        std::optional<qint64> e;
        for (const Banc* b : bancs)
            if (b->enService())
                if (const auto p = b->simulation->prochaineEcheance(); p && (!e || *p < *e)) e = p;
        return e;
    }

    // Moves the clock up to `fin`, carrying out on the way what falls due in every simulation;
    // stops as soon as `fini` holds. Called with the lock held.
    void avancerJusqua(qint64 fin, const std::function<bool()>& fini) {
        // Each step carries out everything due at its time, so the steps are few; the bound
        // only keeps a faulty simulation from holding the test for ever.
        for (int pas = 0; pas < 100000; ++pas) {
            // fini is checked before each step, so input that is already waiting stops the advance
            // without moving the clock.
            if (fini && fini()) return;
            const std::optional<qint64> e = prochaineEcheance();
            // When nothing falls due before fin, the clock jumps straight to fin below.
            if (!e || *e > fin) break;
            // max keeps the clock from going back when a due time is already past. For example,
            // with the clock at 100, fin at 400 and one due time at 250: one step sets 250, the
            // next finds nothing before 400, and the clock ends at 400.
            maintenant = std::max(maintenant, *e);
            // Every serving simulation gets the same time, so several simulators stay in step.
            for (Banc* b : bancs)
                if (b->enService()) b->simulation->echeance(maintenant);
        }
        maintenant = std::max(maintenant, fin);
    }
};

// The PC's end of a simulated device.
class LigneSimulee : public LigneSerie {
public:
    LigneSimulee(Banc* banc, Ligne ligne)
        : m_banc(banc)
        , m_ligne(ligne) {
        // Registered so that a simulator going away can cut this line through perdre.
        Monde::instance().lignes.append(this);
    }
    ~LigneSimulee() override {
        Monde& monde = Monde::instance();
        std::lock_guard verrou(monde.verrou);
        // Drops the hold if this line has it, so a later line on the same device can open.
        liberer();
        monde.lignes.removeAll(this);
    }

    // The simulation of `banc` goes: its lines are lost. Called with the lock held.
    void perdre(const Banc* banc) {
        // After this, every call finds no Banc and fails instead of touching the simulator that
        // went.
        if (m_banc == banc) m_banc = nullptr;
    }

    bool ouvrir(int* code, QString* texte) override {
        std::lock_guard verrou(Monde::instance().verrou);
        // The device of a stopped or vanished simulation reports ENOENT with code 8002, as a
        // missing device would.
        if (!m_banc || !m_banc->enService()) {
            *code = 8002;
            *texte = TexteSysteme(ENOENT);
            return false;
        }
        LigneSimulee*& tenue = m_banc->tenue[Indice(m_ligne)];
        // A second open of the same device fails with EBUSY and code 8005, like a port already in
        // use.
        if (tenue) {
            *code = 8005;
            *texte = TexteSysteme(EBUSY);
            return false;
        }
        tenue = this;
        // Bytes sent before this holder opened are dropped.
        m_banc->entree[Indice(m_ligne)].clear();
        return true;
    }
    // Line settings have no effect on the simulation, so any setting is accepted.
    bool regler(const ReglagesLigne&) override { return true; }
    void fermer() override {
        std::lock_guard verrou(Monde::instance().verrou);
        liberer();
    }
    bool ouverte() const override {
        std::lock_guard verrou(Monde::instance().verrou);
        return m_banc && m_banc->tenue[Indice(m_ligne)] == this;
    }

    bool viderEntree() override {
        std::lock_guard verrou(Monde::instance().verrou);
        if (!enLigne()) return false;
        entree().clear();
        return true;
    }
    bool ecrire(const QByteArray& octets, qint64) override {
        Monde& monde = Monde::instance();
        std::unique_lock verrou(monde.verrou);
        // While retenir is in force, a write waits here with the lock released. The clock and the
        // simulation therefore stand still until relacher, or until the last simulator goes.
        monde.relache.wait(verrou, [&] { return !monde.retenu; });
        if (!enLigne()) return false;
        // The request is handed over at the current clock; any answer arrives through the callback
        // set in demarrer, into entree.
        m_banc->simulation->recevoir(m_ligne, octets, monde.maintenant);
        return true;
    }
    qint64 disponibles() override {
        std::lock_guard verrou(Monde::instance().verrou);
        return enLigne() ? entree().size() : 0;
    }
    bool lire(qint64 nombre, QByteArray* lus) override {
        std::lock_guard verrou(Monde::instance().verrou);
        if (!enLigne()) return false;
        *lus = entree().left(nombre);
        // Removes exactly what was copied, so asking for more than is there empties the buffer.
        entree().remove(0, lus->size());
        return true;
    }
    bool attendre(qint64 millisecondes, bool* arrive) override {
        Monde& monde = Monde::instance();
        std::lock_guard verrou(monde.verrou);
        if (!enLigne()) return false;
        // Advances the shared clock instead of sleeping, stopping at the first step that brings
        // input or loses the line, and otherwise at the limit. With a 30 ms limit and an answer
        // due 12 ms on, the clock moves 12 ms and arrive is true.
        if (millisecondes > 0)
            monde.avancerJusqua(monde.maintenant + millisecondes,
                                [this] { return !enLigne() || !entree().isEmpty(); });
        if (!enLigne()) return false;
        *arrive = !entree().isEmpty();
        return true;
    }
    // Only a line whose simulator went away reports an error text.
    QString texteErreur() const override { return m_banc ? QString() : TexteSysteme(EIO); }

    qint64 maintenantMs() const override {
        std::lock_guard verrou(Monde::instance().verrou);
        return Monde::instance().maintenant;
    }

private:
    // Called with the lock held.
    bool enLigne() const { return m_banc && m_banc->enService() && m_banc->tenue[Indice(m_ligne)] == this; }
    QByteArray& entree() { return m_banc->entree[Indice(m_ligne)]; }
    void liberer() {
        // Only the holder clears the hold, so a line that never opened leaves another holder in
        // place.
        if (m_banc && m_banc->tenue[Indice(m_ligne)] == this) m_banc->tenue[Indice(m_ligne)] = nullptr;
    }

    Banc* m_banc;
    Ligne m_ligne;
};

// The lines of the simulations' devices; any other path is left to the serial devices.
std::unique_ptr<LigneSerie> LigneDe(const QString& chemin) {
    Monde& monde = Monde::instance();
    std::lock_guard verrou(monde.verrou);
    // Each match gets a new LigneSimulee; whether it may open is settled in ouvrir.
    for (Banc* b : monde.bancs)
        for (const Ligne ligne : {Ligne::Locale, Ligne::Modem})
            if (b->enService() && b->simulation->simule(ligne) && b->chemin(ligne) == chemin)
                return std::make_unique<LigneSimulee>(b, ligne);
    return nullptr;
}

// The pauses of the dialogue move the simulation's clock instead of the caller's thread.
void Pause(int centiemes, bool laisserTravailler) {
    if (centiemes > 0) {
        Monde& monde = Monde::instance();
        std::lock_guard verrou(monde.verrou);
        // A hundredth is 10 ms, so a pause of 30 moves the clock 300 ms and carries out whatever
        // falls due meanwhile.
        monde.avancerJusqua(monde.maintenant + qint64(centiemes) * 10, {});
    }
    // Runs after the lock is released, so event handlers may call back into the lines.
    if (laisserTravailler) QCoreApplication::processEvents();
}

} // namespace

// Prive is a Banc, so Monde can list it directly.
struct SimulateurInterne::Prive : Banc {};

SimulateurInterne::SimulateurInterne()
    : m_prive(std::make_unique<Prive>()) {
    // Every port starts on a path that names nothing; demarrer then points KAD_COM1 and KAD_COM2
    // at the simulated devices.
    for (int n = 1; n <= 8; ++n)
        qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(n)), absent(n).toLocal8Bit());
    Monde& monde = Monde::instance();
    std::lock_guard verrou(monde.verrou);
    // Only the first simulator replaces the factory and the wait; the last one gives the saved
    // ones back.
    if (monde.bancs.isEmpty()) {
        monde.lignesAvant = InstallerLignes(LigneDe);
        monde.attenteAvant = InstallerAttente(Pause);
    }
    monde.bancs.append(m_prive.get());
}

SimulateurInterne::~SimulateurInterne() {
    {
        Monde& monde = Monde::instance();
        std::lock_guard verrou(monde.verrou);
        // Lines still alive keep their objects but lose their Banc, so their next call fails.
        for (LigneSimulee* l : monde.lignes)
            l->perdre(m_prive.get());
        monde.bancs.removeAll(m_prive.get());
        if (monde.bancs.isEmpty()) {
            InstallerLignes(std::exchange(monde.lignesAvant, {}));
            InstallerAttente(std::exchange(monde.attenteAvant, {}));
            monde.retenu = false; // nothing left to hold for: a held request fails on its lost line
        }
        // The simulation is destroyed under the lock, so no line can be inside it meanwhile.
        m_prive->simulation.reset();
    }
    // Wakes held writes, which then find their lost line and fail.
    Monde::instance().relache.notify_all();
    for (int n = 1; n <= 8; ++n)
        qunsetenv(qPrintable(QStringLiteral("KAD_COM%1").arg(n)));
}

bool SimulateurInterne::demarrer(const QStringList& options) {
    Options o;
    QString pourquoi;
    std::lock_guard verrou(Monde::instance().verrou);
    // The options are parsed as a command line, so kt2200-sim is put first as the program name.
    if (!LireOptions(QStringList{QStringLiteral("kt2200-sim")} + options, o, &pourquoi) ||
        !PreparerEtat(o, m_prive->etat, &pourquoi)) {
        m_prive->erreurs = pourquoi;
        return false;
    }
    Banc* banc = m_prive.get();
    banc->simulation = std::make_unique<Simulation>(
        banc->etat,
        [banc](Ligne ligne, const QByteArray& octets) {
            if (banc->tenue[Indice(ligne)]) banc->entree[Indice(ligne)].append(octets);
        },
        [] {});
    // Only the lines the options simulate get a device; the other port stays absent.
    if (banc->simulation->simule(Ligne::Locale))
        qputenv("KAD_COM1", banc->chemin(Ligne::Locale).toLocal8Bit());
    if (banc->simulation->simule(Ligne::Modem)) qputenv("KAD_COM2", banc->chemin(Ligne::Modem).toLocal8Bit());
    return true;
}

QString SimulateurInterne::erreurs() const {
    return m_prive->erreurs;
}

QString SimulateurInterne::absent(int n) const {
    return m_prive->dossier.filePath(QStringLiteral("absent-com%1").arg(n));
}

QString SimulateurInterne::device(int port) const {
    std::lock_guard verrou(Monde::instance().verrou);
    const Ligne ligne = port == 1 ? Ligne::Locale : Ligne::Modem;
    // Port 1 is the local line and port 2 the modem; any other port, or a line that is not
    // simulated, gives an empty path.
    if ((port != 1 && port != 2) || !m_prive->simulation || !m_prive->simulation->simule(ligne)) return {};
    return m_prive->chemin(ligne);
}

void SimulateurInterne::deplacer(int de, int vers) {
    // When de equals vers, the port ends absent, because the second write wins.
    qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(vers)), device(de).toLocal8Bit());
    qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(de)), absent(de).toLocal8Bit());
}

void SimulateurInterne::arreter() {
    std::lock_guard verrou(Monde::instance().verrou);
    // Only marks the Banc: lines fail on their next call, and LigneDe stops handing out its
    // devices.
    m_prive->arrete = true;
}

QMap<QString, QStringList> SimulateurInterne::dump() const {
    QString texte;
    {
        std::lock_guard verrou(Monde::instance().verrou);
        texte = DecrireEtat(m_prive->etat);
    }
    QMap<QString, QStringList> terminaux;
    QString section;
    // A line starting with '[' opens a section. Lines before the first header go under an empty
    // key, and blank lines are skipped.
    for (const QString& ligne : texte.split('\n')) {
        if (ligne.startsWith('['))
            section = ligne;
        else if (!ligne.isEmpty())
            terminaux[section].append(ligne);
    }
    return terminaux;
}

QString SimulateurInterne::valeur(const QString& terminal, const QString& cle) const {
    for (const QString& ligne : dump().value(terminal))
        if (ligne.startsWith(cle + QStringLiteral(": "))) return ligne.mid(cle.size() + 2);
    return {};
}

QStringList SimulateurInterne::pointages(const QString& terminal) const {
    QStringList liste;
    for (const QString& ligne : dump().value(terminal))
        if (ligne.startsWith(QStringLiteral("punch: "))) liste.append(ligne.mid(7));
    return liste;
}

qint64 SimulateurInterne::maintenantMs() {
    std::lock_guard verrou(Monde::instance().verrou);
    return Monde::instance().maintenant;
}

void SimulateurInterne::retenir() {
    std::lock_guard verrou(Monde::instance().verrou);
    Monde::instance().retenu = true;
}

void SimulateurInterne::relacher() {
    Monde& monde = Monde::instance();
    {
        std::lock_guard verrou(monde.verrou);
        monde.retenu = false;
    }
    monde.relache.notify_all();
}

} // namespace simulation
