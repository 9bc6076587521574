#!/usr/bin/env bash
# The match script must see each kind of fault in what the real xboard
# records, and must pass a clean match. A stand-in engine provides the faults.
set -euo pipefail
source_dir=$2
match="$source_dir/tools/xboard_match.sh"
faulty="$source_dir/tests/scripts/fixtures/fault_engine.sh"

# shellcheck source=lib/gui_tools.sh
source "$source_dir/tests/scripts/lib/gui_tools.sh"
start_gui_test

failures=0

# expect NAME STATUS PATTERN ARGS...: the script exits with STATUS and its
# output matches PATTERN.
expect() {
  local name=$1 want=$2 pattern=$3 status=0
  shift 3
  "$match" -p "$work/$name.pgn" --timeout 120 "$@" >"$work/$name.out" 2>&1 || status=$?
  if [[ $status != "$want" ]] || ! grep -qE "$pattern" "$work/$name.out"; then
    echo "FAILED: $name (status $status, wanted $want and /$pattern/)"
    cat "$work/$name.out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

expect illegal 1 'FAULT of the engine playing white: illegal move' -e "$faulty illegal" -g 1 -t 0:03
expect stall 1 'FAULT of the engine playing white: time forfeit' -e "$faulty stall" -g 1 -t 0:03
expect crash 1 'FAULT: the engine exited with status 3' -e "$faulty crash" -g 1 -t 0:03
expect claim 1 'FAULT of the engine playing white: false claim' -e "$faulty claim" -g 1 -t 0:03
# A second move while the opponent is to move: xboard forfeits it as invalid.
expect wrongside 1 'FAULT of the engine playing white: illegal move' -e "$faulty wrongside" -g 1 -t 0:03
# Faults of the opponent are reported but do not fail the match.
expect opponent 0 'fault of the opponent: illegal move' -e fairymax -o "$faulty illegal" -g 2 -t 0:03
# A clock that stays safe when the machine is busy with other tests.
expect clean 0 'Games: 2 of 2, score [0-9.]+/2' -e fairymax -o fairymax -g 2 -t 0:20 --no-ponder
expect usage 2 'bad time control' -t 1x
exit $((failures > 0))
