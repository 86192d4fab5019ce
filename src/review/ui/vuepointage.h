#pragma once

#include "review/lecteurpointage.h"

#include <QWidget>

class QScrollBar;

// The rows of the punch list, one line each, in the columns of the current tab, painted here
// and read a page at a time: only the rows that fit are held. The scroll bar's thumb stands
// for the key of the selected row between the first and the last row that pass.
class VuePointage : public QWidget {
    Q_OBJECT

public:
    VuePointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel, QWidget* parent = nullptr);

    // Every loading returns 0 or the engine code of a failed read (the list is then as read).
    int definirSelection(const SelectionPointage& selection, const Position& garder = {});
    const SelectionPointage& selection() const { return m_lecteur.selection(); }
    int premierePage();
    int dernierePage();
    int chargerSur(const Position& p);
    int rafraichir();

    int ligneSuivante();
    int lignePrecedente();
    int pageSuivante();
    int pagePrecedente();
    int defiler(int lignes);
    int allerEtape(int etape);

    bool vide() const { return m_page.isEmpty(); }
    const PagePointage& page() const { return m_page; }
    const LignePointage* choisie() const;
    int indiceSelection() const { return m_selection; }
    void selectionner(int ligne);
    const LecteurPointage& lecteur() const { return m_lecteur; }

    int lignesVisibles() const;
    int hauteurLigne() const;
    int hauteurEntete() const;
    QScrollBar* barre() const { return m_barre; }
    // Column captions from left to right, and the texts of row i in the same order (the date
    // as "Lun" and DD/MM/YYYY, the name as name and first name).
    QStringList entetes() const;
    QStringList textes(int ligne) const;
    QSize sizeHint() const override;

signals:
    void selectionChangee();
    void nouveauDemande();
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
    struct Colonne {
        int champ; // what the sub-column shows
        int largeur;
        Qt::Alignment alignement;
    };
    struct Groupe {
        QString titre;
        QList<Colonne> colonnes;
    };
    QList<Groupe> groupes() const;
    QString texte(int champ, const POINTVAL& pov) const;
    int fini(int code);
    int decaler(int lignes);
    void majEchelle();
    void majBarre();
    void actionBarre(int action);
    int ligneA(int y) const;

    LecteurPointage m_lecteur;
    PagePointage m_page;
    int m_selection = -1;
    EchellePointage m_echelle;
    QScrollBar* m_barre;
};
