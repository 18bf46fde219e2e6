#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files a desktop installation holds: the menu entry and the AppStream metainfo validate,
# the manual pages name their programs, and the bash completion offers what trovik-cli takes.
# Usage: test_packaging.sh SOURCE_DIR BUILD_DIR TROVIK_CLI
set -euo pipefail
source_dir=$1 build_dir=$2 cli=$3
failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

check "desktop entry" desktop-file-validate "$source_dir/packaging/trovik.desktop"
check "metainfo" appstreamcli validate --no-net "$build_dir/packaging/io.github.trovik.Trovik.metainfo.xml" >/dev/null
for program in trovik trovik-cli; do
    check "manual page $program" bash -c "zcat '$build_dir/packaging/man/$program.1.gz' | grep -q '^\.TH ${program^^} \"1\"'"
done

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
completes "status" "$cli" --lang en --wait 3 st
completes "--simulate" "$cli" --simul
completes "server1.port= server1.host=" "$stub" settings set unit.tcfg ser
completes "server1.port" "$stub" settings get unit.tcfg server1.p
completes "server1.host server1.port server1.in_use" "$cli" settings get unit.tcfg server1 # keys from the real `settings keys`
completes "" "$stub" settings get unit.tcfg nosuchkey

exit $((failures > 0))
