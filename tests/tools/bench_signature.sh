#!/usr/bin/env bash
# The search bench's signature (total nodes and best moves) against the
# committed reference: any change that alters the search by accident fails
# here. A change that alters it on purpose updates the reference (doc/choices.md,
# Build internals).
set -euo pipefail
bench=$1
reference=$2

actual=$("$bench" search | grep '^signature ' || true)
expected=$(cat "$reference")
if [ "$actual" != "$expected" ]; then
  printf 'signature differs from %s\nexpected: %s\nactual:   %s\n' "$reference" "$expected" "$actual"
  exit 1
fi
