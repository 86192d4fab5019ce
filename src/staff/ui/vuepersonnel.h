#pragma once

#include "staff/pagepersonnel.h"

#include <QWidget>
#include <array>

class QScrollBar;

// The rows of the employee list, four text lines each, in column groups, painted here and read
// from PERSONNEL a page at a time: only the rows that fit are held. The scroll bar's thumb
// stands for the key of the selected row between the first and the last key of the order.
class VuePersonnel : public QWidget {
    Q_OBJECT

public:
    VuePersonnel(Table<PERSONNEL>& table, QWidget* parent = nullptr);

    // Terminals in use (PAR:TERMINAL): their cells show a number.
    void definirTerminaux(const std::array<quint8, 16>& terminaux) {
        m_terminaux = terminaux;
        update();
    }

    // Every loading returns 0 or the engine code of a failed read (the list is then as read).
    int definirCle(int cle, const Position& garder);
    int cle() const { return m_lecteur.cle(); }
    int premierePage();
    int dernierePage();
    // The page showing p, p selected (first page when p is gone).
    int chargerSur(const Position& p);
    // The same rows again, from the top one.
    int rafraichir();
    // After the selected employee was deleted: the rows around it, the next one selected.
    int retirerSelection();

    int ligneSuivante();
    int lignePrecedente();
    int pageSuivante();
    int pagePrecedente();
    // Scrolls the rows without moving the selection off the screen.
    int defiler(int lignes);
    int allerEtape(int etape);
    // A character typed on the name tab.
    int localiser(QChar caractere);

    bool vide() const { return m_page.isEmpty(); }
    const PagePersonnel& page() const { return m_page; }
    int indiceSelection() const { return m_selection; }
    // The selected employee; nullptr when the list is empty.
    const LignePersonnel* selection() const;
    void selectionner(int ligne);

    // Rows that fit in the height.
    int lignesVisibles() const;
    int hauteurLigne() const;
    int hauteurEntete() const;
    QScrollBar* barre() const { return m_barre; }
    int etapeBarre() const;
    // Where the cell of terminal n (1 to 16) of a row is painted.
    QRect celluleTerminal(int ligne, int n) const;

    QSize sizeHint() const override;

signals:
    void selectionChangee();
    void creerDemande();
    void modifierDemande();
    void supprimerDemande();
    void erreurLecture(int code);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    struct Groupe {
        QString titre;
        QStringList champs;
        int x = 0;
        int largeur = 0;
    };
    void calculerGroupes();
    QStringList valeurs(int groupe, const PERSONNEL& per) const;
    int fini(int code);
    int decaler(int lignes);
    void majEchelle();
    void majBarre();
    void actionBarre(int action);
    int ligneA(int y) const;

    LecteurPersonnel m_lecteur;
    PagePersonnel m_page;
    int m_selection = -1;
    EchelleCle m_echelle;
    std::array<quint8, 16> m_terminaux{};
    QList<Groupe> m_groupes;
    int m_largeurCellule = 0;
    QScrollBar* m_barre;
};
