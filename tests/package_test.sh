#!/usr/bin/env bash
# Makes the Debian package and checks it: its contents run from an unpacked copy, and where this
# runs as root it is installed with apt-get for real, run from the PATH, looked up with man, and
# removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -f lotfuss_*.deb
make package >/dev/null
deb=$(ls lotfuss_*.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

dpkg-deb -x "$deb" "$unpacked"
test -f "$unpacked/usr/share/man/man1/lotfuss.1.gz"
printf 'j\n-3 3\n' | "$unpacked/usr/bin/lotfuss" | grep -qx 'Es gibt 0 Aufgaben zum Ueben'

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get install -y -qq "./$deb" >/dev/null
    trap 'rm -rf "$unpacked"; apt-get remove -y -qq lotfuss >/dev/null' EXIT
    [ "$(command -v lotfuss)" = /usr/bin/lotfuss ]
    printf 'j\n-3 3\n' | lotfuss | grep -qx 'Es gibt 0 Aufgaben zum Ueben'
    [ "$(man -w lotfuss)" = /usr/share/man/man1/lotfuss.1.gz ]
    MANWIDTH=80 man lotfuss 2>/dev/null | grep -q '^NAME'
    echo "package: installed with apt-get, ran from the PATH, man page found"
else
    echo "package: unpacked and ran (not root: not installed)"
fi
