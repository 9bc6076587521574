#!/usr/bin/env bash
# tools/match.py end to end at fixed depth, so no clock matters: the engine
# over UCI against itself over xboard (which lacks setboard), then against
# two broken engines whose games it must win, whatever they do.
set -euo pipefail
quorvath=$1
source_dir=$2
library="$source_dir/../shared/clients/python-chess"
command -v python3 >/dev/null || { echo "python3 not installed: skipped"; exit 77; }
[[ -d $library/chess ]] || { echo "python-chess not found at $library: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

match() {
  timeout 300 python3 "$source_dir/tools/match.py" --python-chess "$library" --depth 2 --games 2 \
    --pgn "$tmp/games.pgn" --engine "name=uci,cmd=$quorvath,proto=uci,opt.OwnBook=false" "$@" > "$tmp/out"
}
expect() {
  grep -qxF -- "$1" "$tmp/out" || { echo "missing: $1"; cat "$tmp/out"; exit 1; }
}

match --engine "name=xb,cmd=$quorvath,proto=xboard" --move-cap 40
expect "Games: 2 of 2"
for kind in "time losses" "illegal moves" "crashes/disconnects" "protocol errors"; do
  grep -qE "^  $kind +0 +0$" "$tmp/out" || { echo "a fault: $kind"; cat "$tmp/out"; exit 1; }
done
[[ $(grep -c '^\[Result "' "$tmp/games.pgn") == 2 ]] || { echo "PGN lacks a game"; exit 1; }
grep -q '^\[White "xb"\]' "$tmp/games.pgn" || { echo "colours not reversed"; exit 1; }

# A UCI engine that handshakes, then dies at its first move or plays one that
# is never legal.
for case in "crash:exit 3:crashes/disconnects" "illegal:echo bestmove e2e5:illegal moves"; do
  IFS=: read -r name action kind <<< "$case"
  cat > "$tmp/$name.sh" <<END
while read -r line; do
  case \$line in
    uci) echo "id name $name"; echo uciok;;
    isready) echo readyok;;
    go*) $action;;
    quit) exit 0;;
  esac
done
END
  match --engine "name=$name,cmd=bash $tmp/$name.sh"
  expect "uci: score 2/2 = 100.0% (+2 -0 =0)"
  grep -qE "^  $kind +0 +2$" "$tmp/out" || { echo "$name: not counted as $kind"; cat "$tmp/out"; exit 1; }
done
echo "match smoke: ok"
