#!/usr/bin/env bash
# The session fuzzer (tools/session_fuzz.py) on both front ends for some 60 s
# of sessions with a fixed seed, so that it keeps up with the engine. Skipped
# without python3 or the chess library beside the tree.
set -uo pipefail
quorvath=$1
source_dir=$2
source "$source_dir/tests/scripts/lib/python_chess.sh"
# A slower build waits longer for each answer and plays no more sessions.
FUZZ_TIMEOUT=$((30 * ${QUORVATH_WAIT_SCALE:-1})) PYTHONPATH="$library" \
  exec python3 "$source_dir/tools/session_fuzz.py" "$quorvath" 1000 7 60
