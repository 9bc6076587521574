#!/usr/bin/env bash
# A client that no one here wrote: Python's chess library drives the engine
# through its UCI driver, and its xboard driver refuses the engine for the
# reason the README gives. Skipped when the library is not beside the tree.
set -euo pipefail
quorvath=$1
source_dir=$2
source "$source_dir/tests/scripts/lib/python_chess.sh"
PYTHONPATH="$library" exec python3 "$source_dir/tests/scripts/python_chess_client.py" "$quorvath"
