#pragma once
#include <QList>
#include <QString>
#include <memory>

class Donnees;
class ProcedureRapport;
struct ParametresRapport;

// The report kinds, numbered as in the print menu (kind k is row k - 1).
enum class SorteRapport {
    ListePersonnel = 1,
    PointagesUtilisateurPage,
    PointagesUtilisateur,
    PointagesOrigineUtilisateurPage,
    PointagesOrigineUtilisateur,
    TotauxSemaines,
    TotalPeriode,
    EditionControle,
    HeuresSupplementaires,
};
constexpr int NombreSortesRapport = 9;

// The period a kind prints: none, one to five whole weeks, exactly one week, one to 31 days, or
// any period by weeks or by dates.
enum class LimitePeriode { Aucune, CinqSemaines, UneSemaine, TrenteEtUnJours, Libre };
// The limit's code as the reports have always named it: "1/5s", "1s", "1/31j", "1/xj", blank.
QString Texte(LimitePeriode limite);

// The order of the employees in a report: by card ("Tri par numéro"), by surname, by employee
// number.
enum class TriRapport { Carte, Nom, Matricule };
constexpr TriRapport TrisRapport[] = {TriRapport::Carte, TriRapport::Nom, TriRapport::Matricule};
// The caption of the sort's selector in the print menu.
QString Texte(TriRapport tri);
// 0, 1 or 2, in the order of TrisRapport.
constexpr int IndiceTri(TriRapport tri) {
    return static_cast<int>(tri);
}

// A report kind: the description is shown in the print menu and used as the report's title, the
// procedure name names the document, the factory starts a run.
struct DefinitionRapport {
    SorteRapport sorte;
    QString description;
    LimitePeriode limite;
    QString procedure;
    std::unique_ptr<ProcedureRapport> (*creer)(Donnees&, const ParametresRapport&);
};

// The kinds, in the order of the print menu.
const QList<DefinitionRapport>& DefinitionsRapports();
const DefinitionRapport& Definition(SorteRapport sorte);
// The kind numbered `numero` (1 to NombreSortesRapport) in the print menu; false outside.
bool SorteDeNumero(int numero, SorteRapport* sorte);
constexpr int Numero(SorteRapport sorte) {
    return static_cast<int>(sorte);
}
// The description of the kind, as the print menu shows it.
QString Texte(SorteRapport sorte);
