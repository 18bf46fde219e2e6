#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program for help2man: its --version with the name in lower case, as the command and
# its manual page are named; its --help with the program named without its build path and
# each line of a "Commands:" section split into the command and its arguments (two spaces
# apart), so the manual lists the commands one per item.
# Usage: help-for-man.sh PROGRAM --help|--version
program=$1
shift
if [ "$1" != "--help" ]; then
    "$program" "$@" | awk 'NR == 1 { $1 = tolower($1) } { print }'
    exit
fi
"$program" --help | awk -v path="$program" -v name="$(basename "$program")" '
    index($0, path) { $0 = substr($0, 1, index($0, path) - 1) name substr($0, index($0, path) + length(path)) }
    /^Commands:/ { inside = 1; print; next }
    inside && !/^  [a-z]/ { inside = 0 }
    inside {
        n = $2 ~ /^[a-z][a-z-]*$/ ? 2 : 1
        head = $1; if (n == 2) head = head " " $2
        rest = $0; sub(/^ +/, "", rest)
        rest = substr(rest, length(head) + 2)
        print "  " head (rest == "" ? "" : "  " rest)
        next
    }
    { print }'
