#!/usr/bin/env bash
# "make install" into a fresh prefix: the engine lands in bin/ and plays from
# there, in another working folder, and the manual page beside it is the one
# in doc/. Nothing else is installed.
set -euo pipefail
quorvath=$1
source_dir=$2
build=$(cd "$(dirname "$quorvath")" && pwd)

command -v make >/dev/null || { echo "make not installed: skipped"; exit 77; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# Run from ctest under "make test": the outer make's job server is not ours.
unset MAKEFLAGS MFLAGS MAKELEVEL DESTDIR
if ! make -s -C "$source_dir" install BUILD="$build" PREFIX="$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"; rm -f "$prefix.log"
  exit 1
fi
rm -f "$prefix.log"

files=$(cd "$prefix" && find . -type f | sort)
expected=$'./bin/quorvath\n./share/man/man6/quorvath.6'
[ "$files" = "$expected" ] || { echo "installed files:"; echo "$files"; exit 1; }
cmp "$source_dir/doc/quorvath.6" "$prefix/share/man/man6/quorvath.6"

mkdir "$prefix/play"
answer=$(cd "$prefix/play" && printf 'protover 2\nquit\n' | timeout $((120 * ${QUORVATH_WAIT_SCALE:-1})) "$prefix/bin/quorvath")
grep -Eq '^feature setboard=0 myname="Quorvath [0-9.]+" .* done=1$' <<<"$answer" || {
  echo "no feature line from the installed engine:"; echo "$answer"; exit 1; }
