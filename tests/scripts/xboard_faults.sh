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
# Far above the longest match here (two games of 20 s a side), so that only a
# hang reaches it; the build stretches it for slower builds.
limit=$((300 * ${QUORVATH_WAIT_SCALE:-1}))

# Whether the match script blames fairymax, playing the given side, for
# something: a fault or an exit other than 0.
fairymax_failed() {
  local side=$1 out=$2 engine='FAULT' opponent='fault of the opponent|[Oo]pponent exited with status'
  case $side in
    engine) grep -qE "$engine" "$out" ;;
    opponent) grep -qE "$opponent" "$out" ;;
    both) grep -qE "$engine|$opponent" "$out" ;;
    *) return 1 ;;
  esac
}

# expect NAME STATUS PATTERN FAIRYMAX ARGS...: the script exits with STATUS
# and its output matches PATTERN. FAIRYMAX names the side fairymax plays
# (engine, opponent, both or none): a match that fails while fairymax went
# wrong says nothing about the script, so it is played again, up to three
# times.
expect() {
  local name=$1 want=$2 pattern=$3 side=$4 status attempt
  shift 4
  for attempt in 1 2 3; do
    status=0
    rm -f "$work/$name.pgn" "$work/$name.pgn.log"
    "$match" -p "$work/$name.pgn" --timeout "$limit" "$@" >"$work/$name.out" 2>&1 || status=$?
    if [[ $status == "$want" ]] && grep -qE "$pattern" "$work/$name.out"; then
      echo "ok: $name"
      return
    fi
    fairymax_failed "$side" "$work/$name.out" || break
    echo "retry: $name (fairymax went wrong in attempt $attempt)"
    grep -E 'FAULT|fault of|exited with' "$work/$name.out" || true
  done
  echo "FAILED: $name (status $status, wanted $want and /$pattern/)"
  cat "$work/$name.out"
  failures=$((failures + 1))
}

# The stand-in engine plays white against fairymax.
expect illegal 1 'FAULT of the engine playing white: illegal move' opponent -e "$faulty illegal" -o fairymax -g 1 -t 0:03
expect stall 1 'FAULT of the engine playing white: time forfeit' opponent -e "$faulty stall" -o fairymax -g 1 -t 0:03
expect crash 1 'FAULT: the engine exited with status 3' opponent -e "$faulty crash" -o fairymax -g 1 -t 0:03
expect claim 1 'FAULT of the engine playing white: false claim' opponent -e "$faulty claim" -o fairymax -g 1 -t 0:03
# A second move while the opponent is to move: xboard forfeits it as invalid.
expect wrongside 1 'FAULT of the engine playing white: illegal move' opponent -e "$faulty wrongside" -o fairymax -g 1 -t 0:03
# Faults of the opponent are reported but do not fail the match.
expect opponent 0 'fault of the opponent: illegal move' engine -e fairymax -o "$faulty illegal" -g 2 -t 0:03
# A clock that stays safe when the machine is busy with other tests.
expect clean 0 'Games: 2 of 2, score [0-9.]+/2' both -e fairymax -o fairymax -g 2 -t 0:20 --no-ponder
expect usage 2 'bad time control' none -t 1x
exit $((failures > 0))
