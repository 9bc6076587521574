#!/usr/bin/env bash
# Records the profile of an instrumented bench for the optimised build:
#   tools/take_profile.sh instrumented-bench profile-folder
# A profile newer than the bench is kept; otherwise the old counts are
# removed first (they would add up), the search bench runs, and the folder's
# `taken` file marks the new profile, which has the library compiled again.
set -euo pipefail
bench=${1:?instrumented bench} data=${2:?profile folder}
mkdir -p "$data"
if [[ -f $data/taken && $data/taken -nt $bench ]] && compgen -G "$data/*.gcda" >/dev/null; then
  exit 0
fi
rm -f "$data"/*.gcda
echo "Recording the search bench's profile (about half a minute)"
"$bench" search >/dev/null
touch "$data/taken"
