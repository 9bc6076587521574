# Sourced by the tests that need Python's chess library beside the tree:
# sets $library, or skips the test (status 77) without it or python3.
library="$source_dir/../shared/clients/python-chess"
[[ -d $library/chess ]] || { echo "python-chess not found at $library: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "python3 not installed: skipped"; exit 77; }
