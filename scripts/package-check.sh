#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI: builds the Debian package from an existing build folder (default build/), installs it
# with apt-get as a user would, uses what it installed, then removes and purges it and checks
# that nothing of it is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "package check: $*" >&2
    exit 1
}

deb=$(scripts/package.sh "${1:-build}" | tail -n 1)
echo "== installing $deb"
$sudo apt-get install -q -y --no-install-recommends "./$deb"
mapfile -t installed < <(dpkg-query -L trovik)

echo "== using the installed package"
[ "$(command -v trovik-cli)" = /usr/bin/trovik-cli ] || fail "trovik-cli is not /usr/bin/trovik-cli"
trovik-cli --version | grep -qE '^trovik-cli [0-9]+\.[0-9]+\.[0-9]+' || fail "trovik-cli --version"
env -u DISPLAY trovik --version | grep -qE '^Trovik [0-9]+\.[0-9]+\.[0-9]+' || fail "trovik --version"
trovik-cli --simulate --sim-appear-after 0 --lang en status | grep -q '^Firmware: ' ||
    fail "trovik-cli --simulate status"
[ "$(man -w trovik-cli)" = /usr/share/man/man1/trovik-cli.1.gz ] || fail "man -w trovik-cli"
man -w trovik >/dev/null || fail "man -w trovik"
# udev reads /usr/lib/udev/rules.d; menus read /usr/share/applications.
grep -q 'ATTRS{idProduct}=="0333"' /usr/lib/udev/rules.d/70-norvel-tracker.rules || fail "udev rule"
desktop-file-validate /usr/share/applications/trovik.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.trovik.Trovik.metainfo.xml >/dev/null
for icon in scalable/apps/trovik.svg 48x48/apps/trovik.png 256x256/apps/trovik.png; do
    [ -s "/usr/share/icons/hicolor/$icon" ] || fail "icon $icon"
done
# shellcheck disable=SC2016
bash -c 'source /usr/share/bash-completion/completions/trovik-cli
         COMP_WORDS=(trovik-cli --lang en sett); COMP_CWORD=3; _trovik_cli
         [ "${COMPREPLY[*]}" = settings ]' || fail "bash completion"

echo "== removing"
$sudo apt-get remove -q -y trovik
[ ! -e /usr/bin/trovik ] && [ ! -e /usr/bin/trovik-cli ] || fail "the programs are still there"
$sudo apt-get purge -q -y trovik
dpkg-query -W -f='${Status}' trovik 2>/dev/null | grep -q 'install ok' && fail "trovik is still installed"
for path in "${installed[@]}"; do
    # Shared folders (/usr/share/icons ...) stay; every file and folder of our own must go.
    if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ $path == */trovik ]]; }; then
        fail "left behind: $path"
    fi
done
echo "== package check passed"
