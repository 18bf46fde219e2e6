#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program for help2man: its --version with the name in lower case, as the command and
# its manual page are named; its --help with the program named without its build path, and
# turned into the manual's sections:
#   "Exit codes:" becomes EXIT STATUS, one code an item;
#   "Commands:" (trovik-cli) becomes COMMANDS, each command's synopsis with its own --help text;
#   EXAMPLES are the lines of the examples file that run this program, with what each does.
#   the description under the usage line is left out: the page's NAME says it, and its own
#   DESCRIPTION (the .h2m file) says more.
# So the manual is made from the same tables as --help and cannot drift from it. The help is the
# English one, whatever the locale of the build.
# Usage: help-for-man.sh PROGRAM EXAMPLES_FILE --help|--version
program=$1
examples=$2
shift 2
name=$(basename "$program")
export LC_ALL=C.UTF-8 LANGUAGE=
if [ "$1" != "--help" ]; then
    "$program" "$@" | awk 'NR == 1 { $1 = tolower($1) } { print }'
    exit
fi

# A command's own help: the text between its usage line and its options (the page's OPTIONS
# lists every option with the commands that take it).
command_help() {
    # shellcheck disable=SC2086 # the command's words
    "$program" $1 --help | awk '
        NR == 1 { next }
        /^(Options|Exit codes):/ || /^Options every command takes/ { exit }
        /^$/ { next }
        { print }' | fold -s -w 64 | sed 's/^/                        /'
}

"$program" --help | awk -v path="$program" -v name="$name" '
    index($0, path) { $0 = substr($0, 1, index($0, path) - 1) name substr($0, index($0, path) + length(path)) }
    NR == 1 { usage = 1; print; next }
    usage && /^Options:/ { usage = 0; print ""; print; next }
    usage { next }
    /^Exit codes:/ { print "*Exit status*"; next }
    /^Commands:/ { commands = 1; print "*Commands*"; next }
    commands && /^$/ { commands = 0 }
    commands { print "@" substr($0, 3); next }
    { print }' | while IFS= read -r line; do
    case $line in
    @*)
        synopsis=${line#@}
        words=$(printf '%s\n' "$synopsis" | awk '{ n = $2 ~ /^[a-z][a-z-]*$/ ? 2 : 1; print (n == 2 ? $1 " " $2 : $1) }')
        printf '  %s\n' "$synopsis"
        command_help "$words"
        ;;
    *) printf '%s\n' "$line" ;;
    esac
done

# Examples: a "# what it does" line, then the command lines it describes.
printf '\nExamples:\n'
awk -v name="$name" '
    /^##/ { next }
    /^# / { said = substr($0, 3); next }
    /^$/ { said = ""; next }
    {
        cmd = $0; sub(/^([A-Z_]+=[^ ]* )+/, "", cmd); split(cmd, w, " ")
        if (w[1] != name) next
        if (said != "") { if (done) print ""; print said; said = "" }
        print "  $ " $0
        done = 1
    }' "$examples"
