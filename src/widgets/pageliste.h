#pragma once

#include "store/echellechamp.h"
#include "store/erreurs.h"
#include "store/lecteurpages.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

class QScrollBar;

// A list that holds only the rows that fit in its height, read a page at a time through its
// reader: the scroll bar, the keys, the mouse and the wheel, paging and the selection. Each list
// paints its header and its rows and says how high they are.
//
// The scroll bar's thumb stands for the key of the selected row between the first and the last
// row; dragging it goes to the key value of its step.
class PageListe : public QWidget {
    Q_OBJECT

public:
    // Every loading and move returns 0 or the engine code of a failed read: the list is then
    // as read, and erreurLecture says the error.
    virtual int premierePage() = 0;
    virtual int dernierePage() = 0;
    // The same rows again from the top one, the selected one kept.
    virtual int rafraichir() = 0;
    virtual int ligneSuivante() = 0;
    virtual int lignePrecedente() = 0;
    virtual int pageSuivante() = 0;
    virtual int pagePrecedente() = 0;
    // Scrolls the rows without moving the selection off the screen.
    virtual int defiler(int lignes) = 0;
    // Step 0 to 99 of the thumb.
    virtual int allerEtape(int etape) = 0;

    // Rows held, at most lignesVisibles().
    virtual int nombreLignes() const = 0;
    bool vide() const { return nombreLignes() == 0; }
    // The selected row; -1 when the list is empty.
    int indiceSelection() const { return m_selection; }
    void selectionner(int ligne);

    // Rows that fit in the height.
    int lignesVisibles() const;
    virtual int hauteurLigne() const = 0;
    virtual int hauteurEntete() const = 0;
    QScrollBar* barre() const { return m_barre; }
    // Buttons that act on the chosen row: enabled only while the list holds a row.
    void boutonsDeLigne(const QList<QWidget*>& boutons);

signals:
    void selectionChangee();
    // Insert, double click or Ctrl+Enter, Delete (the last two on a row).
    void nouveauDemande();
    void modifierDemande();
    void supprimerDemande();
    void erreurLecture(const ErreurFichier& erreur);

protected:
    // Toujours: the scroll bar always shows; SiBesoin: only while some rows are out of view.
    enum class Barre { Toujours, SiBesoin };
    PageListe(Barre barre, QWidget* parent);

    // The width left of the scroll bar.
    int largeurUtile() const;
    // After a loading or a move: the selection kept on a row, the thumb on its step.
    int fini(int code);
    virtual int etapeChoisie() const = 0;
    virtual bool toutEnVue() const = 0;
    virtual ErreurFichier erreurDe(int code) const = 0;

    // The header on the button colour, and row `ligne` in `zone`, on the highlight when chosen.
    virtual void peindreEntete(QPainter& p, int largeur) = 0;
    virtual void peindreLigne(QPainter& p, int ligne, const QRect& zone, bool choisie) = 0;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

    int m_selection = -1;

private:
    void majBarre();
    void actionBarre(int action);
    int ligneA(int y) const;

    QScrollBar* m_barre;
    Barre m_modeBarre;
    QList<QPointer<QWidget>> m_boutonsDeLigne;
};

// A PageListe over rows of type Ligne, read by a LecteurPages, its thumb an EchelleChamp (built
// from the reader's key and the first and last rows).
template <class Ligne, class Echelle> class PageListeDe : public PageListe {
public:
    using Page = QList<Ligne>;
    using Enregistrement = typename LecteurPages<Ligne>::Enregistrement;

    int premierePage() override {
        majEchelle();
        m_selection = 0;
        return fini(m_lecteurPages.premierePage(lignesVisibles(), &m_page));
    }
    int dernierePage() override {
        majEchelle();
        const int code = m_lecteurPages.dernierePage(lignesVisibles(), &m_page);
        m_selection = int(m_page.size()) - 1;
        return fini(code);
    }
    // The page showing p, p selected (the first page when p is gone).
    int chargerSur(const Position& p) {
        majEchelle();
        int indice = 0;
        const int code = m_lecteurPages.pageDepuis(p, lignesVisibles(), &m_page, &indice);
        if (code == CleAbsente) return premierePage();
        m_selection = indice;
        return fini(code);
    }
    int rafraichir() override {
        if (m_page.isEmpty()) return premierePage();
        const Position haut = m_page.first().position;
        return rechargerDepuis(haut, choisie() ? choisie()->position : haut);
    }
    // After the selected row was deleted: the rows around it, the next one selected. The top
    // row stays on top unless it was the one deleted.
    int retirerSelection() {
        const int i = m_selection;
        if (i < 0 || m_page.size() <= 1) return premierePage();
        return rechargerDepuis(m_page[i == 0 ? 1 : 0].position,
                               m_page[i + 1 < m_page.size() ? i + 1 : i - 1].position);
    }

    int ligneSuivante() override { return avancer(false); }
    int lignePrecedente() override { return reculer(false); }
    int pageSuivante() override { return avancer(true); }
    int pagePrecedente() override { return reculer(true); }
    int defiler(int lignes) override { return fini(decaler(lignes)); }
    int allerEtape(int etape) override { return allerACle(m_echelle.valeurs(etape)); }
    // The page from the first row whose key is at or after the values of `valeurs`, that row
    // selected.
    int allerACle(const Enregistrement& valeurs) {
        int indice = 0;
        const int code = m_lecteurPages.pageDepuisCle(valeurs, lignesVisibles(), &m_page, &indice);
        m_selection = indice;
        return fini(code);
    }

    int nombreLignes() const override { return int(m_page.size()); }
    const Page& page() const { return m_page; }
    // The selected row; nullptr when the list is empty.
    const Ligne* choisie() const {
        return m_selection >= 0 && m_selection < m_page.size() ? &m_page[m_selection] : nullptr;
    }

protected:
    // The reader outlives the list (it is usually a member of the list that derives from this).
    PageListeDe(LecteurPages<Ligne>& lecteur, Barre barre, QWidget* parent)
        : PageListe(barre, parent)
        , m_lecteurPages(lecteur) {}

    int etapeChoisie() const override {
        return choisie() ? m_echelle.etape(EnregistrementDe(*choisie())) : 0;
    }
    bool toutEnVue() const override {
        return m_page.isEmpty() ||
               (m_page.first().position.id == m_premiere.id && m_page.last().position.id == m_derniere.id);
    }
    ErreurFichier erreurDe(int code) const override { return m_lecteurPages.erreur(code); }

private:
    // The thumb's scale and the ends of the rows, read again at every loading.
    void majEchelle() {
        Ligne premiere, derniere;
        int code = FichierOk;
        if (m_lecteurPages.bornes(&premiere, &derniere, &code)) {
            m_echelle = Echelle(m_lecteurPages.cle(), EnregistrementDe(premiere), EnregistrementDe(derniere));
            m_premiere = premiere.position;
            m_derniere = derniere.position;
        } else {
            m_echelle = Echelle();
            m_premiere = m_derniere = Position{};
        }
    }

    // The page from the row at `haut`, `gardee` selected when it is still on it (both copied:
    // the page they may come from is replaced).
    int rechargerDepuis(Position haut, Position gardee) {
        majEchelle();
        Page page;
        const int code = m_lecteurPages.pageDepuis(haut, lignesVisibles(), &page);
        if (code == CleAbsente) return premierePage();
        m_page = page;
        m_selection = 0;
        for (int i = 0; i < m_page.size(); ++i)
            if (m_page[i].position.id == gardee.id) m_selection = i;
        return fini(code);
    }

    // Moves the rows by `lignes` (down when positive), reading past either end of the page;
    // the selection stays on its row.
    int decaler(int lignes) {
        if (m_page.isEmpty() || lignes == 0) return FichierOk;
        const int n = lignesVisibles();
        Page autres;
        int code = FichierOk;
        if (lignes > 0) {
            code = m_lecteurPages.apres(m_page.last().position, lignes, &autres);
            m_page.append(autres);
            const qsizetype trop = std::max<qsizetype>(0, m_page.size() - n);
            m_page.remove(0, trop);
            m_selection -= int(trop);
        } else {
            code = m_lecteurPages.avant(m_page.first().position, -lignes, &autres);
            const int ajoutees = int(autres.size());
            autres.append(m_page);
            m_page = autres;
            m_page.resize(std::min<qsizetype>(m_page.size(), n));
            m_selection += ajoutees;
        }
        return code;
    }

    // The next row (or the last row of the screen, by page); at the foot of the screen the rows
    // move up by one row (or one page) and the selection goes to the last row.
    int avancer(bool parPage) {
        if (m_page.isEmpty()) return FichierOk;
        const int derniere = int(m_page.size()) - 1;
        if (m_selection < derniere) {
            m_selection = parPage ? derniere : m_selection + 1;
            return fini(FichierOk);
        }
        const int code = decaler(parPage ? lignesVisibles() : 1);
        m_selection = int(m_page.size()) - 1;
        return fini(code);
    }

    // The same upwards.
    int reculer(bool parPage) {
        if (m_page.isEmpty()) return FichierOk;
        if (m_selection > 0) {
            m_selection = parPage ? 0 : m_selection - 1;
            return fini(FichierOk);
        }
        const int code = decaler(parPage ? -lignesVisibles() : -1);
        m_selection = 0;
        return fini(code);
    }

    LecteurPages<Ligne>& m_lecteurPages;
    Page m_page;
    Echelle m_echelle;
    Position m_premiere;
    Position m_derniere;
};
