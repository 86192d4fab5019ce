#include "kad-outil/options.h"

#include "punches/dates.h"

namespace {

// "--du=01/03/2026" or "--du 01/03/2026". A value that begins with "--" is an option the user
// meant as such ("--pdf --sans-titre" lacks the file name), never a file named "--sans-titre".
bool Valeur(const QStringList& args, qsizetype& i, const QString& nom, QString* valeur, QString* erreur) {
    const QString a = args.at(i);
    if (a.startsWith(nom + QLatin1Char('=')))
        *valeur = a.mid(nom.size() + 1);
    else if (i + 1 < args.size())
        *valeur = args.at(++i);
    else {
        *erreur = QStringLiteral("l'option %1 attend une valeur").arg(nom);
        return false;
    }
    if (valeur->startsWith(QLatin1String("--"))) {
        *erreur = QStringLiteral("l'option %1 attend une valeur, pas « %2 »").arg(nom, *valeur);
        return false;
    }
    return true;
}

QString NomOption(const QString& a) {
    const qsizetype egal = a.indexOf(QLatin1Char('='));
    return egal < 0 ? a : a.left(egal);
}

bool LireDate(const QString& nom, const QString& texte, qint32* date, QString* erreur) {
    *date = TexteEnDate(texte);
    if (*date == 0)
        *erreur = QStringLiteral("%1 : date incorrecte « %2 » (JJ/MM/AAAA attendu)").arg(nom, texte);
    return *date != 0;
}

} // namespace

bool LireOptions(const QStringList& args, OptionsOutil* o, QString* erreur) {
    *o = OptionsOutil{};
    if (args.isEmpty()) {
        *erreur = QStringLiteral("commande manquante");
        return false;
    }
    const QString commande = args.first();
    if (commande == QLatin1String("--help") || commande == QLatin1String("-h") ||
        commande == QLatin1String("aide")) {
        o->commande = OptionsOutil::Commande::Aide;
        return true;
    }
    if (commande == QLatin1String("collecter"))
        o->commande = OptionsOutil::Commande::Collecter;
    else if (commande == QLatin1String("exporter"))
        o->commande = OptionsOutil::Commande::Exporter;
    else if (commande == QLatin1String("rapport"))
        o->commande = OptionsOutil::Commande::Rapport;
    else {
        *erreur = QStringLiteral("commande inconnue « %1 »").arg(commande);
        return false;
    }

    const bool collecter = o->commande == OptionsOutil::Commande::Collecter;
    const bool exporter = o->commande == OptionsOutil::Commande::Exporter;
    const bool rapport = o->commande == OptionsOutil::Commande::Rapport;
    bool duDonne = false, auDonne = false, parDonne = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString nom = NomOption(a);
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o->commande = OptionsOutil::Commande::Aide;
            return true;
        } else if (collecter && a == QLatin1String("--mettre-a-l-heure")) {
            o->mettreALHeure = true;
        } else if ((exporter || rapport) && a == QLatin1String("--centiemes")) {
            o->centiemes = true;
        } else if ((exporter || rapport) && (nom == QLatin1String("--du") || nom == QLatin1String("--au"))) {
            if (!Valeur(args, i, nom, &v, erreur)) return false;
            const bool du = nom == QLatin1String("--du");
            if (!LireDate(nom, v, du ? &o->du : &o->au, erreur)) return false;
            (du ? duDonne : auDonne) = true;
        } else if (exporter && a == QLatin1String("--corrections")) {
            o->corrections = true;
        } else if (exporter && nom == QLatin1String("--par")) {
            if (!Valeur(args, i, nom, &v, erreur)) return false;
            if (v != QLatin1String("jour") && v != QLatin1String("semaine") &&
                v != QLatin1String("periode")) {
                *erreur = QStringLiteral("--par : « %1 » inconnu (jour, semaine ou periode)").arg(v);
                return false;
            }
            o->par = v;
            parDonne = true;
        } else if (exporter && nom == QLatin1String("--fichier")) {
            if (!Valeur(args, i, nom, &o->fichier, erreur)) return false;
            if (o->fichier.isEmpty()) {
                *erreur = QStringLiteral("--fichier : nom de fichier vide");
                return false;
            }
        } else if (rapport && nom == QLatin1String("--type")) {
            if (!Valeur(args, i, nom, &v, erreur)) return false;
            bool ok = false;
            o->type = v.toInt(&ok);
            if (!ok || o->type < 1 || o->type > 8) {
                *erreur = QStringLiteral("--type : « %1 » incorrect (1 à 8)").arg(v);
                return false;
            }
        } else if (rapport && nom == QLatin1String("--tri")) {
            if (!Valeur(args, i, nom, &v, erreur)) return false;
            if (v != QLatin1String("N") && v != QLatin1String("A") && v != QLatin1String("M")) {
                *erreur = QStringLiteral("--tri : « %1 » inconnu (N, A ou M)").arg(v);
                return false;
            }
            o->tri = v.at(0).toLatin1();
        } else if (rapport && a == QLatin1String("--sans-titre")) {
            o->sansTitre = true;
        } else if (rapport && nom == QLatin1String("--pdf")) {
            if (!Valeur(args, i, nom, &o->pdf, erreur)) return false;
            if (o->pdf.isEmpty()) {
                *erreur = QStringLiteral("--pdf : nom de fichier vide");
                return false;
            }
        } else {
            *erreur = QStringLiteral("option inconnue pour %1 : « %2 »").arg(commande, a);
            return false;
        }
    }

    if (rapport && o->type == 0) {
        *erreur = QStringLiteral("rapport : --type manquant");
        return false;
    }
    if (rapport && o->pdf.isEmpty()) {
        *erreur = QStringLiteral("rapport : --pdf manquant");
        return false;
    }
    if (o->corrections && parDonne) {
        *erreur = QStringLiteral("exporter : --par ne s'applique pas à --corrections");
        return false;
    }
    // The log needs no period: --du and --au, when given, keep the changes made between them.
    const bool periode = (exporter && !o->corrections) || (rapport && o->type != 1);
    if (periode && (!duDonne || !auDonne)) {
        *erreur = QStringLiteral("%1 : --du et --au sont obligatoires").arg(commande);
        return false;
    }
    if ((periode || (duDonne && auDonne)) && o->au < o->du) {
        *erreur = QStringLiteral("%1 : la date --au précède la date --du").arg(commande);
        return false;
    }
    return true;
}

QString TexteAide() {
    return QStringLiteral(
        "Utilisation : kad-outil COMMANDE [OPTIONS]\n"
        "\n"
        "Outil en ligne de commande de Kad, sans fenêtre. Il se lance depuis le répertoire\n"
        "d'installation de Kad (répertoire nommé Kad), comme Kad lui-même, et refuse de travailler\n"
        "tant que Kad ou un autre kad-outil utilise l'installation ; Kad refuse de démarrer tant\n"
        "que kad-outil travaille. Les messages que Kad montrerait dans une boîte (recherche de\n"
        "la pointeuse, fichiers) sont écrits sur la sortie d'erreur ; une question y reçoit la\n"
        "réponse proposée par défaut, écrite elle aussi, et rien n'attend jamais une personne.\n"
        "\n"
        "Commandes :\n"
        "  collecter    Recherche la pointeuse et le modem, transfère les pointages de toutes les\n"
        "               pointeuses utilisées, puis les intègre aux journées, comme l'écran de\n"
        "               transfert à sa fermeture. Une ligne par pointeuse sur la sortie d'erreur ;\n"
        "               le journal (lignes Actions et Erreurs, intégration, pointages non traités)\n"
        "               est ajouté au fichier Collecte.log du répertoire d'installation.\n"
        "               Les pointages rejetés (badge inconnu, période d'inactivité, hors dates\n"
        "               d'embauche) restent dans le fichier des pointages, qui n'est alors pas\n"
        "               archivé : l'opérateur décide dans Kad.\n"
        "      --mettre-a-l-heure   met aussi les pointeuses à l'heure du PC (par défaut leur\n"
        "                           heure est laissée telle quelle)\n"
        "\n"
        "  exporter     Totaux de la ligne utilisateur (3e ligne) pour un logiciel de paie, en CSV :\n"
        "               UTF-8 avec BOM, champs séparés par « ; », une ligne d'en-tête, dates\n"
        "               JJ/MM/AAAA, virgule décimale, lignes terminées par CR LF. Les journées\n"
        "               inactives sont laissées de côté, comme dans les rapports.\n"
        "               Chaque durée occupe trois colonnes : minutes exactes (2182), heures\n"
        "               décimales arrondies au centième (36,37) et heures:minutes (36:22) ;\n"
        "               les totaux de plusieurs jours sont calculés sur les minutes.\n"
        "      --du JJ/MM/AAAA      premier jour (obligatoire)\n"
        "      --au JJ/MM/AAAA      dernier jour (obligatoire)\n"
        "      --par jour           une ligne par journée (par défaut)\n"
        "      --par semaine        une ligne par employé et semaine ISO, avec le total normal et\n"
        "                           le total arrondi selon l'arrondi de semaine de l'employé\n"
        "                           (les totaux du rapport 6)\n"
        "      --par periode        une ligne par employé, total de la période (rapport 7)\n"
        "      --centiemes          sans effet : les heures décimales sont toujours en centièmes\n"
        "                           d'heure, arrondis au plus près ; accepté pour les commandes\n"
        "                           existantes\n"
        "      --fichier F          écrit dans le fichier F (remplacé en entier ou pas du tout,\n"
        "                           jamais à moitié écrit ; un lien est suivi, mais jamais vers un\n"
        "                           fichier que Kad tient : Data, SaveAuto, SaveManu,\n"
        "                           Collecte.log) ; par défaut sur la sortie standard\n"
        "      --corrections        le journal des corrections à la place des totaux : une ligne\n"
        "                           par changement de la ligne utilisateur (quand, qui, badge,\n"
        "                           jour, ligne et total avant et après) ; --du et --au sont alors\n"
        "                           facultatifs et retiennent les changements faits entre ces dates\n"
        "\n"
        "  rapport      Un rapport du menu d'impression, écrit en PDF.\n"
        "      --type 1..8          1 Liste du personnel, 2 et 3 Pointages Utilisateur (1 à 5\n"
        "                           semaines), 4 et 5 Pointages Origine et Utilisateur,\n"
        "                           6 Totaux semaines, 7 Total de la période, 8 Edition de contrôle\n"
        "                           (1 semaine)\n"
        "      --du JJ/MM/AAAA --au JJ/MM/AAAA\n"
        "                           la période (sauf pour le type 1), ramenée aux limites du\n"
        "                           rapport comme dans le menu d'impression ; la période retenue\n"
        "                           est écrite sur la sortie d'erreur\n"
        "      --tri N|A|M          ordre : numéro de badge (par défaut), nom, matricule\n"
        "      --centiemes          heures et centièmes ; par défaut heures et minutes\n"
        "      --sans-titre         titre laissé en blanc (comme /ST pour Kad)\n"
        "      --pdf FICHIER        le fichier PDF à écrire (obligatoire), remplacé en entier ou\n"
        "                           pas du tout, jamais un fichier que Kad tient\n"
        "\n"
        "  --help       Cette aide.\n"
        "\n"
        "Codes de sortie :\n"
        "  0  tout est fait\n"
        "  1  commande ou options incorrectes, fichier de sortie refusé\n"
        "  2  installation refusée (répertoire qui ne s'appelle pas Kad, répertoire inaccessible,\n"
        "     installation utilisée par Kad ou par un autre kad-outil)\n"
        "  3  travail incomplet : une pointeuse non traitée, des pointages rejetés gardés pour\n"
        "     Kad, aucune donnée à imprimer\n"
        "  4  erreur de fichier (lecture, écriture, disque plein) ou message d'erreur des\n"
        "     fichiers de Kad ; le fichier de sortie précédent est alors gardé tel quel\n"
        "\n"
        "Exemples :\n"
        "  cd /srv/Orvak/Kad && kad-outil collecter\n"
        "  kad-outil exporter --du 01/03/2026 --au 31/03/2026 --par periode --centiemes --fichier paie.csv\n"
        "  kad-outil exporter --corrections --fichier corrections.csv\n"
        "  kad-outil rapport --type 6 --du 02/03/2026 --au 15/03/2026 --pdf semaines.pdf\n");
}
