#!/usr/bin/env python3
"""Draws Kad's artwork into resources/ and writes resources/kad.qrc.

Developer tool only: the build uses the committed files and never runs this.
Needs ImageMagick's `convert` (apt-get install imagemagick) and the Liberation fonts
(fonts-liberation2). Run from anywhere:  python3 tools/artwork/dessiner.py

The desktop icon of the Debian package, resources/icones/kad-<size>.png, is the frame's
calendar drawn at each size.

Every summary button kind gets three images of the same size, bt0_ (at rest),
bt1_ (pointer over it) and bt2_ (pressed), drawn over the summary column's colour
so that their rounded corners blend with it.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

RACINE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESSOURCES = os.path.join(RACINE, "resources")
IMAGES = os.path.join(RESSOURCES, "images")
ICONES = os.path.join(RESSOURCES, "icones")

POLICE = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
POLICE_NORMALE = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"

# Colour of the summary column; the programme paints the column with the same value.
FOND_COLONNE = "#1f3147"

LARGEUR_BOUTON = 216
HAUTEUR_BOUTON = 34
RAYON = 7

# Image kind -> caption shown on the button.
LEGENDES = {
    "Ajouter": "Ajouter",
    "Corriger": "Corriger",
    "Imprimer": "Imprimer",
    "Mettre_le_Pc_heure": "Mettre le PC à l'heure",
    "Modifier": "Modifier",
    "Parametres": "Paramètres",
    "Personnel": "Personnel",
    "Quitter": "Quitter",
    "Supprimer": "Supprimer",
    "Transferer": "Transférer",
    "Transfert": "Transfert",
    "Reglage_Ete_Hiver": "Réglage été / hiver",
    "Accepter": "Accepter",
    "Annuler": "Annuler",
    "Pointeuses_Utilisees": "Pointeuses utilisées",
    "Affichage_Pointeuses": "Affichage pointeuses",
    "Divers": "Divers",
    "Par_Nom_et_Prenom": "Par nom et prénom",
    "Par_n_de_Carte": "Par n° de carte",
    "Par_Matricule": "Par matricule",
    "Par_n_Carte_et_Date": "Par n° de carte et date",
    "Par_Date_et_n_Carte": "Par date et n° de carte",
    "Par_Nom_et_Date": "Par nom et date",
    "Par_Date_et_Nom": "Par date et nom",
    "Carte_Suivante": "Carte suivante",
    "Carte_Precedente": "Carte précédente",
    "Nom_Suivant": "Nom suivant",
    "Nom_Precedent": "Nom précédent",
    "Semaine_Suivante": "Semaine suivante",
    "Semaine_Precedente": "Semaine précédente",
    "Sauver": "Sauver",
    "Garder": "Garder",
    "Effacer_Pointages": "Effacer pointages",
    "Utilitaires": "Utilitaires",
    "Impression": "Impression",
    "Config_Imprimante": "Config. imprimante",
}

# State -> (gradient top, gradient bottom, border, border width, text, shadow, text offset)
ETATS_BLEUS = {
    0: ("#5b82ad", "#2c4a6e", "#8fb3dc", 1, "#ffffff", "#0f1c2b", 0),
    1: ("#82acd9", "#3d67a0", "#ffc94d", 2, "#ffffff", "#12263d", 0),
    2: ("#1a3050", "#36608c", "#ffc94d", 2, "#ffd66b", None, 1),
}
ETATS_ROUGES = {
    0: ("#c85a55", "#7e2422", "#e8a09c", 1, "#ffffff", "#3a0c0b", 0),
    1: ("#e47a74", "#9a302d", "#ffc94d", 2, "#ffffff", "#4a100e", 0),
    2: ("#54120f", "#8f2f2b", "#ffc94d", 2, "#ffd66b", None, 1),
}


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def largeur_texte(texte, police, taille):
    sortie = subprocess.run(
        ["convert", "-font", police, "-pointsize", str(taille), "label:" + texte, "-format", "%w", "info:"],
        check=True, capture_output=True, text=True)
    return int(sortie.stdout)


def taille_qui_tient(texte, police, taille, largeur_max):
    # Long captions shrink a little rather than touch the border; the smallest stays legible.
    while taille > 11 and largeur_texte(texte, police, taille) > largeur_max:
        taille -= 1
    return taille


def bouton(chemin, texte, etat, couleurs, largeur=LARGEUR_BOUTON, hauteur=HAUTEUR_BOUTON):
    haut, bas, bord, epaisseur, encre, ombre, decalage = couleurs[etat]
    taille = taille_qui_tient(texte, POLICE, 15, largeur - 18)
    demi = epaisseur / 2.0
    args = [
        "-size", f"{largeur}x{hauteur}", "xc:" + FOND_COLONNE,
        "(", "-size", f"{largeur}x{hauteur}", f"gradient:{haut}-{bas}",
        "(", "-size", f"{largeur}x{hauteur}", "xc:black", "-fill", "white",
        "-draw", f"roundrectangle 0,0 {largeur - 1},{hauteur - 1} {RAYON},{RAYON}", ")",
        "-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
        "-compose", "Over", "-composite",
    ]
    if etat == 2:
        # Pressed: a dark inner edge along the top, as if the button had sunk in.
        args += ["-fill", "none", "-stroke", "#0b1626", "-strokewidth", "2",
                 "-draw", f"line {RAYON},2 {largeur - RAYON},2"]
    else:
        # At rest and pointed: a soft highlight along the top.
        args += ["-fill", "none", "-stroke", "#ffffff40", "-strokewidth", "1",
                 "-draw", f"line {RAYON},2 {largeur - RAYON},2"]
    args += [
        "-fill", "none", "-stroke", bord, "-strokewidth", str(epaisseur),
        "-draw", f"roundrectangle {demi},{demi} {largeur - 1 - demi},{hauteur - 1 - demi} {RAYON},{RAYON}",
        "-stroke", "none", "-font", POLICE, "-pointsize", str(taille), "-gravity", "center",
    ]
    if ombre:
        args += ["-fill", ombre, "-annotate", f"+{decalage + 1}+{decalage + 1}", texte]
    # No dithering: speckles on a smooth gradient look like dirt at this size.
    args += ["-fill", encre, "-annotate", f"+{decalage}+{decalage}", texte, "+dither", "GIF:" + chemin]
    convert(*args)


def logo_orvak(chemin, etat):
    largeur, hauteur = 200, 56
    encre = {0: "#e8eef5", 1: "#ffc94d", 2: "#e0a823"}[etat]
    decalage = 1 if etat == 2 else 0
    args = ["-size", f"{largeur}x{hauteur}", "xc:" + FOND_COLONNE]
    if etat == 2:
        args += ["-fill", "#172538", "-stroke", "#0b1626", "-strokewidth", "1",
                 "-draw", f"roundrectangle 1,1 {largeur - 2},{hauteur - 2} 6,6"]
    elif etat == 1:
        args += ["-fill", "none", "-stroke", "#ffc94d80", "-strokewidth", "1",
                 "-draw", f"roundrectangle 1,1 {largeur - 2},{hauteur - 2} 6,6"]
    args += [
        "-font", POLICE, "-pointsize", "34", "-kerning", "6", "-gravity", "center",
        "-fill", "#0b1626", "-annotate", f"+{decalage + 2}+{decalage - 4}", "ORVAK",
        "-fill", encre, "-annotate", f"+{decalage}+{decalage - 6}", "ORVAK",
        "-stroke", encre, "-strokewidth", "2",
        "-draw", f"line {40 + decalage},{44 + decalage} {160 + decalage},{44 + decalage}",
        "+dither", "GIF:" + chemin,
    ]
    convert(*args)


def papier_peint(chemin):
    # A quiet tile: pale blue-grey with fine diagonal lines that join across tile edges.
    cote = 96
    args = ["-size", f"{cote}x{cote}", "xc:#dde5ee", "-stroke", "#d2dce8", "-strokewidth", "1"]
    for d in range(-cote, cote, 12):
        args += ["-draw", f"line {d},0 {d + cote},{cote}"]
    args += ["-type", "TrueColor", "BMP3:" + chemin]
    convert(*args)


def sigle(chemin):
    largeur, hauteur = 300, 170
    cx, cy, r = 82, 85, 58
    args = [
        "-size", f"{largeur}x{hauteur}", "xc:#f7f9fc",
        "-fill", "none", "-stroke", "#1f3147", "-strokewidth", "2",
        "-draw", f"rectangle 1,1 {largeur - 2},{hauteur - 2}",
        "-fill", "#ffffff", "-stroke", "#1f3147", "-strokewidth", "7",
        "-draw", f"circle {cx},{cy} {cx + r},{cy}",
        "-stroke", "#2c4a6e", "-strokewidth", "3",
    ]
    for h in range(12):
        a = math.radians(h * 30)
        longueur = 12 if h % 3 == 0 else 6
        x1, y1 = cx + (r - 8) * math.sin(a), cy - (r - 8) * math.cos(a)
        x2, y2 = cx + (r - 8 - longueur) * math.sin(a), cy - (r - 8 - longueur) * math.cos(a)
        args += ["-draw", f"line {x1:.1f},{y1:.1f} {x2:.1f},{y2:.1f}"]
    # Hands at 07:58, the hour of the first punch of the day.
    minutes = math.radians(58 * 6)
    heures = math.radians((7 + 58 / 60) * 30)
    args += [
        "-stroke", "#1f3147", "-strokewidth", "5",
        "-draw", f"line {cx},{cy} {cx + 28 * math.sin(heures):.1f},{cy - 28 * math.cos(heures):.1f}",
        "-stroke", "#e0a823", "-strokewidth", "3",
        "-draw", f"line {cx},{cy} {cx + 42 * math.sin(minutes):.1f},{cy - 42 * math.cos(minutes):.1f}",
        "-fill", "#1f3147", "-stroke", "none", "-draw", f"circle {cx},{cy} {cx + 5},{cy}",
        "-font", POLICE, "-pointsize", "64", "-fill", "#1f3147", "-gravity", "northwest",
        "-annotate", "+162+28", "Kad",
        "-font", POLICE_NORMALE, "-pointsize", "15", "-fill", "#3d5877",
        "-annotate", "+160+112", "Temps de présence",
        "+dither", "GIF:" + chemin,
    ]
    convert(*args)


def icone(chemin, dessin):
    with tempfile.TemporaryDirectory() as tmp:
        grand = os.path.join(tmp, "48.png")
        convert("-size", "48x48", "xc:none", *dessin, "PNG32:" + grand)
        convert(grand, "-define", "icon:auto-resize=48,32,16", "ICO:" + chemin)


# Sizes of the desktop icon (resources/icones/kad-<size>.png), drawn from the 48-pixel calendar.
TAILLES_BUREAU = (16, 32, 48, 64, 128, 256)


def icones_bureau():
    for taille in TAILLES_BUREAU:
        echelle = taille / 48
        convert("-size", f"{taille}x{taille}", "xc:none", "-affine", f"{echelle},0,0,{echelle},0,0",
                *calendrier(), "PNG32:" + os.path.join(ICONES, f"kad-{taille}.png"))


def feu(couleur, reflet):
    return [
        "-fill", "#2b2f36", "-stroke", "#111317", "-strokewidth", "2",
        "-draw", "roundrectangle 6,2 41,45 9,9",
        "-fill", couleur, "-stroke", "#111317", "-strokewidth", "1.5",
        "-draw", "circle 24,24 24,10",
        "-fill", reflet, "-stroke", "none", "-draw", "ellipse 20,18 6,4 0,360",
    ]


def calendrier():
    args = [
        "-fill", "#ffffff", "-stroke", "#4a5563", "-strokewidth", "2",
        "-draw", "roundrectangle 4,7 43,44 4,4",
        "-fill", "#c8322d", "-stroke", "#4a5563", "-strokewidth", "2",
        "-draw", "roundrectangle 4,7 43,17 4,4",
        "-fill", "#4a5563", "-stroke", "none",
        "-draw", "roundrectangle 12,3 15,11 1,1", "-draw", "roundrectangle 32,3 35,11 1,1",
        "-fill", "#7d8896",
    ]
    for ligne in range(3):
        for colonne in range(4):
            x, y = 9 + colonne * 9, 21 + ligne * 8
            args += ["-draw", f"rectangle {x},{y} {x + 5},{y + 4}"]
    args += ["-fill", "#c8322d", "-draw", "rectangle 27,29 32,33"]
    return args


def main():
    if shutil.which("convert") is None:
        sys.exit("ImageMagick's convert is needed: apt-get install imagemagick")
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(ICONES, exist_ok=True)
    images = []

    for sorte, legende in LEGENDES.items():
        for etat in range(3):
            nom = f"bt{etat}_{sorte}.gif"
            bouton(os.path.join(IMAGES, nom), legende, etat, ETATS_BLEUS)
            images.append(nom)
    for etat in range(3):
        nom = f"bt{etat}_Quitter_Orvak_Kad.gif"
        bouton(os.path.join(IMAGES, nom), "Quitter Kad", etat, ETATS_ROUGES)
        images.append(nom)
        nom = f"bt{etat}_ORVAK.gif"
        logo_orvak(os.path.join(IMAGES, nom), etat)
        images.append(nom)

    papier_peint(os.path.join(IMAGES, "kad_2.bmp"))
    images.append("kad_2.bmp")
    sigle(os.path.join(IMAGES, "Sigle.gif"))
    images.append("Sigle.gif")

    icones = {
        "FEU_VERT.ICO": feu("#2fbf4a", "#c9f5d2"),
        "FEU_ROUG.ICO": feu("#e0302a", "#ffd0cc"),
        "Dates.ico": calendrier(),
    }
    for nom, dessin in icones.items():
        icone(os.path.join(ICONES, nom), dessin)
    # The installed package's desktop icon: the frame's calendar, not compiled into Kad.
    icones_bureau()

    with open(os.path.join(RESSOURCES, "kad.qrc"), "w", encoding="utf-8") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<!-- Written by tools/artwork/dessiner.py -->\n<RCC version=\"1.0\">\n")
        qrc.write("  <qresource prefix=\"/images\">\n")
        for nom in sorted(images):
            qrc.write(f"    <file alias=\"{nom}\">images/{nom}</file>\n")
        qrc.write("  </qresource>\n  <qresource prefix=\"/icones\">\n")
        for nom in sorted(icones):
            qrc.write(f"    <file alias=\"{nom}\">icones/{nom}</file>\n")
        qrc.write("  </qresource>\n</RCC>\n")
    print(f"{len(images)} images, {len(icones)} icons written to {RESSOURCES}")


if __name__ == "__main__":
    main()
