#!/bin/sh
# verifier_installation.sh BUILD PROGRAMME...
# Installs the build into a temporary tree, checks that every file of the package is there and
# that the desktop entry validates, then runs the installed launcher for a user without ~/Kad:
# the directory is made, the modem types are loaded once, and Kad is started there. The Kad
# program itself is replaced in the temporary tree by a stand-in that notes where and how it
# was started, so the test needs no display.
set -eu
build=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faute() {
    echo "FAUTE: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$tmp/usr" >/dev/null

for programme in "$@" kad-lanceur; do
    [ -x "$tmp/usr/bin/$programme" ] || faute "bin/$programme manque ou n'est pas exécutable"
done
for fichier in share/kad/typmodem.txt share/applications/kad.desktop; do
    [ -s "$tmp/usr/$fichier" ] || faute "$fichier manque"
done
for taille in 16 32 48 64 128 256; do
    [ -s "$tmp/usr/share/icons/hicolor/${taille}x$taille/apps/kad.png" ] || faute "icône $taille manque"
done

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
