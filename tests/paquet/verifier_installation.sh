#!/bin/sh
# verifier_installation.sh BUILD VERSION "PROGRAMMES" "OUTILS_PRIVES" "PAGES"
# Installs the build into a temporary tree and checks that every file of the package is where
# Debian wants it: the programs in bin, the test tools out of the PATH in lib/kad, a compressed
# manual page for each command, the copyright and the changelog. The desktop entry must
# validate, the manual pages read without a warning, and kad-outil's page must name every
# command and option its --help lists. Then it runs the installed launcher for a user without
# ~/Kad: the directory is made, the modem types are loaded once, and Kad is started there. The
# Kad program itself is replaced in the temporary tree by a stand-in that notes where and how
# it was started, so the test needs no display.
set -eu
build=$1
version=$2
programmes=$3
outils_prives=$4
pages=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faute() {
    echo "FAUTE: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$tmp/usr" >/dev/null

for programme in $programmes kad-lanceur; do
    [ -x "$tmp/usr/bin/$programme" ] || faute "bin/$programme manque ou n'est pas exécutable"
done
for outil in $outils_prives; do
    [ -x "$tmp/usr/lib/kad/$outil" ] || faute "lib/kad/$outil manque ou n'est pas exécutable"
    [ ! -e "$tmp/usr/bin/$outil" ] || faute "$outil, outil de test, est dans bin"
done
for fichier in share/kad/typmodem.txt share/applications/kad.desktop; do
    [ -s "$tmp/usr/$fichier" ] || faute "$fichier manque"
done
for taille in 16 32 48 64 128 256; do
    [ -s "$tmp/usr/share/icons/hicolor/${taille}x$taille/apps/kad.png" ] || faute "icône $taille manque"
done

# Every command in bin has its page.
for programme in $programmes kad-lanceur; do
    case " $pages " in *" $programme "*) ;; *) faute "$programme n'a pas de page de manuel" ;; esac
done
for page in $pages; do
    fichier=$tmp/usr/share/man/man1/$page.1.gz
    gzip -t "$fichier" 2>/dev/null || faute "man1/$page.1.gz manque ou n'est pas comprimé"
    # The title is the name in capitals, its hyphens written "\-".
    zcat "$fichier" | grep -qi "^\.TH $(echo "$page" | sed 's/-/.-/g') 1 " ||
        faute "man1/$page.1.gz n'est pas la page 1 de $page"
    if command -v man >/dev/null 2>&1; then
        avertissements=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$fichier" 2>&1 >/dev/null)
        [ -z "$avertissements" ] || faute "man1/$page.1.gz : $avertissements"
    fi
done
case " $programmes " in
*" kad-outil "*)
    # Each command and option of the help is in the page (where "\-" stands for "-").
    page=$(zcat "$tmp/usr/share/man/man1/kad-outil.1.gz" | sed 's/\\-/-/g')
    aide=$("$tmp/usr/bin/kad-outil" --help)
    for mot in $(echo "$aide" | grep -o -- '--[a-z][a-z-]*' | sort -u) \
        $(echo "$aide" | sed -n 's/^  \([a-z][a-z]*\)  .*/\1/p'); do
        echo "$page" | grep -q -- "$mot" || faute "la page de kad-outil ne parle pas de $mot"
    done
    ;;
esac

doc=$tmp/usr/share/doc/kad
head -n 1 "$doc/copyright" 2>/dev/null |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    faute "doc/kad/copyright manque ou n'est pas au format lisible par machine"
gzip -t "$doc/changelog.gz" 2>/dev/null || faute "doc/kad/changelog.gz manque ou n'est pas comprimé"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^kad ($version) " ||
    faute "le changelog ne commence pas par la version $version"

entree=$tmp/usr/share/applications/kad.desktop
grep -qx 'Exec=kad-lanceur' "$entree" || faute "l'entrée de bureau ne lance pas kad-lanceur"
grep -qx 'Icon=kad' "$entree" || faute "l'entrée de bureau ne nomme pas l'icône kad"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entree" || faute "desktop-file-validate refuse $entree"
else
    echo "desktop-file-validate absent : entrée de bureau non validée"
fi

cat >"$tmp/usr/bin/kad" <<'FIN'
#!/bin/sh
{ pwd; echo "$*"; } >>"$HOME/lancements"
FIN
chmod +x "$tmp/usr/bin/kad"
export HOME="$tmp/maison"
mkdir -p "$HOME"
"$tmp/usr/bin/kad-lanceur" /ST || faute "premier lancement en échec"
[ -s "$HOME/Kad/Data/TypModem.kdb" ] || faute "les types de modem ne sont pas chargés dans ~/Kad"
empreinte=$(cksum <"$HOME/Kad/Data/TypModem.kdb")
"$tmp/usr/bin/kad-lanceur" || faute "second lancement en échec"
[ "$(cksum <"$HOME/Kad/Data/TypModem.kdb")" = "$empreinte" ] || faute "types de modem rechargés"
attendu=$(printf '%s\n/ST\n%s\n' "$HOME/Kad" "$HOME/Kad")
[ "$(cat "$HOME/lancements")" = "$attendu" ] || faute "Kad lancé ailleurs: $(cat "$HOME/lancements")"
echo "installation complète"
