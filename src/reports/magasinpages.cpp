#include "reports/pagerapport.h"

#include <QDir>
#include <QTemporaryFile>
#include <cstring>
#include <limits>

namespace {

// One element as it is stored: its text is an index into the store's table of texts (-1 for
// none), since a report repeats the same few texts (times, dates, names) on every page. Most
// pages fit the narrow form; a page with a value beyond 16 bits takes the wide one.
struct ElementEtroit {
    qint16 x, y, largeur, hauteur, alignement, etirement;
    qint32 texte;
    quint8 sorte, gras, points, coche;
};
struct ElementLarge {
    qint32 x, y, largeur, hauteur, alignement, etirement, texte;
    quint8 sorte, gras, points, coche;
};
// A page: its number of elements and its form, then the elements.
struct EntetePage {
    qint32 nombre;
    qint32 large;
};

bool Etroit(int v) {
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

template <class S> S Stocke(const ElementPage& e, qint32 texte) {
    using T = decltype(S::x);
    return S{T(e.zone.x()),  T(e.zone.y()), T(e.zone.width()), T(e.zone.height()), T(e.alignement),
             T(e.etirement), texte,         quint8(e.sorte),   quint8(e.gras),     quint8(e.points),
             quint8(e.coche)};
}

template <class S> ElementPage Lu(const S& s, const QList<QString>& textes) {
    ElementPage e;
    e.sorte = ElementPage::Sorte(s.sorte);
    e.zone = QRect(s.x, s.y, s.largeur, s.hauteur);
    e.alignement = s.alignement;
    e.etirement = s.etirement;
    e.gras = s.gras != 0;
    e.points = s.points;
    e.coche = s.coche != 0;
    if (s.texte >= 0 && s.texte < textes.size()) e.texte = textes.at(s.texte);
    return e;
}

template <class S> void Ecrire(char* d, const PageRapport& page, const QList<qint32>& textes) {
    for (qsizetype i = 0; i < page.elements.size(); ++i) {
        const S s = Stocke<S>(page.elements.at(i), textes.at(i));
        std::memcpy(d, &s, sizeof s);
        d += sizeof s;
    }
}

template <class S>
void Lire(PageRapport& page, const char* d, qsizetype nombre, const QList<QString>& textes) {
    page.elements.reserve(nombre);
    for (qsizetype i = 0; i < nombre; ++i) {
        S s;
        std::memcpy(&s, d, sizeof s);
        d += sizeof s;
        page.elements.append(Lu(s, textes));
    }
}

} // namespace

qint32 MagasinPages::indiceTexte(const QString& texte) {
    if (texte.isEmpty()) return -1;
    // Most texts of a page are shared strings (times, dates) that the table already holds: their
    // buffer, kept alive by the table, tells them without hashing.
    const QChar* donnees = texte.constData();
    Raccourci& r = m_raccourcis[(quintptr(donnees) >> 4) % m_raccourcis.size()];
    if (r.donnees == donnees && r.taille == texte.size()) return r.indice;
    auto it = m_indices.constFind(texte);
    if (it == m_indices.cend()) {
        it = m_indices.insert(texte, qint32(m_textes.size()));
        m_textes.append(texte);
    }
    if (m_textes.at(*it).constData() == donnees) r = {donnees, texte.size(), *it};
    return *it;
}

void MagasinPages::encoder(const PageRapport& page) {
    m_indicesPage.resize(0);
    bool large = false;
    for (const ElementPage& e : page.elements) {
        m_indicesPage.append(indiceTexte(e.texte));
        large = large || !Etroit(e.zone.x()) || !Etroit(e.zone.y()) || !Etroit(e.zone.width()) ||
                !Etroit(e.zone.height()) || !Etroit(e.alignement) || !Etroit(e.etirement);
    }
    const EntetePage entete{qint32(page.elements.size()), large ? 1 : 0};
    const qsizetype taille = large ? sizeof(ElementLarge) : sizeof(ElementEtroit);
    const qsizetype debut = m_tampon.size();
    m_tampon.resize(debut + qsizetype(sizeof entete) + entete.nombre * taille);
    char* d = m_tampon.data() + debut;
    std::memcpy(d, &entete, sizeof entete);
    d += sizeof entete;
    if (large)
        Ecrire<ElementLarge>(d, page, m_indicesPage);
    else
        Ecrire<ElementEtroit>(d, page, m_indicesPage);
}

PageRapport MagasinPages::decoder(const char* d, qsizetype taille) const {
    PageRapport page;
    EntetePage entete{};
    if (taille < qsizetype(sizeof entete)) return page;
    std::memcpy(&entete, d, sizeof entete);
    d += sizeof entete;
    taille -= qsizetype(sizeof entete);
    if (entete.large) {
        Lire<ElementLarge>(page, d, qMin<qsizetype>(entete.nombre, taille / qsizetype(sizeof(ElementLarge))),
                           m_textes);
    } else {
        Lire<ElementEtroit>(
            page, d, qMin<qsizetype>(entete.nombre, taille / qsizetype(sizeof(ElementEtroit))), m_textes);
    }
    return page;
}

MagasinPages::MagasinPages(QString dossier)
    : m_dossier(std::move(dossier)) {}
MagasinPages::~MagasinPages() = default;
MagasinPages::MagasinPages(MagasinPages&&) noexcept = default;
MagasinPages& MagasinPages::operator=(MagasinPages&&) noexcept = default;

void MagasinPages::ajouter(const PageRapport& page) {
    m_debuts.append(m_fin);
    const qsizetype avant = m_tampon.size();
    encoder(page);
    m_fin += m_tampon.size() - avant;
    // Beyond the threshold the pages go to the file, in large writes.
    if (m_tampon.size() >= (m_fichier ? qsizetype(1024 * 1024) : m_seuil)) verser();
}

// Moves the buffer to the file, opening it first if needed. When the file cannot be made the
// pages simply stay in memory.
void MagasinPages::verser() const {
    if (!m_fichier) {
        const QString dossier = m_dossier.isEmpty() ? QDir::tempPath() : m_dossier;
        auto fichier = std::make_unique<QTemporaryFile>(dossier + QStringLiteral("/kad-pages-XXXXXX"));
        if (!fichier->open()) return;
        m_fichier = std::move(fichier);
    }
    if (m_tampon.isEmpty()) return;
    m_fichier->seek(m_debutTampon);
    if (m_fichier->write(m_tampon) != m_tampon.size()) return; // kept in memory, read from there
    m_debutTampon += m_tampon.size();
    // Its room is kept for the next pages, but not the room of all the pages held before the
    // file was made: from now on a write takes a megabyte at a time.
    if (m_tampon.capacity() > 2 * 1024 * 1024)
        m_tampon = QByteArray();
    else
        m_tampon.resize(0);
}

PageRapport MagasinPages::page(qsizetype i) const {
    const qint64 debut = m_debuts.at(i);
    const qint64 fin = i + 1 < m_debuts.size() ? m_debuts.at(i + 1) : m_fin;
    if (debut >= m_debutTampon) return decoder(m_tampon.constData() + (debut - m_debutTampon), fin - debut);
    QByteArray octets;
    if (m_fichier && m_fichier->seek(debut)) octets = m_fichier->read(fin - debut);
    return decoder(octets.constData(), octets.size());
}

QList<PageRapport> ToutesLesPages(const SourcePages& source) {
    QList<PageRapport> pages;
    pages.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i)
        pages.append(source.page(i));
    return pages;
}
