#!/usr/bin/env bash
# Every thinking line the engine prints is a legal sequence from the position
# searched, and none runs on past a mate, as an outside move checker
# (Python's chess library) replays them. Skipped when the library is absent.
set -euo pipefail
quorvath=$1
source_dir=$2

command -v python3 >/dev/null || { echo "python3 not installed: skipped"; exit 77; }
# The library as a package installs it, or a copy beside the source tree.
for dir in "${PYTHON_CHESS_DIR:-}" "$source_dir/../shared/clients/python-chess" /work/shared/clients/python-chess; do
  [[ -n $dir && -d $dir/chess ]] && export PYTHONPATH="$dir${PYTHONPATH:+:$PYTHONPATH}" && break
done
python3 -c 'import chess' 2>/dev/null || { echo "python-chess not found: skipped"; exit 77; }

limit=$((60 * ${QUORVATH_WAIT_SCALE:-1}))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each session: the moves played in force mode before the engine searches at
# a fixed depth. The first two printed illegal lines before (e4d5 after 1.e4
# e5 2.d3 Nf6; e2e4 after the mate Qh4#).
sessions=(
  "e2e4|5"
  "f2f3 e7e5 g2g4|3"
  "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7|6"
  "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6|6"
  "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6|6"
)
failures=0
for session in "${sessions[@]}"; do
  moves=${session%|*}
  depth=${session#*|}
  { printf 'new\nforce\n'; printf '%s\n' $moves; printf 'sd %s\ngo\n' "$depth"; } |
    timeout "$limit" "$quorvath" >"$work/out" || { echo "FAILED: no end of the search after: $moves"; failures=$((failures + 1)); continue; }
  python3 - "$moves" "$work/out" <<'PY' || failures=$((failures + 1))
import re
import sys

import chess

moves, path = sys.argv[1].split(), sys.argv[2]
root = chess.Board()
for m in moves:
    root.push_uci(m)
lines = [l for l in open(path) if re.match(r"\d+ -?\d+ \d+ \d+ ", l)]
bad = 0
for line in lines:
    board = root.copy()
    for word in line.split()[4:]:
        move = chess.Move.from_uci(word)
        if board.is_game_over() or move not in board.legal_moves:
            print("FAILED: %s is not legal at its point in %r (after %s)" % (word, line.strip(), " ".join(moves)))
            bad += 1
            break
        board.push(move)
if not lines:
    print("FAILED: no thinking line after %s" % " ".join(moves))
    sys.exit(1)
print("%s: %d lines checked" % (" ".join(moves) or "start", len(lines)))
sys.exit(1 if bad else 0)
PY
done
exit $((failures > 0))
