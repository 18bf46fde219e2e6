#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program of the Windows build under Wine, as CTest's emulator (scripts/windows.sh --test)
# or by hand: a 64-bit prefix of the build's own, Qt's DLLs and the compiler's runtime on the path,
# Wine's own messages off.
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEARCH=win64
export WINEPREFIX=${TROVIK_WINEPREFIX:-$root/build-win/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or browser engine to install into a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
windows() { local p=${1//\//\\}; echo "Z:$p"; }
qt=$(sed -n 's/^TROVIK_WIN_QT:PATH=//p' "$root/build-win/CMakeCache.txt" 2>/dev/null || true)
path=()
[ -n "$qt" ] && path+=("$(windows "$qt/bin")")
path+=("$(windows "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")" "$(windows /usr/x86_64-w64-mingw32/lib)")
WINEPATH=$(IFS=';'; echo "${path[*]}")
export WINEPATH
exec wine "$@"
