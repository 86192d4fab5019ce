#pragma once
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
class QIODevice;
class QPainter;
class QTemporaryFile;
class QRectF;
struct ElementPage {
    enum Sorte { Texte, Cadre, Trait, CaseACocher };
    Sorte sorte = Texte;
    QRect zone;    // in 1/1000 inch from the sheet's top-left corner
    QString texte; // Texte, and the label of a CaseACocher
    int alignement = Qt::AlignLeft | Qt::AlignVCenter;
    bool gras = false;
    int points = 8;      // font size; Liberation Sans stands for Arial
    int etirement = 100; // width of the letters in percent: a text wider than its zone is narrowed
    bool coche = false;  // CaseACocher
};
struct PageRapport {
    QList<ElementPage> elements;
};
// The pages of a report as the painters read them: one at a time, in any order.
class SourcePages {
public:
    virtual ~SourcePages() = default;
    virtual qsizetype size() const = 0;
    bool isEmpty() const { return size() == 0; }
    virtual PageRapport page(qsizetype i) const = 0; // 0-based
    // The page itself when the source keeps it in memory, otherwise nullptr (then ask `page`).
    virtual const PageRapport* enMemoire(qsizetype) const { return nullptr; }
};

// A page list held by the caller.
class ListePages final : public SourcePages {
public:
    explicit ListePages(const QList<PageRapport>& pages)
        : m_pages(pages) {}
    qsizetype size() const override { return m_pages.size(); }
    PageRapport page(qsizetype i) const override { return m_pages.at(i); }
    const PageRapport* enMemoire(qsizetype i) const override { return &m_pages.at(i); }

private:
    const QList<PageRapport>& m_pages;
};

// Pages kept serialized, in memory while they are few and in a temporary file beyond that, so
// that a long report costs the same memory as a short one. The distinct texts stay in memory,
// each once.
class MagasinPages final : public SourcePages {
public:
    // `dossier`: where the temporary file goes (the system's temporary folder when empty).
    explicit MagasinPages(QString dossier = {});
    ~MagasinPages() override;
    MagasinPages(MagasinPages&&) noexcept;
    MagasinPages& operator=(MagasinPages&&) noexcept;

    void ajouter(const PageRapport& page);
    qsizetype size() const override { return m_debuts.size(); }
    PageRapport page(qsizetype i) const override;
    // Bytes held in memory beyond which the pages go to the file.
    void definirSeuil(qsizetype octets) { m_seuil = octets; }
    bool surDisque() const { return m_fichier != nullptr; }

private:
    void verser() const;
    qint32 indiceTexte(const QString& texte);
    void encoder(const PageRapport& page);
    PageRapport decoder(const char* d, qsizetype taille) const;

    QString m_dossier;
    QList<QString> m_textes;          // every distinct text, by index
    QHash<QString, qint32> m_indices; // the index of each
    QList<qint32> m_indicesPage;      // the texts of the page being stored
    struct Raccourci {
        const QChar* donnees = nullptr; // a buffer of a text in m_textes
        qsizetype taille = 0;
        qint32 indice = -1;
    };
    std::array<Raccourci, 1024> m_raccourcis{};
    qsizetype m_seuil = 8 * 1024 * 1024;
    QList<qint64> m_debuts;           // where each page starts (file offset, or in the buffer)
    qint64 m_fin = 0;                 // end of the last page
    mutable QByteArray m_tampon;      // the pages not yet in the file (all of them without a file)
    mutable qint64 m_debutTampon = 0; // offset of the buffer's first byte
    mutable std::unique_ptr<QTemporaryFile> m_fichier;
};
// Every page of a source, in memory (short reports and tests).
QList<PageRapport> ToutesLesPages(const SourcePages& source);

constexpr int LargeurFeuille = 8268; // A4 portrait, 1/1000 inch
constexpr int HauteurFeuille = 11693;
// The fonts and shaped texts of a report, kept from page to page by whoever paints many pages:
// each font is made once and each distinct text shaped once.
class FormesTexte {
public:
    FormesTexte();
    ~FormesTexte();
    class Donnees;
    std::unique_ptr<Donnees> d;
};
// Draws the page scaled into `cible` (device coordinates of the painter): preview, printer and PDF alike.
void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible);
void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible, FormesTexte& formes);
// One line per element, in order, for tests and debugging: a plain-text dump of what the page shows.
QString TexteDePage(const PageRapport& page);
// Writes the pages to a PDF file (QPdfWriter, A4); false with a reason on failure.
bool EcrirePdf(const QList<PageRapport>& pages, const QString& chemin, QString* erreur = nullptr);
bool EcrirePdf(const SourcePages& pages, const QString& chemin, QString* erreur = nullptr);
// The same into an open device (`nom` names it in the reason); the device's own errors are the
// caller's to check.
bool EcrirePdf(const QList<PageRapport>& pages, QIODevice& sortie, const QString& nom,
               QString* erreur = nullptr);
bool EcrirePdf(const SourcePages& pages, QIODevice& sortie, const QString& nom, QString* erreur = nullptr);
