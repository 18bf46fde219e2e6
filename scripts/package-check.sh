#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI: builds the Debian package from an existing build folder (default build/), checks it as a
# Debian user reads it (lintian --pedantic, its fields, hardening, a reproducible build: a clone
# in another folder gives the same bytes), installs it with apt-get
# as a user would, uses what it installed, then removes and purges it and checks that nothing of
# it is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "package check: $*" >&2
    exit 1
}

apt=($sudo apt-get -o DPkg::Lock::Timeout=600 -q -y)
# The check ends by purging the package: one the person installed is not taken away unasked.
if dpkg-query -W -f='${Status}' trovik 2>/dev/null | grep -q 'install ok installed' &&
    [ "${TROVIK_PACKAGE_CHECK_REPLACE:-}" != 1 ]; then
    fail "trovik is installed on this machine and the check would remove it; remove it first or set TROVIK_PACKAGE_CHECK_REPLACE=1"
fi
# The package's own build folder, from clean (no tests in it).
rm -rf build-deb
deb=$(scripts/package.sh | tail -n 1)

echo "== the package as Debian tools read it"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Depends) != *qt6-translations-l10n* ]] || fail "qt6-translations-l10n is a hard dependency"
for recommended in qt6-translations-l10n xdg-utils; do
    [[ $(field Recommends) == *"$recommended"* ]] || fail "$recommended is not recommended"
done
[[ $(field Homepage) == https://* ]] || fail "no Homepage field"
field Description | grep -qx ' \.' || fail "the long description has no paragraph separator"
tags=$(lintian --pedantic --display-info "$deb" 2>/dev/null) || true
[ -z "$tags" ] || fail "lintian --pedantic: $tags"

echo "== a clone in another folder gives the same package"
# Another folder, another build, the same commit and SOURCE_DATE_EPOCH: the same bytes.
clones=$(mktemp -d)
trap 'rm -rf "$clones"' EXIT
revision=$(git rev-parse HEAD)
clone="$clones/another/place/trovik-clone"
git clone -q --no-checkout . "$clone"
git -C "$clone" checkout -q "$revision"
(cd "$clone" && scripts/package.sh >/dev/null)
cmp "$deb" "$clone"/build-deb/trovik_*.deb ||
    fail "the package of $revision built in another folder differs (diffoscope tells where)"
rm -rf "$clones"

echo "== installing $deb"
"${apt[@]}" install --no-install-recommends "./$deb"
mapfile -t installed < <(dpkg-query -L trovik)

echo "== using the installed package"
[ "$(command -v trovik-cli)" = /usr/bin/trovik-cli ] || fail "trovik-cli is not /usr/bin/trovik-cli"
trovik-cli --version | grep -qE '^trovik-cli [0-9]+\.[0-9]+\.[0-9]+' || fail "trovik-cli --version"
env -u DISPLAY trovik --version | grep -qE '^Trovik [0-9]+\.[0-9]+\.[0-9]+' || fail "trovik --version"
trovik-cli --simulate --no-history --sim-appear-after 0 --lang en status | grep -q '^Firmware: ' ||
    fail "trovik-cli --simulate status"
[ "$(man -w trovik-cli)" = /usr/share/man/man1/trovik-cli.1.gz ] || fail "man -w trovik-cli"
man -w trovik >/dev/null || fail "man -w trovik"
# udev reads /usr/lib/udev/rules.d; menus read /usr/share/applications.
grep -q 'ATTRS{idProduct}=="0333"' /usr/lib/udev/rules.d/70-norvel-tracker.rules || fail "udev rule"
# The binaries carry the stack protector. (Long outputs go to grep >/dev/null, not grep -q: with
# pipefail, the writer cut off by grep -q's early exit would fail the check.)
for program in /usr/bin/trovik /usr/bin/trovik-cli; do
    nm -D "$program" | grep ' __stack_chk_fail' >/dev/null || fail "$program is built without the stack protector"
done
# A wrong option without a display is a usage error, not an abort.
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM trovik --bogus 2>/dev/null || code=$?
[ "$code" -eq 2 ] || fail "trovik --bogus without a display: exit $code"
trovik-cli -v | grep -q '^trovik-cli ' || fail "trovik-cli -v"

# The manual pages hold the sections a reader looks for.
for program in trovik trovik-cli; do
    sections=$(man -w "$program" | xargs zcat | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p')
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO"; do
        grep -qx "$section" <<<"$sections" || fail "$program(1) has no $section"
    done
done
man -w trovik-cli | xargs zcat | grep '^\.SH COMMANDS' >/dev/null || fail "trovik-cli(1) has no COMMANDS"
for variable in TROVIK_PASSWORD TZ; do
    man -w trovik-cli | xargs zcat | sed -n '/^\.SH ENVIRONMENT/,/^\.SH/p' | grep -x "$variable" >/dev/null ||
        fail "trovik-cli(1) does not name $variable"
done
for variable in LANG LC_MESSAGES XDG_CONFIG_HOME XDG_DATA_HOME; do
    man -w trovik-cli | xargs zcat | sed -n '/^\.SH ENVIRONMENT/,/^\.SH/p' | grep -w "$variable" >/dev/null ||
        fail "trovik-cli(1) does not name $variable"
done
for file in Trovik.conf history.sqlite; do
    man -w trovik-cli | xargs zcat | sed -n '/^\.SH FILES/,/^\.SH/p' | grep "^\.I .*$file\$" >/dev/null ||
        fail "the FILES of trovik-cli(1) do not name $file"
done
# Whole words (not Qt's 80-column wrap), no Markdown, nothing the package does not install.
man -w trovik-cli | xargs zcat | grep -F 'postgresql://user@host:port/database' >/dev/null ||
    fail "trovik-cli(1) splits the database URL"
for program in trovik trovik-cli; do
    ! man -w "$program" | xargs zcat | grep -e '`' -e 'docs/' >/dev/null ||
        fail "$program(1) shows backticks or names docs/"
done
for variable in TZ QT_SCALE_FACTOR; do
    man -w trovik | xargs zcat | sed -n '/^\.SH ENVIRONMENT/,/^\.SH/p' | grep -x "$variable" >/dev/null ||
        fail "trovik(1) does not name $variable"
done
for variable in LANG LC_MESSAGES LANGUAGE XDG_CONFIG_HOME XDG_DATA_HOME; do
    man -w trovik | xargs zcat | sed -n '/^\.SH ENVIRONMENT/,/^\.SH/p' | grep -w "$variable" >/dev/null ||
        fail "trovik(1) does not name $variable"
done

# One application ID: the desktop file, the metainfo's launchable and the window's desktop name.
id=io.github.trovik.Trovik
desktop-file-validate "/usr/share/applications/$id.desktop"
# The window's WM_CLASS is (trovik, Trovik): launchers match its class to the entry.
grep -qx 'StartupWMClass=Trovik' "/usr/share/applications/$id.desktop" || fail "the desktop file has no StartupWMClass"
[ ! -e /usr/share/applications/trovik.desktop ] || fail "the old desktop file is installed"
metainfo=/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null
[ "$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$metainfo")" = "$id.desktop" ] ||
    fail "the metainfo launches another desktop file"
# QStringLiteral keeps the name in UTF-16.
utf16=
for ((i = 0; i < ${#id}; i++)); do
    c=${id:i:1}
    [ "$c" = . ] && c='\.'
    utf16+="$c\\x00"
done
LC_ALL=C grep -qaP "$utf16" /usr/bin/trovik ||
    fail "trovik does not set its desktop file name"
version=$(dpkg-query -W -f='${Version}' trovik)
[ "$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")" = "$version" ] ||
    fail "the metainfo has no release $version"
shots=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$shots" ] || fail "the metainfo has no screenshots"
for url in $shots; do
    [ -s "packaging/screenshots/${url##*/}" ] || fail "screenshot $url is not in packaging/screenshots"
done
for icon in scalable/apps/trovik.svg 48x48/apps/trovik.png 256x256/apps/trovik.png; do
    [ -s "/usr/share/icons/hicolor/$icon" ] || fail "icon $icon"
done
# shellcheck disable=SC2016
bash -c 'source /usr/share/bash-completion/completions/trovik-cli
         COMP_WORDS=(trovik-cli --lang en sett); COMP_CWORD=3; _trovik_cli
         [ "${COMPREPLY[*]}" = settings ] || exit 1
         COMP_WORDS=(trovik-cli archive --format=g); COMP_CWORD=2; _trovik_cli
         [ "${COMPREPLY[*]}" = "--format=gpx --format=geojson" ] || exit 1
         COMP_WORDS=(trovik-cli archive --format = g); COMP_CWORD=4; _trovik_cli
         [ "${COMPREPLY[*]}" = "gpx geojson" ]' || fail "bash completion"

echo "== removing"
"${apt[@]}" remove trovik
[ ! -e /usr/bin/trovik ] && [ ! -e /usr/bin/trovik-cli ] || fail "the programs are still there"
"${apt[@]}" purge trovik
dpkg-query -W -f='${Status}' trovik 2>/dev/null | grep -q 'install ok' && fail "trovik is still installed"
for path in "${installed[@]}"; do
    # Shared folders (/usr/share/icons ...) stay; every file and folder of our own must go.
    if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ $path == */trovik ]]; }; then
        fail "left behind: $path"
    fi
done
echo "== package check passed"
