#!/usr/bin/env bash
# The manual page renders without a warning, carries the engine's version,
# and documents every command the dispatcher knows and every command-line
# option the engine's own help names.
set -euo pipefail
quorvath=$1
source_dir=$2
page=$source_dir/doc/quorvath.6

command -v man >/dev/null || { echo "man not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wide lines and no hyphenation keep every word whole for the checks below.
MANROFFOPT='-rHY=0' MANWIDTH=200 man --warnings=all -l -P cat "$page" >"$work/page" 2>"$work/warnings"
if [ -s "$work/warnings" ]; then echo "warnings:"; cat "$work/warnings"; exit 1; fi
grep -q '^NAME' "$work/page" || { echo "no NAME section"; exit 1; }

version=$(printf 'quit\n' | timeout $((120 * ${QUORVATH_WAIT_SCALE:-1})) "$quorvath" | sed -n 's/^Welcome to Quorvath v\([^ ]*\) .*/\1/p')
grep -q "^\.TH QUORVATH 6 .*\"Quorvath $version\"" "$page" || { echo "the page is not for version $version"; exit 1; }

# The words that head the entries (the line after each .TP) of one section
# of the page's source, without fonts, quotes and escapes.
entry_words() {
  awk -v section="$1" '
    /^\.SH/ { inside = ($2 == section); next }
    inside && /^\.TP/ { tag = 1; next }
    inside && tag { print; tag = 0 }' "$page" |
    sed -e 's/^\.[A-Z]* //' -e 's/\\f[BIRP]/ /g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/"//g' |
    tr ' ,/' '\n\n\n' | sed '/^$/d' | sort -u
}
entry_words COMMANDS >"$work/commands"
entry_words OPTIONS >"$work/options"

missing=0
commands=$(sed -n '/kCommands\[\] = {/,/^};/p' "$source_dir/src/interface/dispatcher.cpp" | grep -o '{"[^"]*"' | cut -c3- | tr -d '"')
[ -n "$commands" ] || { echo "no command table found in the dispatcher"; exit 1; }
while read -r word; do
  grep -qxF -- "$word" "$work/commands" || { echo "command not documented: $word"; missing=1; }
done <<<"$commands"$'\nquit'
options=$(timeout $((120 * ${QUORVATH_WAIT_SCALE:-1})) "$quorvath" --no-such-option | grep -o '\[-[a-z]*' | cut -c2-)
[ -n "$options" ] || { echo "the engine's parameter help names no option"; exit 1; }
while read -r option; do
  grep -qxF -- "$option" "$work/options" || { echo "option not documented: $option"; missing=1; }
done <<<"$options"
exit $missing
