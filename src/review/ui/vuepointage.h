#pragma once

#include "review/lecteurpointage.h"
#include "widgets/pageliste.h"

// The rows of the punch list, one line each, in the columns of the current tab.
class VuePointage : public PageListeDe<LignePointage, EchellePointage> {
    Q_OBJECT

public:
    VuePointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel, QWidget* parent = nullptr);

    // Loads the rows of the selection from the first one, or from `garder` when given.
    int definirSelection(const SelectionPointage& selection, const Position& garder = {});
    const SelectionPointage& selection() const { return m_lecteur.selection(); }
    const LecteurPointage& lecteur() const { return m_lecteur; }

    int hauteurLigne() const override;
    int hauteurEntete() const override;
    // Column captions from left to right, and the texts of row i in the same order (the date
    // as "Lun" and DD/MM/YYYY, the name as name and first name).
    QStringList entetes() const;
    QStringList textes(int ligne) const;
    QSize sizeHint() const override;

protected:
    void peindreEntete(QPainter& p, int largeur) override;
    void peindreLigne(QPainter& p, int ligne, const QRect& zone, bool choisie) override;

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

    LecteurPointage m_lecteur;
};
