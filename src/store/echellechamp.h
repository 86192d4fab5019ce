#pragma once

#include <QString>
#include <QtGlobal>
#include <type_traits>
#include <variant>

// The scroll bar's thumb of a paged list: Etapes values interpolated between the first and the
// last key of its rows, numerically for a number (card, date) and character by character for a
// text (name, employee number).
class EchelleValeurs {
public:
    static constexpr int Etapes = 100;

    EchelleValeurs() = default;
    EchelleValeurs(double premier, double dernier);
    EchelleValeurs(const QString& premier, const QString& dernier);

    // Step 0 to Etapes - 1 of a value.
    int etape(double valeur) const;
    int etape(const QString& texte) const;
    // The value of a step: a number rounded down, or a text.
    double nombre(int etape) const;
    QString texte(int etape) const;

private:
    int etapeDe(double valeur) const;
    double valeurEtape(int etape) const;
    double valeurTexte(const QString& texte) const;

    QString m_prefixe; // common start of the first and last texts, upper-cased
    double m_debut = 0;
    double m_fin = 0;
};

// The same over the field of a record that leads the rows' key.
template <class R> class EchelleChamp {
public:
    using Champ = std::variant<qint16 R::*, qint32 R::*, QString R::*>;
    static constexpr int Etapes = EchelleValeurs::Etapes;

    EchelleChamp() = default;
    EchelleChamp(Champ champ, const R& premier, const R& dernier)
        : m_champ(champ) {
        std::visit([&](auto c) { m_valeurs = EchelleValeurs(premier.*c, dernier.*c); }, m_champ);
    }

    // Step 0 to Etapes - 1 of a record's key.
    int etape(const R& r) const {
        return std::visit([&](auto c) { return c ? m_valeurs.etape(r.*c) : 0; }, m_champ);
    }
    // A record holding the key value of a step (other fields cleared).
    R valeurs(int etape) const {
        R r;
        std::visit(
            [&](auto c) {
                using T = std::remove_cvref_t<decltype(r.*c)>;
                if (!c) return;
                if constexpr (std::is_same_v<T, QString>)
                    r.*c = m_valeurs.texte(etape);
                else
                    r.*c = T(m_valeurs.nombre(etape));
            },
            m_champ);
        return r;
    }

private:
    Champ m_champ{};
    EchelleValeurs m_valeurs;
};
