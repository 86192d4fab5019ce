/*
 * Runs the week correction window against temporary personnel and punch files holding three
 * employees, with a fixed clock on 16/04/2008. Each test opens the window through ouvrir, fills
 * cells with taper, which only types, and then commits with Return, F2, a click, a button or a
 * command posted as if from the summary window. Dialog answers are queued with Dialogue::repondre
 * before the action that shows the dialog and are taken in the order dialogs appear, while
 * Dialogue::montres records what was shown. Checks cover labels, cursor and focus, the refusal
 * message in avis and the records read back from the store.
 */
#include "fixtureui.h"
#include "horlogefixe.h"
#include "review/semainecorrection.h"
#include "review/ui/correctionpointage.h"
#include "store/fichiers.h"

#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

using namespace fixture;

namespace {
// Monday of week 16 of 2008; grid day n is Lundi + n − 1.
const qint32 Lundi = DateSerie(14, 4, 2008);
}

class TestCorrectionPointage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ouvertureSurLaSemaineEtLeJour();
    void saisieAuClavier();
    void heuresSupplementairesDeLaSemaine();
    void celluleRefuseeResteEnPlace();
    void celluleRefuseeDitPourquoi_data();
    void celluleRefuseeDitPourquoi();
    void actionArreteeParUneCelluleRefusee_data();
    void actionArreteeParUneCelluleRefusee();
    void quitterAvecCelluleRefusee_data();
    void quitterAvecCelluleRefusee();
    void quitterAvecDoubleMinuit_data();
    void quitterAvecDoubleMinuit();
    void equipeDeNuitSauveeParF2();
    void deplacements_data();
    void deplacements();
    void cliqueRendLaCaseCourante();
    void pageHauteSurLaPlusHauteCarte();
    void semaineSuivanteParLeSommaire();
    void selecteurDEmploye();
    void semaineInactive();
    void aide();
    void annulerNonNEcritRien();
    void fermerParLeSommaireDemande();
    void suppressionSansGrille();

private:
    void ajouter(const PERSONNEL& p);
    void ajouter(const POINTVAL& p);
    POINTVAL lire(qint16 carte, qint32 date);
    CorrectionPointage* ouvrir(int carte, qint32 date);
    void taper(QLineEdit* cellule, const QString& texte);

    // Fresh files for each test; cleanup checks that every acquire was matched by a release.
    std::unique_ptr<DonneesTemp> m_d;
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
    QWidget* m_zone = nullptr;
};

void TestCorrectionPointage::init() {
    m_zone = OuvrirCadre();
    m_d = std::make_unique<DonneesTemp>();
    Donnees& d = **m_d;
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    ajouter(Employe(12, "Adam", "Paul"));
    ajouter(Employe(40, "Martin"));
    // Card order (5, 12, 40) differs from name order (Adam, Martin, Zola); the card and name
    // navigation tests rely on both.
    ajouter(Employe(5, "Zola", "Emile"));
}

void TestCorrectionPointage::cleanup() {
    FermerCadre(m_zone);
    Donnees& d = **m_d;
    d.liberer(d.pointval);
    d.liberer(d.personnel);
    // Both counters must be back at zero, so a window that kept a file acquired fails here.
    QCOMPARE(d.compteur(d.pointval), 0);
    QCOMPARE(d.compteur(d.personnel), 0);
    m_d.reset();
}

void TestCorrectionPointage::ajouter(const PERSONNEL& p) {
    Ajouter(**m_d, p);
}

void TestCorrectionPointage::ajouter(const POINTVAL& p) {
    Ajouter(**m_d, p);
}

POINTVAL TestCorrectionPointage::lire(qint16 carte, qint32 date) {
    return Relire(**m_d, carte, date);
}

CorrectionPointage* TestCorrectionPointage::ouvrir(int carte, qint32 date) {
    DemandeCorrection demande;
    demande.requete = DemandeCorrection::Modification;
    demande.date = date;
    demande.carte = qint16(carte);
    auto* f = new CorrectionPointage(**m_d, demande);
    // A window that is not ready is deleted and nullptr returned, which is why callers QVERIFY f
    // before use.
    if (!f->pret()) {
        delete f;
        return nullptr;
    }
    f->demarrer();
    Traiter();
    // Re-applies the position the window already reports, putting focus on that cell before any
    // focusWidget check.
    f->allerA(f->jourCourant(), f->caseCourante());
    return f;
}

void TestCorrectionPointage::taper(QLineEdit* cellule, const QString& texte) {
    // What is typed replaces the selected text; taper never presses Return, so the cell stays
    // uncommitted until the caller acts.
    cellule->selectAll();
    if (texte.isEmpty()) {
        // An empty text is a single Backspace over the selection, leaving the cell blank.
        QTest::keyClick(cellule, Qt::Key_Backspace);
        return;
    }
    // Keys for what a keyboard types; the rest (full-width digits...) comes, as from an input
    // method, as committed text.
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c.unicode() < 128) {
            QTest::keyClick(cellule, char(c.unicode()));
            continue;
        }
        // A character beyond the basic plane spans a high and a low surrogate; both go in one
        // commit and the loop skips the second.
        const qsizetype n = c.isHighSurrogate() ? 2 : 1;
        QInputMethodEvent saisie;
        saisie.setCommitString(texte.mid(i, n));
        QApplication::sendEvent(cellule, &saisie);
        i += n - 1;
    }
}

void TestCorrectionPointage::ouvertureSurLaSemaineEtLeJour() {
    // Tuesday 8.00–12.00 and 13.00–17.00 make an 8-hour week; the window is opened on Wednesday.
    ajouter(AvecPointages(Employe(40, "Martin"), Lundi + 1, {480, 720, 780, 1020}, Lignes::Toutes, 0));
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi + 2);
    QVERIFY(f);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("CorrectionPointage"));
    QCOMPARE(f->findChild<QLabel*>("entete")->text(), QStringLiteral("Martin Jean 40"));
    QCOMPARE(f->findChild<QLabel*>("semaine")->text(), QStringLiteral("Sem.: 16/2008"));
    // Opening on Wednesday 16/04 shows the whole week, Monday 14 to Sunday 20.
    QCOMPARE(f->findChild<QLabel*>("du")->text(), QStringLiteral("Du 14/04/2008"));
    QCOMPARE(f->findChild<QLabel*>("au")->text(), QStringLiteral("au 20/04/2008"));
    QCOMPARE(f->findChild<QLabel*>("totalSemaine")->text(), QStringLiteral("8.00"));
    QCOMPARE(f->findChild<QLabel*>("totalArrondi")->text(), QStringLiteral("8.00"));
    QCOMPARE(f->findChild<QLabel*>("date2")->text(), QStringLiteral("15/04/2008"));
    QCOMPARE(f->findChild<QLabel*>("o2_4")->text(), QStringLiteral("17.00"));
    QCOMPARE(f->findChild<QLabel*>("p2_1")->text(), QStringLiteral(" 8.00"));
    QCOMPARE(f->cellule(2, 2)->text(), QStringLiteral("12.00"));
    QCOMPARE(f->findChild<QLabel*>("total2")->text(), QStringLiteral(" 8.00"));
    QCOMPARE(f->findChild<QComboBox*>("selecteur")->currentText(), QStringLiteral("Martin Jean 40"));
    // Wednesday, first slot.
    QCOMPARE(f->jourCourant(), 3);
    QCOMPARE(f->caseCourante(), 1);
    QCOMPARE(QApplication::focusWidget(), f->cellule(3, 1));
    for (const char* b : {"semSuivante", "semPrecedente", "carteSuivante", "cartePrecedente", "nomSuivant",
                          "nomPrecedent", "sauver", "annuler"})
        QVERIFY2(f->findChild<QPushButton*>(b), b);
    QCOMPARE(f->findChild<QPushButton*>("semPrecedente")->text(), QStringLiteral("Sem precedente"));
    QCOMPARE(f->findChild<QPushButton*>("calendrier")->toolTip(), QStringLiteral("Sélectionne la semaine"));
    Capturer(f, QStringLiteral("grille"));
    // The queued No answers a possible save prompt; annuler closes and deletes the window, which
    // the QPointer then shows as null.
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

// Beside the week total, its normal hours and the two bands, captioned with the rates of the
// parameters and following what is typed.
void TestCorrectionPointage::heuresSupplementairesDeLaSemaine() {
    Donnees& d = **m_d;
    // The parameter record is added and released before the window opens, so the window takes the
    // rates 10 and 30 from the file.
    d.acquerir(d.parametre);
    d.parametre.tampon = PARAMETRE{};
    d.parametre.tampon.BANDE1_TAUX = 10;
    d.parametre.tampon.BANDE2_TAUX = 30;
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    d.liberer(d.parametre);
    // Five days of 9 h: 45 h.
    for (int j = 0; j < 5; ++j)
        ajouter(AvecPointages(Employe(40, "Martin"), Lundi + j, {480, 720, 780, 1080}, Lignes::Toutes, 0));
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    // Returns a marker instead of dereferencing null when a label is missing, so the failure shows
    // as a text mismatch.
    const auto texte = [&](const char* nom) {
        auto* l = f->findChild<QLabel*>(QLatin1String(nom));
        return l ? l->text() : QStringLiteral("(none)");
    };
    QCOMPARE(texte("heuresNormalesLibelle"), QStringLiteral("Normales:"));
    QCOMPARE(texte("heuresBande1Libelle"), QStringLiteral("+10 %:"));
    QCOMPARE(texte("heuresBande2Libelle"), QStringLiteral("+30 %:"));
    QCOMPARE(texte("totalArrondi"), QStringLiteral("45.00"));
    // 45 hours split as 35 normal, 8 in the first band (35 to 43) and the last 2 in the second.
    QCOMPARE(texte("heuresNormales"), QStringLiteral("35.00"));
    QCOMPARE(texte("heuresBande1"), QStringLiteral("8.00"));
    QCOMPARE(texte("heuresBande2"), QStringLiteral("2.00"));
    Capturer(f, QStringLiteral("grille-heures-sup"));

    // Friday ends at 16.30 instead of 18.00.
    f->allerA(5, 4);
    taper(f->cellule(5, 4), "16.30");
    QTest::keyClick(f->cellule(5, 4), Qt::Key_Return);
    // Friday drops from 9 h to 7 h 30, so the week is 43.30 in hours.minutes; only the second band
    // shrinks, to 0.30.
    QCOMPARE(texte("totalArrondi"), QStringLiteral("43.30"));
    QCOMPARE(texte("heuresNormales"), QStringLiteral("35.00"));
    QCOMPARE(texte("heuresBande1"), QStringLiteral("8.00"));
    QCOMPARE(texte("heuresBande2"), QStringLiteral("0.30"));
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::saisieAuClavier() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_Return);
    // "8" is short for 8.00, shown with a leading space to keep five characters.
    QCOMPARE(f->cellule(1, 1)->text(), QStringLiteral(" 8.00"));
    QCOMPARE(f->caseCourante(), 2);
    taper(f->cellule(1, 2), "12.3");
    QTest::keyClick(f->cellule(1, 2), Qt::Key_Return);
    // A single minute digit counts as tens: "12.3" is 12.30.
    QCOMPARE(f->cellule(1, 2)->text(), QStringLiteral("12.30"));
    // 8.00 to 12.30 is 4 h 30.
    QCOMPARE(f->findChild<QLabel*>("total1")->text(), QStringLiteral(" 4.30"));
    QCOMPARE(f->findChild<QLabel*>("totalSemaine")->text(), QStringLiteral("4.30"));
    Dialogue::repondre(BoutonOui);
    f->annuler();
    Traiter();
    QVERIFY(!f);
    // Only the save prompt appears; Yes writes Monday's first exit as 12 × 60 + 30 = 750 minutes.
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres()[0].texte, QStringLiteral("Sauvegarder avant de quitter ?"));
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[1], qint16(750));
}

void TestCorrectionPointage::celluleRefuseeResteEnPlace() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    for (const char* t : {"7.75", "24", "8h3"}) {
        taper(f->cellule(1, 1), t);
        QTest::keyClick(f->cellule(1, 1), Qt::Key_Return);
        QCOMPARE(f->caseCourante(), 1);
        QCOMPARE(QApplication::focusWidget(), f->cellule(1, 1));
        // After a refusal the whole text stays selected, so the next typing replaces it.
        QCOMPARE(f->cellule(1, 1)->selectedText(), f->cellule(1, 1)->text());
    }
    // A button does not let the refused text go either.
    f->findChild<QPushButton*>("semSuivante")->click();
    QCOMPARE(f->semaine().lundi(), Lundi);
    // Emptying the refused cell leaves the week unchanged, so Cancel closes with no dialog at all.
    taper(f->cellule(1, 1), "");
    f->findChild<QPushButton*>("annuler")->click();
    Traiter();
    QVERIFY(!f);
    QVERIFY(Dialogue::montres().isEmpty());
}

// Builds the reason expected for a digit that is not an ASCII 0 to 9.
static QString AutreChiffre(const char* chiffre) {
    return QStringLiteral("« %1 » n'est pas un chiffre 0 à 9 ordinaire (pleine chasse ou autre écriture)")
        .arg(QString::fromUtf8(chiffre));
}

void TestCorrectionPointage::celluleRefuseeDitPourquoi_data() {
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("motif");
    // Minutes of .60 and above are refused, as are hours of 24 and more, including 24.00.
    const QString minutes = QStringLiteral("les minutes vont de .00 à .59");
    const QString heures = QStringLiteral("les heures vont de 0 à 23");
    QTest::newRow("7.75") << "7.75" << minutes;
    QTest::newRow("9.99") << "9.99" << minutes;
    QTest::newRow("25") << "25" << heures;
    QTest::newRow("24") << "24" << heures;
    QTest::newRow("24.00") << "24.00" << heures;
    QTest::newRow("8h3") << "8h3"
                         << "le caractère « h » n'est pas admis";
    // taper sends these non-ASCII digits as input-method text; the reason names the first one
    // found.
    QTest::newRow("chiffres pleine chasse") << "１７" << AutreChiffre("１");
    QTest::newRow("heure pleine chasse") << "８.30" << AutreChiffre("８");
    QTest::newRow("minutes pleine chasse") << "8.３0" << AutreChiffre("３");
    QTest::newRow("chiffre arabe") << "\u0668.30" << AutreChiffre("\u0668");
    QTest::newRow("espace ideographique") << "\u30008"
                                          << "le caractère « U+3000 » n'est pas admis";
    // More than one point, or a point without digits, is not read as a time.
    QTest::newRow("deux points") << "8.3.1"
                                 << "ce n'est pas une heure";
    QTest::newRow("point seul") << "."
                                << "ce n'est pas une heure";
}

void TestCorrectionPointage::celluleRefuseeDitPourquoi() {
    QFETCH(QString, saisie);
    QFETCH(QString, motif);
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    auto* avis = f->findChild<QLabel*>("avis");
    QVERIFY(avis);
    QVERIFY(avis->text().isEmpty());
    // Day 2, slot 4 is reported as Tuesday, sortie 2: slots alternate entry and exit.
    f->allerA(2, 4);
    taper(f->cellule(2, 4), saisie);
    QTest::keyClick(f->cellule(2, 4), Qt::Key_Return);
    QCOMPARE(avis->text(),
             QStringLiteral("Mardi 15/04/2008, sortie 2 : heure « %1 » refusée, %2. Tapez une heure "
                            "de 0.00 à 23.59 (chiffres 0 à 9 et un point), ou videz la case.")
                 .arg(saisie.trimmed(), motif));
    QCOMPARE(f->cellule(2, 4)->text(), saisie);
    QCOMPARE(f->jourCourant(), 2);
    QCOMPARE(f->caseCourante(), 4);
    QCOMPARE(QApplication::focusWidget(), f->cellule(2, 4));
    // The refused value counts for nothing in the day total.
    QCOMPARE(f->findChild<QLabel*>("total2")->text(), QStringLiteral(" 0.00"));
    Capturer(f, QStringLiteral("grille-refus"));
    // A good value clears the line.
    taper(f->cellule(2, 4), "17");
    QTest::keyClick(f->cellule(2, 4), Qt::Key_Return);
    QVERIFY(avis->text().isEmpty());
    QCOMPARE(f->cellule(2, 4)->text(), QStringLiteral("17.00"));
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::actionArreteeParUneCelluleRefusee_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("bouton"); // pressed through a button, whose summary image must rest
    QTest::newRow("clic sur une autre case") << "clic" << false;
    QTest::newRow("bouton Sauver") << "sauver" << true;
    QTest::newRow("F2") << "F2" << true;
    QTest::newRow("Sauver du sommaire") << "commande1" << true;
    QTest::newRow("Carte suivante du sommaire") << "commande2" << true;
    QTest::newRow("bouton Sem suivante") << "semSuivante" << true;
    QTest::newRow("selecteur") << "selecteur" << true;
}

void TestCorrectionPointage::actionArreteeParUneCelluleRefusee() {
    QFETCH(QString, action);
    QFETCH(bool, bouton);
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    // Monday gets a committed change, so a save or a card change would have something to write.
    taper(f->cellule(1, 1), "8");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_Return);
    f->allerA(2, 4);
    // Left uncommitted; every action below must validate it first and stop there.
    taper(f->cellule(2, 4), "7.75");
    // Reset so that only the action under test can raise the count.
    LeSommaire()->rafraichissements = 0;
    auto* sauver = f->findChild<QPushButton*>("sauver");
    if (action == "clic") {
        QTest::mouseClick(f->cellule(5, 1), Qt::LeftButton);
    } else if (action == "sauver") {
        QTest::mouseClick(sauver, Qt::LeftButton);
    } else if (action == "F2") {
        QTest::keyClick(f->cellule(2, 4), Qt::Key_F2);
    } else if (action.startsWith("commande")) {
        // The last character of the action gives the summary command number.
        Notification::poster(f, Notification::commande(action.back().digitValue()));
    } else if (action == "semSuivante") {
        QTest::mouseClick(f->findChild<QPushButton*>("semSuivante"), Qt::LeftButton);
    } else if (action == "selecteur") {
        auto* s = f->findChild<QComboBox*>("selecteur");
        s->setCurrentIndex(0);
        // Index 0 is Adam Paul 12, a card change the refusal has to block.
        emit s->activated(0);
    }
    Traiter();
    QVERIFY(Dialogue::montres().isEmpty());
    QCOMPARE(
        f->findChild<QLabel*>("avis")->text(),
        QStringLiteral("Mardi 15/04/2008, sortie 2 : heure « 7.75 » refusée, les minutes vont de .00 à .59. "
                       "Tapez une heure de 0.00 à 23.59 (chiffres 0 à 9 et un point), ou videz la case."));
    QCOMPARE(f->cellule(2, 4)->text(), QStringLiteral("7.75"));
    QCOMPARE(f->cellule(1, 1)->text(), QStringLiteral(" 8.00"));
    QCOMPARE(f->jourCourant(), 2);
    QCOMPARE(f->caseCourante(), 4);
    QCOMPARE(QApplication::focusWidget(), f->cellule(2, 4));
    QCOMPARE(f->semaine().carte(), qint16(40));
    QCOMPARE(f->semaine().lundi(), Lundi);
    QCOMPARE(f->findChild<QComboBox*>("selecteur")->currentText(), QStringLiteral("Martin Jean 40"));
    // Monday's committed 8.00 is still unwritten, so no action got as far as saving.
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    // The button must not be left pressed after its action is stopped.
    QVERIFY(!sauver->isDown());
    QCOMPARE(LeSommaire()->rafraichissements > 0, bouton);
    taper(f->cellule(2, 4), "");
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::quitterAvecCelluleRefusee_data() {
    QTest::addColumn<bool>("parLeSommaire");
    QTest::addColumn<int>("reponse");
    QTest::newRow("Annuler, Oui") << false << int(BoutonOui);
    QTest::newRow("Annuler, Non") << false << int(BoutonNon);
    QTest::newRow("Quitter du sommaire, Oui") << true << int(BoutonOui);
    QTest::newRow("Quitter du sommaire, Non") << true << int(BoutonNon);
}

void TestCorrectionPointage::quitterAvecCelluleRefusee() {
    QFETCH(bool, parLeSommaire);
    QFETCH(int, reponse);
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_Return);
    f->allerA(2, 4);
    taper(f->cellule(2, 4), "9.99");
    LeSommaire()->rafraichissements = 0;
    // Answers are used in order: first for the invalid-hour warning, then Yes for the save prompt
    // about Monday.
    Dialogue::repondre(reponse);
    Dialogue::repondre(BoutonOui); // "Sauvegarder avant de quitter ?" for Monday
    if (parLeSommaire)
        Notification::poster(f, Notification::Fermer);
    else
        QTest::mouseClick(f->findChild<QPushButton*>("annuler"), Qt::LeftButton);
    Traiter();
    const QList<MessageBoite> montres = Dialogue::montres();
    QVERIFY(!montres.isEmpty());
    QCOMPARE(montres[0].titre, QStringLiteral("Heure non valable"));
    QCOMPARE(montres[0].texte,
             QStringLiteral("Mardi 15/04/2008, sortie 2 : l'heure « 9.99 » n'est pas valable.\r\n"
                            "Elle sera perdue si vous quittez. Quitter quand même ?"));
    // Yes or No with No as default, so a stray Return keeps the window open.
    QCOMPARE(montres[0].boutons, BoutonOui | BoutonNon);
    QCOMPARE(montres[0].defaut, int(BoutonNon));
    // Yes: the window closes, Monday is saved at 480 and the refused Tuesday exit is dropped, not
    // written.
    if (reponse == BoutonOui) {
        QVERIFY(!f);
        QCOMPARE(montres.size(), 2);
        QCOMPARE(montres[1].texte, QStringLiteral("Sauvegarder avant de quitter ?"));
        QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
        QCOMPARE(lire(40, Lundi + 1).POINTAGE_UTILISATEUR[3], POINTAGE_VIDE);
        return;
    }
    QVERIFY(f);
    QCOMPARE(montres.size(), 1);
    QCOMPARE(f->cellule(2, 4)->text(), QStringLiteral("9.99"));
    QCOMPARE(QApplication::focusWidget(), f->cellule(2, 4));
    QVERIFY(f->findChild<QLabel*>("avis")->text().startsWith(QStringLiteral("Mardi 15/04/2008, sortie 2 :")));
    QVERIFY(LeSommaire()->rafraichissements > 0);
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    // The save prompt never came, so its queued answer is left over; oublier is called before the
    // final cancel queues its own.
    Dialogue::oublier();
    taper(f->cellule(2, 4), "");
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::quitterAvecDoubleMinuit_data() {
    QTest::addColumn<int>("reponse");
    QTest::newRow("Oui") << int(BoutonOui);
    QTest::newRow("Non") << int(BoutonNon);
}

void TestCorrectionPointage::quitterAvecDoubleMinuit() {
    QFETCH(int, reponse);
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_Return);
    f->allerA(2, 1);
    // Each value goes to the cell the cursor is on: 22.00 then 2.00 cross midnight once; 1.00
    // after 2.00 would cross it again and is refused, keeping the cursor on slot 3.
    for (const char* t : {"22", "2", "1"}) {
        taper(f->cellule(2, f->caseCourante()), t);
        QTest::keyClick(f->cellule(2, f->caseCourante()), Qt::Key_Return);
    }
    QCOMPARE(f->caseCourante(), 3);
    const QString avisDouble =
        QStringLiteral("Mardi 15/04/2008, entrée 2 : heure refusée, la journée passerait minuit "
                       "une deuxième fois ; elle ne peut le passer qu'une fois. Corrigez "
                       "l'heure ou videz la case.");
    QCOMPARE(f->findChild<QLabel*>("avis")->text(), avisDouble);
    // Here the save prompt for Monday comes before the warning, the reverse of
    // quitterAvecCelluleRefusee, so its answer is queued first.
    Dialogue::repondre(BoutonOui); // "Sauvegarder avant de quitter ?": Monday is written
    Dialogue::repondre(reponse);
    f->annuler();
    Traiter();
    const QList<MessageBoite> montres = Dialogue::montres();
    QCOMPARE(montres.size(), 2);
    QCOMPARE(montres[1].titre, QStringLiteral("Heure non valable"));
    QCOMPARE(montres[1].texte,
             QStringLiteral(
                 "Mardi 15/04/2008, entrée 2 : la journée passerait minuit une deuxième fois et ne peut "
                 "pas être sauvegardée.\r\nLes changements du Mardi 15/04/2008 seront perdus si vous "
                 "quittez. Quitter quand même ?"));
    QCOMPARE(montres[1].defaut, int(BoutonNon));
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
    // Tuesday stays unwritten even though the save prompt was answered Yes.
    QCOMPARE(lire(40, Lundi + 1).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    if (reponse == BoutonOui) {
        QVERIFY(!f);
        return;
    }
    QVERIFY(f);
    QCOMPARE(f->jourCourant(), 2);
    QCOMPARE(f->caseCourante(), 3);
    // Unlike a format refusal, the value is read and reformatted; only its place in the day is
    // refused.
    QCOMPARE(f->cellule(2, 3)->text(), QStringLiteral(" 1.00"));
    QCOMPARE(f->findChild<QLabel*>("avis")->text(), avisDouble);
    taper(f->cellule(2, 3), "");
    QTest::keyClick(f->cellule(2, 3), Qt::Key_Return);
    // Clearing the offending cell and committing empties the message.
    QVERIFY(f->findChild<QLabel*>("avis")->text().isEmpty());
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::equipeDeNuitSauveeParF2() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi + 1);
    QVERIFY(f);
    taper(f->cellule(2, 1), "22.00");
    QTest::keyClick(f->cellule(2, 1), Qt::Key_Return);
    taper(f->cellule(2, 2), "6.00");
    // F2 commits the typed cell and saves with no prompt.
    QTest::keyClick(f->cellule(2, 2), Qt::Key_F2);
    // 22.00 to 6.00 the next morning is 8 hours.
    QCOMPARE(f->findChild<QLabel*>("total2")->text(), QStringLiteral(" 8.00"));
    QVERIFY(Dialogue::montres().isEmpty());
    const POINTVAL pov = lire(40, Lundi + 1);
    QCOMPARE(pov.POINTAGE_UTILISATEUR[0], qint16(1320));
    // An exit after midnight is stored past 24 h: 6.00 becomes 24 × 60 + 360 = 1800 minutes, while
    // the cell still shows 6.00.
    QCOMPARE(pov.POINTAGE_UTILISATEUR[1], qint16(1800));
    QCOMPARE(f->cellule(2, 2)->text(), QStringLiteral(" 6.00"));
    // A third value that would cross midnight again sends the cursor to it.
    taper(f->cellule(2, 3), "1.00");
    QTest::keyClick(f->cellule(2, 3), Qt::Key_Return);
    taper(f->cellule(2, 3), "5.00");
    QTest::keyClick(f->cellule(2, 3), Qt::Key_Return);
    QCOMPARE(f->caseCourante(), 3);
    // The cursor is still on slot 3 and the total keeps 8.00, so neither later value was taken.
    QCOMPARE(f->findChild<QLabel*>("total2")->text(), QStringLiteral(" 8.00"));
    Capturer(f, QStringLiteral("grille-nuit"));
    taper(f->cellule(2, 3), "");
    QTest::keyClick(f->cellule(2, 3), Qt::Key_Return);
    f->annuler();
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::deplacements_data() {
    QTest::addColumn<int>("jour");
    QTest::addColumn<int>("case_");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("jourApres");
    QTest::addColumn<int>("caseApres");
    QTest::newRow("droite") << 1 << 3 << int(Qt::Key_Right) << 1 << 4;
    // Each day has 14 slots; Right and Left wrap within the same day.
    QTest::newRow("droite depuis 14") << 1 << 14 << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("gauche depuis 1") << 2 << 1 << int(Qt::Key_Left) << 2 << 14;
    QTest::newRow("bas") << 1 << 5 << int(Qt::Key_Down) << 2 << 5;
    // Up and Down move between days and wrap between Monday and Sunday.
    QTest::newRow("haut depuis lundi") << 1 << 5 << int(Qt::Key_Up) << 7 << 5;
    QTest::newRow("bas depuis dimanche") << 7 << 2 << int(Qt::Key_Down) << 1 << 2;
    // Return on the last slot goes to the next day's first slot.
    QTest::newRow("entree fin de ligne") << 3 << 14 << int(Qt::Key_Return) << 4 << 1;
}

void TestCorrectionPointage::deplacements() {
    QFETCH(int, jour);
    QFETCH(int, case_);
    QFETCH(int, touche);
    QFETCH(int, jourApres);
    QFETCH(int, caseApres);
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    f->allerA(jour, case_);
    QTest::keyClick(f->cellule(jour, case_), Qt::Key(touche));
    QCOMPARE(f->jourCourant(), jourApres);
    QCOMPARE(f->caseCourante(), caseApres);
    QCOMPARE(QApplication::focusWidget(), f->cellule(jourApres, caseApres));
    f->annuler();
    Traiter();
}

void TestCorrectionPointage::cliqueRendLaCaseCourante() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "9");
    // Clicking another cell commits the typed value and makes that cell current.
    QTest::mouseClick(f->cellule(4, 6), Qt::LeftButton);
    QCOMPARE(f->jourCourant(), 4);
    QCOMPARE(f->caseCourante(), 6);
    QCOMPARE(f->cellule(1, 1)->text(), QStringLiteral(" 9.00"));
    // A refused cell keeps the cursor.
    taper(f->cellule(4, 6), "99");
    // 99 is refused, so the click does not move the cursor.
    QTest::mouseClick(f->cellule(5, 1), Qt::LeftButton);
    Traiter();
    QCOMPARE(f->jourCourant(), 4);
    QCOMPARE(f->caseCourante(), 6);
    taper(f->cellule(4, 6), "");
    // The queued No answers the save prompt raised by Monday's 9.00.
    Dialogue::repondre(BoutonNon);
    f->annuler();
    Traiter();
}

void TestCorrectionPointage::pageHauteSurLaPlusHauteCarte() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8");
    // OK to the save prompt writes card 40's Monday 8.00 before the card changes.
    Dialogue::repondre(BoutonOK);
    QTest::keyClick(f->cellule(1, 1), Qt::Key_PageUp);
    // Page Up goes to the next card; from 40, the highest, it wraps to card 5.
    QCOMPARE(f->semaine().carte(), qint16(5));
    QCOMPARE(f->findChild<QLabel*>("entete")->text(), QStringLiteral("Zola Emile 5"));
    QCOMPARE(f->semaine().lundi(), Lundi);
    QCOMPARE(f->jourCourant(), 1);
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
    // Page Down goes back; after Ok nothing is asked any more.
    taper(f->cellule(1, 1), "7");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_PageDown);
    QCOMPARE(f->semaine().carte(), qint16(40));
    // Card 5's Monday 7.00 is written without a second prompt.
    QCOMPARE(lire(5, Lundi).POINTAGE_UTILISATEUR[0], qint16(420));
    QCOMPARE(Dialogue::montres().size(), 1);
    f->annuler();
    Traiter();
    QVERIFY(!f);
    QCOMPARE(Dialogue::montres().size(), 1);
}

void TestCorrectionPointage::semaineSuivanteParLeSommaire() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi + 3);
    QVERIFY(f);
    // Summary command 6 is next week; opened on Thursday, the new week still starts on its Monday.
    Notification::poster(f, Notification::commande(6));
    Traiter();
    QCOMPARE(f->semaine().lundi(), Lundi + 7);
    QCOMPARE(f->findChild<QLabel*>("semaine")->text(), QStringLiteral("Sem.: 17/2008"));
    QCOMPARE(f->jourCourant(), 1);
    // Ctrl+Page Down goes to the previous week and Ctrl+Page Up to the next.
    QTest::keyClick(f->cellule(1, 1), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f->semaine().lundi(), Lundi);
    QTest::keyClick(f->cellule(1, 1), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(f->semaine().lundi(), Lundi + 7);
    // Command 4 follows name order, not card order.
    Notification::poster(f, Notification::commande(4)); // next name: Zola after Martin
    Traiter();
    QCOMPARE(f->semaine().carte(), qint16(5));
    Notification::poster(f, Notification::Fermer);
    Traiter();
    QVERIFY(!f);
}

void TestCorrectionPointage::selecteurDEmploye() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    auto* s = f->findChild<QComboBox*>("selecteur");
    // The selector is in name order, so index 0 is Adam Paul 12 although 5 is the lowest card.
    QCOMPARE(s->count(), 3);
    QCOMPARE(s->itemText(0), QStringLiteral("Adam Paul 12"));
    taper(f->cellule(1, 1), "8");
    // No to the save prompt: the switch to card 12 goes ahead and card 40's typed 8 is thrown
    // away.
    Dialogue::repondre(BoutonNon);
    s->setCurrentIndex(0);
    emit s->activated(0);
    QCOMPARE(f->semaine().carte(), qint16(12));
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    f->annuler();
    Traiter();
}

void TestCorrectionPointage::semaineInactive() {
    PERSONNEL per = Employe(41, "Inactif");
    // Hired the following Monday, so no day of this week is shown.
    per.DATE_EMBAUCHE = Lundi + 7;
    ajouter(per);
    QPointer<CorrectionPointage> f = ouvrir(41, Lundi);
    QVERIFY(f);
    for (int j = 1; j <= 7; ++j)
        QVERIFY(!f->findChild<QFrame*>(QStringLiteral("jour%1").arg(j))->isVisible());
    // Keys sent to the window with no visible cell change nothing; the total stays 0.00 and
    // closing asks nothing.
    QTest::keyClick(f, Qt::Key_Down);
    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(f->findChild<QLabel*>("totalSemaine")->text(), QStringLiteral("0.00"));
    f->annuler();
    Traiter();
    QVERIFY(!f);
    QVERIFY(Dialogue::montres().isEmpty());
}

void TestCorrectionPointage::aide() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    f->findChild<QPushButton*>("aide")->click();
    QCOMPARE(Dialogue::montres().size(), 1);
    const MessageBoite m = Dialogue::montres()[0];
    QCOMPARE(m.titre, QStringLiteral("Aide sur cet écran"));
    QCOMPARE(m.boutons, int(BoutonOK));
    QCOMPARE(
        m.texte,
        QStringLiteral("Page Haute = Carte Suivante\r\nPage Basse = Carte Précédente\r\n"
                       "Ctrl + Page Haute = Semaine Suivante\r\nCtrl + Page Basse = Semaine Précédente\r\n"
                       "F2 = Sauver\r\nLes 4 flèches de direction = Changement de Case\r\n"
                       "Entrée (équivallent Tab) = Changement de Case\r\n\r\nSaisie raccourcie, exemples:\r\n"
                       "\t10\t=\t10.00\r\n\t1\t=\t1.00\r\n\t.1\t=\t0.10\r\n\t.01\t=\t0.01\r\n\r\n"
                       "Changez toujours de case après votre dernière saisie"));
    QCOMPARE(f->findChild<QPushButton*>("aide")->toolTip(),
             QStringLiteral("Une aide sur la navigation et la saisie dans cet écran"));
    f->annuler();
    Traiter();
}

void TestCorrectionPointage::annulerNonNEcritRien() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8");
    QTest::keyClick(f->cellule(1, 1), Qt::Key_Down);
    taper(f->cellule(2, 1), "9");
    QTest::keyClick(f->cellule(2, 1), Qt::Key_Down);
    // One prompt covers both changed days; No writes neither of them.
    Dialogue::repondre(BoutonNon);
    f->findChild<QPushButton*>("annuler")->click();
    Traiter();
    QVERIFY(!f);
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    QCOMPARE(lire(40, Lundi + 1).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
}

void TestCorrectionPointage::fermerParLeSommaireDemande() {
    QPointer<CorrectionPointage> f = ouvrir(40, Lundi);
    QVERIFY(f);
    taper(f->cellule(1, 1), "8"); // typed, cell not left yet: still saved
    // Yes answers the save prompt shown when the summary asks the window to close.
    Dialogue::repondre(BoutonOui);
    Notification::poster(f, Notification::Fermer);
    Traiter();
    QVERIFY(!f);
    QCOMPARE(lire(40, Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
    // Once the window is gone, the summary window is on top again.
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetreSommaire"));
}

void TestCorrectionPointage::suppressionSansGrille() {
    const PERSONNEL per = Employe(40, "Martin");
    ajouter(AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 0));
    DemandeCorrection d;
    d.requete = DemandeCorrection::Suppression;
    // The request carries the punch file's current position instead of a card and date.
    d.position = (**m_d).pointval.position();
    Dialogue::repondre(BoutonOui);
    // executer deletes without opening a grid, with Yes queued for its confirmation; the window
    // count stays at 1.
    QVERIFY(CorrectionPointage::executer(**m_d, d));
    QCOMPARE(ListeFenetres::instance().nombre(), 1);
    const POINTVAL pov = lire(40, Lundi);
    QCOMPARE(pov.TOTAL, qint16(0));
    QCOMPARE(pov.MODIF, quint8(1));
    QCOMPARE(pov.POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    // Only the user punches are cleared: the programme punch 480 stays, the total drops to 0 and
    // the record is marked modified.
    QCOMPARE(pov.POINTAGE_PROGRAMME[0], qint16(480));
}

QTEST_MAIN(TestCorrectionPointage)
#include "tst_correctionpointage_ui.moc"
