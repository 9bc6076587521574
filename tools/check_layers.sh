#!/usr/bin/env bash
# No folder library refers to a symbol that only a folder it may not use
# defines: its calls resolve within itself, downwards, or outside the
# project (the standard and C libraries).
#   [NM=nm] tools/check_layers.sh name:library:used,used ... (every folder, any order)
# Only strong definitions count against a folder: an inline function or a
# template instance is emitted weakly wherever it is used.
set -euo pipefail
(($#)) || { echo "usage: check_layers.sh name:library:used,... ..." >&2; exit 2; }
nm=${NM:-nm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=()
declare -A uses
for arg; do
  IFS=: read -r name library used <<<"$arg"
  [[ -f $library ]] || { echo "check_layers.sh: no library $library" >&2; exit 2; }
  names+=("$name")
  uses[$name]="$name ${used//,/ }"
  # Archive member headers end in a colon; the symbol is the first field.
  "$nm" -g --defined-only --format=posix "$library" | awk '!/:$/ {print $1}' | sort -u >"$tmp/$name.all"
  "$nm" -g --defined-only --format=posix "$library" | awk '!/:$/ && $2 ~ /^[TDBRGS]$/ {print $1}' |
    sort -u >"$tmp/$name.strong"
  "$nm" -u --format=posix "$library" | awk '!/:$/ {print $1}' | sort -u >"$tmp/$name.needed"
done
failed=0
for name in "${names[@]}"; do
  sort -u $(for u in ${uses[$name]}; do echo "$tmp/$u.all"; done) >"$tmp/allowed"
  comm -23 "$tmp/$name.needed" "$tmp/allowed" >"$tmp/open"
  for other in "${names[@]}"; do
    [[ " ${uses[$name]} " == *" $other "* ]] && continue
    upward=$(comm -12 "$tmp/open" "$tmp/$other.strong")
    if [[ -n $upward ]]; then
      failed=1
      echo "$name refers to symbols of $other:"
      c++filt <<<"$upward" | sed 's/^/  /'
    fi
  done
done
((failed == 0)) && echo "layers: ${#names[@]} folder libraries refer only to what they may use"
exit "$failed"
