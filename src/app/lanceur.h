#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class FenetreTravail;

// Starts the windows of the main menu and the daily initialisation by name. Each subsystem
// registers a factory for its window; a name without a factory starts nothing. A window is
// started at most once: while it is open, starting it again does nothing.
class Lanceur {
public:
    using Fabrique = std::function<FenetreTravail*()>;

    static Lanceur& instance();

    void enregistrer(const QString& nom, Fabrique fabrique);
    // Tells why the window would not open now (empty when nothing stands in its way).
    using Motif = std::function<QString(const QString& nom)>;
    void definirMotif(Motif motif) { m_motif = std::move(motif); }
    QString motifRefus(const QString& nom) const { return m_motif ? m_motif(nom) : QString(); }
    bool aUneFabrique(const QString& nom) const { return m_fabriques.contains(nom); }
    // Forgets every factory and every started window (tests).
    void reinitialiser();

    // Builds and starts the window; nullptr when it has no factory or is already open.
    FenetreTravail* demarrer(const QString& nom);

private:
    Lanceur() = default;

    QHash<QString, Fabrique> m_fabriques;
    Motif m_motif;
    QHash<QString, QPointer<FenetreTravail>> m_demarrees;
};
