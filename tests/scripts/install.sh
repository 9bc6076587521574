#!/usr/bin/env bash
# The install step of "make install" into a fresh prefix: the engine lands in
# bin/ and plays from there, in another working folder, with its own book from
# share/quorvath/, and the manual page beside it is the one in doc/. Nothing
# else is installed. Only the install
# step runs: a build started from here could relink the engine under the
# tests running beside this one.
set -euo pipefail
quorvath=$1
source_dir=$2
build=$(cd "$(dirname "$quorvath")" && pwd)

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset DESTDIR
if ! log=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "$log"
  exit 1
fi

files=$(cd "$prefix" && find . -type f | sort)
expected=$'./bin/quorvath\n./share/man/man6/quorvath.6\n./share/quorvath/Quorvath.obk'
[ "$files" = "$expected" ] || { echo "installed files:"; echo "$files"; exit 1; }
cmp "$source_dir/doc/quorvath.6" "$prefix/share/man/man6/quorvath.6"
cmp "$build/share/quorvath/Quorvath.obk" "$prefix/share/quorvath/Quorvath.obk"

mkdir "$prefix/play"
answer=$(cd "$prefix/play" && printf 'protover 2\nquit\n' | timeout $((120 * ${QUORVATH_WAIT_SCALE:-1})) "$prefix/bin/quorvath")
grep -Eq '^feature setboard=0 myname="Quorvath [0-9.]+" .* done=1$' <<<"$answer" || {
  echo "no feature line from the installed engine:"; echo "$answer"; exit 1; }

# The first move under the clock comes from the installed book at once: a
# search would print a thinking line before it, as it does with -book none.
# At the end of its input the engine plays its move and ends.
first_move() {
  (cd "$prefix/play" && printf 'new\nwhite\nlevel 0 1 0\ngo\n' |
    timeout $((120 * ${QUORVATH_WAIT_SCALE:-1})) "$prefix/bin/quorvath" "$@") |
    awk 'seen == 2 { print } /^-+$/ { seen++ } /^move / { exit }'
}
from_book=$(first_move)
grep -Eq '^move [a-h][1-8][a-h][1-8]$' <<<"$from_book" && ! grep -q '^[1-9]' <<<"$from_book" || {
  echo "the installed engine did not play from its book:"; echo "$from_book"; exit 1; }
searched=$(first_move -book none)
grep -q '^[1-9]' <<<"$searched" && grep -q '^move ' <<<"$searched" || {
  echo "the installed engine did not search with -book none:"; echo "$searched"; exit 1; }
