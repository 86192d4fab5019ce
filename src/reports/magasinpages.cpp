#include "reports/pagerapport.h"

#include <QDir>
#include <QTemporaryFile>
#include <cstring>

namespace {

// One element as it is stored, followed by its text in UTF-16.
struct ElementStocke {
    qint32 x, y, largeur, hauteur;
    qint32 alignement;
    qint32 etirement;
    qint32 longueurTexte;
    quint8 sorte, gras, points, coche;
};

void Encoder(QByteArray& sortie, const PageRapport& page) {
    const qint32 nombre = qint32(page.elements.size());
    sortie.append(reinterpret_cast<const char*>(&nombre), sizeof nombre);
    for (const ElementPage& e : page.elements) {
        const ElementStocke s{e.zone.x(),     e.zone.y(),       e.zone.width(),         e.zone.height(),
                              e.alignement,   e.etirement,      qint32(e.texte.size()), quint8(e.sorte),
                              quint8(e.gras), quint8(e.points), quint8(e.coche)};
        sortie.append(reinterpret_cast<const char*>(&s), sizeof s);
        sortie.append(reinterpret_cast<const char*>(e.texte.constData()),
                      e.texte.size() * qsizetype(sizeof(QChar)));
    }
}

PageRapport Decoder(const char* d, qsizetype taille) {
    PageRapport page;
    const char* const fin = d + taille;
    qint32 nombre = 0;
    if (taille < qsizetype(sizeof nombre)) return page;
    std::memcpy(&nombre, d, sizeof nombre);
    d += sizeof nombre;
    page.elements.reserve(nombre);
    for (qint32 i = 0; i < nombre && d + sizeof(ElementStocke) <= fin; ++i) {
        ElementStocke s;
        std::memcpy(&s, d, sizeof s);
        d += sizeof s;
        ElementPage e;
        e.sorte = ElementPage::Sorte(s.sorte);
        e.zone = QRect(s.x, s.y, s.largeur, s.hauteur);
        e.alignement = s.alignement;
        e.etirement = s.etirement;
        e.gras = s.gras != 0;
        e.points = s.points;
        e.coche = s.coche != 0;
        const qsizetype octets = qsizetype(s.longueurTexte) * qsizetype(sizeof(QChar));
        if (d + octets > fin) break;
        e.texte = QString(reinterpret_cast<const QChar*>(d), s.longueurTexte);
        d += octets;
        page.elements.append(std::move(e));
    }
    return page;
}

} // namespace

MagasinPages::MagasinPages(QString dossier)
    : m_dossier(std::move(dossier)) {}
MagasinPages::~MagasinPages() = default;
MagasinPages::MagasinPages(MagasinPages&&) noexcept = default;
MagasinPages& MagasinPages::operator=(MagasinPages&&) noexcept = default;

void MagasinPages::ajouter(const PageRapport& page) {
    m_debuts.append(m_fin);
    const qsizetype avant = m_tampon.size();
    Encoder(m_tampon, page);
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
    m_tampon.clear();
}

PageRapport MagasinPages::page(qsizetype i) const {
    const qint64 debut = m_debuts.at(i);
    const qint64 fin = i + 1 < m_debuts.size() ? m_debuts.at(i + 1) : m_fin;
    if (debut >= m_debutTampon) return Decoder(m_tampon.constData() + (debut - m_debutTampon), fin - debut);
    QByteArray octets;
    if (m_fichier && m_fichier->seek(debut)) octets = m_fichier->read(fin - debut);
    return Decoder(octets.constData(), octets.size());
}

QList<PageRapport> ToutesLesPages(const SourcePages& source) {
    QList<PageRapport> pages;
    pages.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i)
        pages.append(source.page(i));
    return pages;
}
