#pragma once
#include <memory>

class Donnees;
class ProcedureRapport;
struct ParametresRapport;

// Kind 9: per employee and ISO week, the rounded week total split into normal hours and the two
// overtime bands; the employee's totals over the period, then the edition's.
std::unique_ptr<ProcedureRapport> CreerHeuresSupplementaires(Donnees& d, const ParametresRapport& p);
