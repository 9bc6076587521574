#!/usr/bin/env bash
# Two short games against fairymax with the engine in UCI mode, run by the
# real xboard through Debian's polyglot adapter (-fUCI), colours reversed:
# the engine must get through them without an illegal move, a time
# forfeit, a crash or a disconnect.
set -euo pipefail
quorvath=$1
source_dir=$2

# shellcheck source=lib/gui_tools.sh
source "$source_dir/tests/scripts/lib/gui_tools.sh"
start_gui_test
dpkg -s polyglot >/dev/null 2>&1 || { echo "polyglot not installed: skipped"; exit 77; }

# Only the engine's side is judged: a match spoilt by fairymax (it exited, or
# the match script blames it) with no fault of the engine is played again.
for attempt in 1 2 3; do
  rm -f "$work/games.pgn" "$work/games.pgn.log"
  status=0
  "$source_dir/tools/xboard_match.sh" -e "$quorvath" --uci -o fairymax -g 2 -t 0.5 -m 40 -p "$work/games.pgn" \
    >"$work/match.out" 2>&1 || status=$?
  cat "$work/match.out"
  ((status != 0)) || exit 0
  ((status != 3)) || { echo "stopped at the time limit: skipped"; exit 77; }
  grep -qE 'fault of the opponent|[Oo]pponent exited with status' "$work/match.out" || break
  grep -q 'FAULT' "$work/match.out" && break
  echo "--- fairymax spoilt attempt $attempt; playing again"
done
echo "--- game record"
cat "$work/games.pgn" 2>/dev/null || echo "(no game recorded)"
echo "--- end of xboard's log"
tail -n 60 "$work/games.pgn.log" 2>/dev/null || true
exit 1
