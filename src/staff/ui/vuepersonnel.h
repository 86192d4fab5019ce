#pragma once

#include "staff/pagepersonnel.h"
#include "widgets/pageliste.h"

#include <array>

// The rows of the employee list, four text lines each, in column groups.
class VuePersonnel : public PageListeDe<LignePersonnel, EchelleCle> {
    Q_OBJECT

public:
    VuePersonnel(Table<PERSONNEL>& table, QWidget* parent = nullptr);

    // Terminals in use (PAR:TERMINAL): their cells show a number.
    void definirTerminaux(const std::array<quint8, 16>& terminaux) {
        m_terminaux = terminaux;
        update();
    }

    // Loads the rows in the order of the key, from the first one or from `garder` when given.
    int definirCle(int cle, const Position& garder);
    int cle() const { return m_lecteur.cle(); }
    // A character typed on the name tab.
    int localiser(QChar caractere);
    // The selected employee; nullptr when the list is empty.
    const LignePersonnel* selection() const { return choisie(); }

    int hauteurLigne() const override;
    int hauteurEntete() const override;
    // Where the cell of terminal n (1 to 16) of a row is painted.
    QRect celluleTerminal(int ligne, int n) const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void peindreEntete(QPainter& p, int largeur) override;
    void peindreLigne(QPainter& p, int ligne, const QRect& zone, bool choisie) override;

private:
    struct Groupe {
        QString titre;
        QStringList champs;
        int x = 0;
        int largeur = 0;
    };
    void calculerGroupes();
    QStringList valeurs(int groupe, const PERSONNEL& per) const;

    LecteurPersonnel m_lecteur;
    std::array<quint8, 16> m_terminaux{};
    QList<Groupe> m_groupes;
    int m_largeurCellule = 0;
};
