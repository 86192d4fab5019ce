/*
 * Makes a Kad directory inside a temporary directory, makes it current, and restores the previous
 * current directory on destruction.
 */
#include "kadtemp.h"

KadTemp::KadTemp()
    : m_ancien(QDir::currentPath()) {
    QDir(m_dir.path()).mkdir("Kad");
    m_racine = QDir(m_dir.path() + "/Kad").canonicalPath();
    QDir::setCurrent(m_racine);
}

KadTemp::~KadTemp() {
    QDir::setCurrent(m_ancien);
}
