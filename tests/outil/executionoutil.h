#pragma once

// kad-outil run in-process on an installation, its standard output and error kept.
#include "kad-outil/outil.h"

#include <QBuffer>
#include <QStringList>

struct Execution {
    int code = -1;
    QByteArray sortie;
    QString erreurs;
};

inline Execution Executer(const QStringList& arguments, const QString& repertoire) {
    QBuffer sortie, erreurs;
    sortie.open(QIODevice::WriteOnly);
    erreurs.open(QIODevice::WriteOnly);
    Execution e;
    e.code = ExecuterOutil(arguments, repertoire, sortie, erreurs);
    e.sortie = sortie.data();
    e.erreurs = QString::fromUtf8(erreurs.data());
    return e;
}
