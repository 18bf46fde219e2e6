#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of every window in both languages, at 1366x768 (1x), 1600x1000 (1.5x) and
# 3840x2160 (2x), with Liberation Sans and with DejaVu Sans as the only sans font.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (needs xvfb-run; TROVIK_SCREENS_DARK=1: on a
# dark palette; SETUPS="1366x768:1" for one screen)
set -eu
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
tool=$(realpath "$build/tests/trovik_screens")
dejavu=$(mktemp)
trap 'rm -f "$dejavu"' EXIT
cat >"$dejavu" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/liberation*</glob></rejectfont></selectfont>
</fontconfig>
CONF
for setup in ${SETUPS:-1366x768:1 1600x1000:1.5 3840x2160:2}; do
    size=${setup%%:*}
    scale=${setup##*:}
    for fonts in liberation dejavu; do
        if [ "$fonts" = dejavu ]; then conf=$dejavu; else conf=/etc/fonts/fonts.conf; fi
        FONTCONFIG_FILE=$conf QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb \
            xvfb-run -a -s "-screen 0 ${size}x24" "$tool" "$out/$size-$fonts"
    done
done
