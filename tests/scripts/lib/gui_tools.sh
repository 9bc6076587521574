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
