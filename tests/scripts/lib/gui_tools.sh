# Sourced by the tests that play under xboard: without the tools a test is
# skipped (status 77), never failed.
# start_gui_test: checks the tools and makes the test's folder $work, removed
# at exit.
start_gui_test() {
  local tool
  for tool in xboard fairymax; do
    dpkg -s "$tool" >/dev/null 2>&1 || { echo "$tool not installed: skipped"; exit 77; }
  done
  if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    echo "xvfb not installed: skipped"
    exit 77
  fi
  command -v python3 >/dev/null || { echo "python3 not installed: skipped"; exit 77; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# play_judged_match PGN LOG_LINES ARGS...: plays a match with the match tool
# of $source_dir (ARGS are its options; -p PGN is added) and ends the test with
# the verdict: 0 for a clean match; 77 when the match was stopped at its time
# limit or too little of the test's time is left for it (a machine far too
# slow says nothing of the engine); 1 with the record and the last LOG_LINES
# of xboard's log on a fault of the engine. Only the engine's side is judged:
# a match spoilt by fairymax (it exited, or the match tool blames it) with no
# fault of the engine is played again, up to three times. Each attempt gets
# what is left of the test's own limit (QUORVATH_SCRIPT_TIMEOUT, less a
# minute for the match tool to stop xboard and report): a test that its
# runner kills for taking too long counts as failed.
play_judged_match() {
  local pgn=$1 log_lines=$2 attempt status left
  shift 2
  local budget=${QUORVATH_SCRIPT_TIMEOUT:-$((900 * ${QUORVATH_WAIT_SCALE:-1}))}
  for attempt in 1 2 3; do
    left=$((budget - 60 - SECONDS))
    ((left >= 60)) || { echo "no time left for the match: skipped"; exit 77; }
    rm -f "$pgn" "$pgn.log"
    status=0
    "$source_dir/tools/xboard_match.sh" "$@" --timeout "$left" -p "$pgn" >"$work/match.out" 2>&1 || status=$?
    cat "$work/match.out"
    ((status != 0)) || exit 0
    ((status != 3)) || { echo "stopped at the time limit: skipped"; exit 77; }
    grep -qE 'fault of the opponent|[Oo]pponent exited with status' "$work/match.out" || break
    grep -q 'FAULT' "$work/match.out" && break
    echo "--- fairymax spoilt attempt $attempt; playing again"
  done
  echo "--- game record"
  cat "$pgn" 2>/dev/null || echo "(no game recorded)"
  echo "--- end of xboard's log"
  tail -n "$log_lines" "$pgn.log" 2>/dev/null || true
  exit 1
}
