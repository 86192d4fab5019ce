#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary installation directory whose last component is "Kad", made current for the
// life of the object so that code which takes the current directory finds it.
class KadTemp {
public:
    KadTemp();
    ~KadTemp();
    QString racine() const { return m_racine; }
    QString data() const { return m_racine + "/Data"; }
    QString chemin(const QString& relatif) const { return m_racine + "/" + relatif; }
    bool valide() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QString m_racine;
    QString m_ancien;
};
