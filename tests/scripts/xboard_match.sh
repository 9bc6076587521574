#!/usr/bin/env bash
# The match tool as engine testers run it: two games from the opening suite,
# one position with both colours, two xboards side by side. A clock that
# stays safe on a busy machine; a match stopped at the tool's own time limit
# (a machine far too slow) is skipped, never failed.
set -euo pipefail
quorvath=$1
source_dir=$2

# shellcheck source=lib/gui_tools.sh
source "$source_dir/tests/scripts/lib/gui_tools.sh"
start_gui_test

# A game missing without a fault of the engine (fairymax died before its
# first move, so xboard kept no record) says nothing: it is played again.
for attempt in 1 2 3; do
  rm -f "$work/match.pgn" "$work/match.pgn.log"
  status=0
  "$source_dir/tools/xboard_match.sh" -e "$quorvath" -o fairymax -g 2 -t 0.5 -m 40 --no-ponder \
    --openings "$source_dir/tools/openings/balanced.epd" --concurrency 2 -p "$work/match.pgn" \
    >"$work/out" 2>&1 || status=$?
  cat "$work/out"
  if [[ $status != 1 ]] || grep -q 'FAULT' "$work/out"; then
    break
  fi
  echo "--- a game went missing without a fault of the engine (attempt $attempt); playing again"
done
case $status in
  0) ;;
  3) echo "stopped at the time limit: skipped"; exit 77 ;;
  *)
    echo "--- games"
    cat "$work/match.pgn" 2>/dev/null || echo "(no game recorded)"
    echo "--- end of xboard's logs"
    tail -n 40 "$work/match.pgn.log" 2>/dev/null || true
    exit 1
    ;;
esac

# Both games from the suite's first position, one with each colour.
first=$(awk '!/^#/ { print $1; exit }' "$source_dir/tools/openings/balanced.epd")
fens=$(grep -c "^\[FEN \"$first " "$work/match.pgn" || true)
whites=$(grep -c '^\[White "Quorvath' "$work/match.pgn" || true)
if [[ $fens != 2 || $whites != 1 ]] || ! grep -q '^Elo difference: ' "$work/out"; then
  echo "FAILED: wanted 2 games from $first, the engine white in one, and an Elo line"
  cat "$work/match.pgn"
  exit 1
fi
