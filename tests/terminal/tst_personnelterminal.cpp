/*
 * Checks that the name and message lists for one terminal come from the staff file in card order,
 * keep only cards authorised on that terminal, and keep messages only for cards whose validity
 * days cover the given day.
 */
#include "donneestemp.h"
#include "terminal/personnelterminal.h"

#include <QTest>

class TstPersonnelTerminal : public QObject {
    Q_OBJECT
private slots:
    void listesLuesParCarte() {
        DonneesTemp d;
        auto& per = d->personnel;
        d->acquerir(per);
        const qint32 aujourdhui = 733000;
        // Added out of card order; the lists follow the cards.
        for (int carte : {30, 10, 20, 40}) {
            PERSONNEL p;
            p.CARTE = static_cast<qint16>(carte);
            p.NOM = QStringLiteral("NOM%1").arg(carte);
            p.PRENOM = QStringLiteral("Zoé");
            p.MATRICULE = QString::number(carte);
            p.AUTORISATION.fill(1);
            p.MESSAGE = QStringLiteral("Message %1").arg(carte);
            p.PREMIER_JOUR = aujourdhui - 1;
            p.DERNIER_JOUR = carte == 40 ? aujourdhui - 1 : aujourdhui;
            // Card 20 loses its authorisation at index 4, which leaves it out of the lists for
            // terminal 5 but not for terminal 4.
            if (carte == 20) p.AUTORISATION[4] = 0;
            per.tampon = p;
            QCOMPARE(per.ajouter(), int(FichierOk));
        }
        const ListeCartes noms = ListeNomsDuPersonnel(per, 5);
        QCOMPARE(noms.size(), 3);
        // Texts are padded with spaces to 16 characters: NOM10 Zoé is nine characters, plus seven
        // blanks.
        QCOMPARE(noms.at(0), (EntreeCarte{10, QStringLiteral("NOM10 Zoé       ")}));
        QCOMPARE(noms.at(1).carte, 30);
        QCOMPARE(noms.at(2).carte, 40);
        const ListeCartes messages = ListeMessagesDuPersonnel(per, 5, aujourdhui);
        // Card 40's last day was yesterday, so its message is gone while its name stays.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0), (EntreeCarte{10, QStringLiteral("Message 10      ")}));
        QCOMPARE(messages.at(1).carte, 30);
        QCOMPARE(ListeNomsDuPersonnel(per, 4).size(), 4);
        d->liberer(per);
    }
};

QTEST_GUILESS_MAIN(TstPersonnelTerminal)
#include "tst_personnelterminal.moc"
