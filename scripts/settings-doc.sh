#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes docs/settings.md, the table of setting keys, from the setting table (settingtable.h)
# through trovik-cli, so the page never drifts from the code. A test checks that the page is current.
# Usage: scripts/settings-doc.sh [path/to/trovik-cli]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-"$root/build/src/trovik-cli"}
target="$root/docs/settings.md"
tmp="$target.tmp"
{
    cat <<'TEXT'
# Setting keys

Every control of the settings editor has a stable key. `trovik-cli settings get`, `settings set`,
`settings show --json`, `settings diff` and the units file of `trovik-cli provision` name settings
by these keys. The captions are the English ones of the editor; `trovik-cli settings keys`
gives the same list in the chosen language, for any firmware version (`--firmware M.N`,
`--json`).

Values: a list takes an entry's text in either language (any case) or its index; numbers and times
must lie within the editor's range; a text too long for its field is refused rather than cut
(texts are stored in Windows-1251); ports and PINs are digits; sensor addresses are twelve hexadecimal digits (colons
allowed). Time-of-day settings are an hours and a minutes key. `schedule.hour` is the local hour
in daily mode, as the editor shows it.

The last column says whether the editor of firmware 10.16 lets the setting be changed; `set` and
the provisioning line refuse a key it does not. Settings "never shown" are the editor's hidden
controls; they are listed because `settings keys` lists every control.

This page is generated: `scripts/settings-doc.sh` (after a build) writes it again.

TEXT
    "$cli" --lang en settings keys --markdown
} >"$tmp"
mv "$tmp" "$target"
echo "wrote $target"
