#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The accessibility tree of `trovik --simulate` as a screen reader reads it (AT-SPI), under a
# private session bus and a virtual screen. The steps are a11ytree.py's ("dump", "press:NAME",
# "wait:SECONDS"); without steps the main window is dumped.
# The system python3 holds pyatspi. The window starts in Russian (the names the steps press are
# the shown texts) with a configuration folder of its own, so neither the locale nor a language
# remembered by an earlier start changes them; TROVIK_A11Y_LANG=en_US.UTF-8 starts it in English.
# Usage: tests/tools/a11ytree.sh [BUILD_DIR] [STEP...]
# (needs xvfb-run, dbus, at-spi2-core, python3-pyatspi: scripts/setup.sh installs them)
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- dump
here=$(dirname "$(realpath "$0")")
app=$(realpath "$build/src/trovik")
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" LANG="${TROVIK_A11Y_LANG:-ru_RU.UTF-8}" LC_ALL=
dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    app=$1 here=$2
    shift 2
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 300 "$app" --simulate --no-hotplug --no-history >/dev/null 2>&1 &
    pid=$!
    sleep 3
    timeout 240 /usr/bin/python3 "$here/a11ytree.py" "$@" || true
    kill $pid 2>/dev/null || true
' sh "$app" "$here" "$@"
