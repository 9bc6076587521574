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

# xboard and the adapter take time on every move that the engine cannot see;
# the default overhead of 30 ms leaves a few tenths of a second at the 40th
# move, which a busy machine can take away: a GUI user sets it as here.
play_judged_match "$work/games.pgn" 60 -e "$quorvath" --uci --engine-options "Move Overhead=150" \
  -o fairymax -g 2 -t 0.5 -m 40
