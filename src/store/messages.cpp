/*
 * Builds the texts of the store's numbered messages to the user. TexteErreurMessage turns an
 * ErreurFichier into the E text that most messages embed. MessageStandard chooses icon, caption,
 * text and buttons by number, filling in the trimmed T1 and T2. TexteArret gives the halt caption
 * for numbers 1 to 5, and MessageCopieRefusee builds the backup-refusal message from the same E
 * text.
 */
#include "store/messages.h"

#include "store/texte1252.h"

QString TexteErreurMessage(const ErreurFichier& erreur) {
    QString e;
    // A system error shows the system text with codeSysteme, not the engine code; for example,
    // texteSysteme "Disque plein  " with codeSysteme 28 gives "Disque plein (28)". Any other error
    // shows its own text, or the engine's text for its code when it has none.
    if (erreur.code == ErreurSysteme)
        e = SansBlancsFinaux(erreur.texteSysteme) + QStringLiteral(" (%1)").arg(erreur.codeSysteme);
    else
        e = SansBlancsFinaux(erreur.texte.isEmpty() ? TexteErreurFichier(erreur.code) : erreur.texte) +
            QStringLiteral(" (%1)").arg(erreur.code);
    // The cut applies to the whole E, so a text longer than 150 characters loses its closing code.
    return e.left(150);
}

QString TexteArret(int numero) {
    // Numbers 4 and 5 share one halt text; any number outside 1 to 5 gives an empty string.
    switch (numero) {
    case 1:
        return QStringLiteral("Fichier invalide!");
    case 2:
        return QStringLiteral("Clé invalide!");
    case 3:
        return QStringLiteral("Erreur reconstruction des clés !");
    case 4:
    case 5:
        return QStringLiteral("Erreur création fichier !");
    default:
        return {};
    }
}

MessageBoite MessageStandard(int numero, const ErreurFichier& erreur, const QString& t1Brut,
                             const QString& t2Brut) {
    const QString e = TexteErreurMessage(erreur);
    const QString t1 = SansBlancsFinaux(t1Brut);
    const QString t2 = SansBlancsFinaux(t2Brut);
    // This is the shared ending of messages 3, 4 and 5; message 1 spells its own ending with a
    // single space.
    const QString terminer = QStringLiteral(".  Cliquez OK pour terminer l'application.");
    const auto ex = Icone::Exclamation;
    // Each case gives the icon, the caption, the text, the buttons offered and the default button.
    // A number not listed gives a default-made MessageBoite.
    switch (numero) {
    case 1:
        return {ex, "Fichier invalide",
                "Erreur: (" + e + ") accès fichier " + t1 + ". Cliquez OK pour terminer l'application.",
                BoutonOK, BoutonOK};
    case 2:
        // Message 2 is the only one that asks a question before halting: Yes, the default, asks
        // for the keys to be rebuilt.
        return {Icone::Question, "Clé invalide", t1 + " : clé invalide.  Voulez-vous reconstruire les clés?",
                BoutonOui | BoutonNon, BoutonOui};
    case 3:
        return {ex, "Erreur reconstruction des clés",
                "Erreur: (" + e + ") lors de la réparation des clés de " + t1 + terminer, BoutonOK, BoutonOK};
    case 4:
        return {ex, "Erreur création fichier", "Erreur: (" + e + ") à la création " + t1 + terminer, BoutonOK,
                BoutonOK};
    case 5:
        return {ex, "Erreur création fichier",
                "Erreur: (" + e + ") ouverture après création fichier:" + t1 + terminer, BoutonOK, BoutonOK};
    case 14:
        return {ex, "Erreur création enregistrement",
                "Une erreur s'est produite pendant la mise à jour. Erreur: " + e + ".", BoutonOK, BoutonOK};
    case 15: {
        // A write refused because the record changed elsewhere, or one carrying no failure code at
        // all, is told as a change made by another station. Any other code shows E, with T1 as the
        // probable cause.
        const bool autreStation = erreur.code == ModifieAilleurs || erreur.code == FichierOk;
        if (autreStation)
            return {ex, "Erreur en modification", "Cet enregistrement a été modifié par une autre station.",
                    BoutonOK, BoutonOK};
        return {ex, "Erreur en mise à jour",
                "Une erreur (" + e +
                    ") s'est produite lors de la mise à jour d'un fichier. Cause probable : " + t1 + ".",
                BoutonOK, BoutonOK};
    }
    case 16:
        // Messages 16 and 18 offer Yes to try again, No and Cancel, with Cancel as the default
        // button.
        return {
            ex, "Erreur en mise à jour",
            "Une erreur s'est produite lors de la mise à jour de cet enregistrement. Voulez-vous essayer de "
            "nouveau?",
            BoutonOui | BoutonNon | BoutonAnnuler, BoutonAnnuler};
    case 17:
        return {ex, "Erreur de suppression",
                "Une erreur (" + e + ") s'est produite lors de la suppression de cet enregistrement " + t1 +
                    ".",
                BoutonOK, BoutonOK};
    case 18:
        return {ex, "Erreur en mise à jour",
                "Une erreur s'est produite pendant la suppression. Voulez-vous essayer de nouveau?",
                BoutonOui | BoutonNon | BoutonAnnuler, BoutonAnnuler};
    case 24:
        return {ex, "Erreur clé dupliquée",
                "L'ajout de cet enregistrement crée un doublon dans la clé :" + t1, BoutonOK, BoutonOK};
    case 30:
        return {ex, "Erreur accès fichier", "Ouverture fichier (" + t1 + ") impossible.  Erreur: " + e + ".",
                BoutonOK, BoutonOK};
    // Only messages 2 and 32 use the question icon; 32 defaults to Cancel, so confirming takes an
    // explicit OK.
    case 32:
        // T1, when given, names the record, so the user sees which one goes.
        return {Icone::Question, "Confirmer suppression",
                "L'enregistrement sélectionné" + (t1.isEmpty() ? QString() : " (" + t1 + ")") +
                    " va être supprimé. Cliquez OK pour confirmer votre intention.",
                BoutonOK | BoutonAnnuler, BoutonAnnuler};
    case 34:
        // T1 appears twice: lowercased inside the sentence and unchanged after it. T2 names the
        // file.
        return {ex, "Erreur transaction",
                "Erreur: (" + e + ") ouverture de transaction " + t1.toLower() + " sur fichier " + t2 + ". " +
                    t1 + " Transaction annulée.",
                BoutonOK, BoutonOK};
    case 35:
        return {ex, "Erreur de lecture",
                "Erreur: (" + e + ") lors de la lecture du fichier " + t1 +
                    ". Retour à la fenêtre précédente.",
                BoutonOK, BoutonOK};
    case 36:
        return {ex, "Erreur ouverture Vue",
                "Erreur: (" + e +
                    ") lors de l'ouverture de la Vue Logique. Les filtres et les sélecteurs sont ignorés.",
                BoutonOK, BoutonOK};
    default:
        return {};
    }
}

MessageBoite MessageCopieRefusee(const ErreurFichier& erreur, const QString& fichier, const QString& copie,
                                 bool copiePrecedente) {
    // The message always says the file is damaged. The second sentence then depends on whether an
    // earlier copy was kept.
    const QString debut =
        "Erreur: (" + TexteErreurMessage(erreur) + ") fichier " + SansBlancsFinaux(fichier) + " endommagé. ";
    const QString suite = copiePrecedente
                              ? "La sauvegarde précédente " + SansBlancsFinaux(copie) + " a été conservée."
                              : "Il n'a pas été sauvegardé : " + SansBlancsFinaux(copie) + " n'existe pas.";
    return {Icone::Exclamation, "Erreur sauvegarde", debut + suite, BoutonOK, BoutonOK};
}
