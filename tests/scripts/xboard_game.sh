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

play_judged_match "$work/game.pgn" 40 -e "$quorvath" -o fairymax -g 1 -t 0.5 -m 40
