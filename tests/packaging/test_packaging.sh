#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files a desktop installation holds: the menu entry and the AppStream metainfo validate,
# the manual pages name their programs, and the bash completion offers what trovik-cli takes.
# Usage: test_packaging.sh SOURCE_DIR BUILD_DIR TROVIK_CLI TROVIK
set -euo pipefail
source_dir=$1 build_dir=$2 cli=$3 trovik=$4
failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

check "desktop entry" desktop-file-validate "$source_dir/packaging/io.github.trovik.Trovik.desktop"
check "metainfo" appstreamcli validate --no-net "$build_dir/packaging/io.github.trovik.Trovik.metainfo.xml" >/dev/null
# The sections a reader looks for, made from --help and the examples file.
has_sections() {
    local page=$1 sections
    shift
    sections=$(zcat "$page" | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p')
    for section in "$@"; do
        grep -qx "$section" <<<"$sections" || { echo "$page has no $section" >&2; return 1; }
    done
}
for program in trovik trovik-cli; do
    page=$build_dir/packaging/man/$program.1.gz
    check "manual page $program" bash -c "zcat '$page' | grep -q '^\.TH ${program^^} \"1\"'"
    check "sections of $program(1)" has_sections "$page" NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" \
        ENVIRONMENT EXAMPLES "SEE ALSO"
done
check "COMMANDS of trovik-cli(1)" has_sections "$build_dir/packaging/man/trovik-cli.1.gz" COMMANDS
# One item a command, and the environment variables the tool reads.
cli_page() { zcat "$build_dir/packaging/man/trovik-cli.1.gz"; }
every_command() {
    local items commands
    items=$(cli_page | sed -n '/^\.SH COMMANDS/,/^\.SH "EXIT/p' | grep -c '^\.TP')
    commands=$("$cli" --lang en --help | sed -n '/^Commands:/,/^$/p' | grep -c '^  ')
    [ "$items" -eq "$commands" ] || { echo "COMMANDS has $items items for $commands commands" >&2; return 1; }
}
check "every command in COMMANDS" every_command
for env in TROVIK_PASSWORD TZ; do
    check "$env in trovik-cli(1)" bash -c "zcat '$build_dir/packaging/man/trovik-cli.1.gz' |
        sed -n '/^\.SH ENVIRONMENT/,/^\.SH/p' | grep -q '^$env\$'"
done

# The lines a reader of the pages looks for, whole: no word split by a wrap, no Markdown left in,
# no file the package does not install, DESCRIPTION more than NAME again, FILES and ENVIRONMENT
# complete.
page() { zcat "$build_dir/packaging/man/$1.1.gz"; }
section() { page "$1" | sed -n "/^\.SH \"\{0,1\}$2\"\{0,1\}\$/,/^\.SH/p"; }
holds() { page "$1" | grep -qF -- "$2"; }
lacks() { ! page "$1" | grep -q -- "$2"; }
section_holds() { section "$1" "$2" | grep -q -- "$3"; }
section_lacks_line() { ! section "$1" "$2" | grep -qix -- "$3"; }
for text in 'postgresql://user@host:port/database' '~/.local/share/Trovik/history.sqlite' 'Windows\-1251' 'CR LF'; do
    check "trovik-cli(1) holds '$text' whole" holds trovik-cli "$text"
done
for program in trovik trovik-cli; do
    check "no backticks in $program(1)" lacks "$program" '`'
    check "no docs/ in $program(1)" lacks "$program" 'docs/'
done
check "DESCRIPTION of trovik-cli(1) is not its NAME" section_lacks_line trovik-cli DESCRIPTION \
    "The Norvel tracker configurator's device work from a terminal\..*"
check "DESCRIPTION of trovik(1) is not its NAME" section_lacks_line trovik DESCRIPTION \
    'Configurator for the Norvel GSM/GNSS tracker\.'
for file in Trovik.conf history.sqlite 'norvel\\-tracker.rules'; do
    check "FILES of trovik-cli(1) names $file" section_holds trovik-cli FILES "^\.I .*$file\$"
done
# Each variable an item with its text beside it (help2man makes an untagged paragraph of a
# name whose text is not indented to column 21).
section_lacks() { ! section "$1" "$2" | grep -q -- "$3"; }
for program in trovik trovik-cli; do
    for variable in LANG LC_MESSAGES LANGUAGE XDG_CONFIG_HOME XDG_DATA_HOME; do
        check "ENVIRONMENT of $program(1) names $variable" section_holds "$program" ENVIRONMENT "\<$variable\>"
    done
    check "ENVIRONMENT of $program(1) tags every variable" section_lacks "$program" ENVIRONMENT '^\.IP'
done
check "EXIT STATUS of trovik-cli(1) tells of a reader that stops early" section_holds trovik-cli "EXIT STATUS" 'stops early'

# Every example of the manual pages is a valid command line: with --help added it is accepted.
example_runs() {
    local line=$1 words
    read -ra words <<<"$line"
    while [[ ${words[0]} == *=* ]]; do words=("${words[@]:1}"); done
    case ${words[0]} in
    trovik) words[0]=$trovik ;;
    trovik-cli) words[0]=$cli ;;
    *) return 1 ;;
    esac
    env -u DISPLAY -u WAYLAND_DISPLAY "${words[@]}" --help >/dev/null
}
while IFS= read -r line; do
    case $line in '' | '#'*) continue ;; esac
    check "example: $line" example_runs "$line"
done <"$source_dir/packaging/man-examples.txt"

# Command line conventions: -v for both; help without a display; a wrong option is a usage error.
check "trovik-cli -v" bash -c "'$cli' -v | grep -q '^trovik-cli [0-9]'"
check "trovik -v" bash -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '$trovik' -v | grep -q '^Trovik [0-9]'"
bogus() {
    local output code=0
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 20 "$trovik" --bogus 2>&1) || code=$?
    [ "$code" -eq 2 ] && grep -q "Unknown option 'bogus'" <<<"$output" && grep -q "^Usage: trovik" <<<"$output"
}
check "trovik --bogus without a display" bogus
check "--help in one style" bash -c "! { '$cli' --help; env -u DISPLAY QT_QPA_PLATFORM= '$trovik' --help; } | grep -q '^  -.*  Shows '"

# A stand-in that answers `settings keys` and passes everything else to the real program.
stub=$(mktemp)
trap 'rm -f "$stub"' EXIT
cat >"$stub" <<STUB
#!/bin/sh
if [ "\$1 \$2" = "settings keys" ]; then
    printf '%s\n' "server1.port   number  System / Port: 1..65535" "server1.host   text    System / Host"
    exit 0
fi
exec "$cli" "\$@"
STUB
chmod +x "$stub"

# shellcheck source=/dev/null
source "$source_dir/packaging/trovik-cli.bash-completion"
completes() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _trovik_cli 2>/dev/null || true
    if [ "${COMPREPLY[*]}" != "$expected" ]; then
        echo "FAIL: completing '${*:2}': got '${COMPREPLY[*]}', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
}
completes "settings" "$cli" se
completes "read write show keys get set diff" "$cli" settings ""
completes "ru en" "$cli" --lang ""
completes "gpx geojson" "$cli" archive --format g
completes "--format=gpx --format=geojson" "$cli" archive --format=g # one word, as without "=" in COMP_WORDBREAKS
completes "gpx geojson" "$cli" archive --format = g                # as bash splits it
# One --format serves archive and report: each command is offered its own values.
completes "csv gpx kml geojson json" "$cli" archive --format =
completes "pdf html" "$cli" report --format =
completes "--format=html" "$cli" report --format=h
completes "status" "$cli" --lang = en st
completes "status" "$cli" --lang en --wait 3 st
completes "--simulate" "$cli" --simul
completes "server1.port= server1.host=" "$stub" settings set unit.tcfg ser
completes "server1.port" "$stub" settings get unit.tcfg server1.p
completes "server1.host server1.port server1.in_use" "$cli" settings get unit.tcfg server1 # keys from the real `settings keys`
completes "" "$stub" settings get unit.tcfg nosuchkey

exit $((failures > 0))
