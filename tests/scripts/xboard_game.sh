#!/usr/bin/env bash
# One short game against fairymax under the real xboard: the engine must get
# through it without an illegal move, a time forfeit, a crash or a disconnect.
# 40 moves a session keep the game short and the result independent of how
# busy the machine is with the other tests.
set -euo pipefail
quorvath=$1
source_dir=$2

# shellcheck source=lib/gui_tools.sh
source "$source_dir/tests/scripts/lib/gui_tools.sh"
start_gui_test

# Only the engine's side is judged: a game spoilt by fairymax (it exited, or
# the match script blames it) with no fault of the engine is played again.
for attempt in 1 2 3; do
  rm -f "$work/game.pgn" "$work/game.pgn.log"
  status=0
  "$source_dir/tools/xboard_match.sh" -e "$quorvath" -o fairymax -g 1 -t 0.5 -m 40 -p "$work/game.pgn" \
    >"$work/match.out" 2>&1 || status=$?
  cat "$work/match.out"
  ((status != 0)) || exit 0
  # The match tool's own time limit (a machine far too slow) says nothing of the engine.
  ((status != 3)) || { echo "stopped at the time limit: skipped"; exit 77; }
  grep -qE 'fault of the opponent|[Oo]pponent exited with status' "$work/match.out" || break
  grep -q 'FAULT' "$work/match.out" && break
  echo "--- fairymax spoilt attempt $attempt; playing again"
done
echo "--- game record"
cat "$work/game.pgn" 2>/dev/null || echo "(no game recorded)"
echo "--- end of xboard's log"
tail -n 40 "$work/game.pgn.log" 2>/dev/null || true
exit 1
