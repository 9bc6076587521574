#!/usr/bin/env bash
# Memcheck over a console session that plays, searches, takes back, edits,
# lists, loads and runs a short test suite: no block may be definitely lost
# and no read or write may be invalid. Searches stay shallow, since the
# engine runs some thirty times slower under valgrind.
set -euo pipefail
quorvath=$1

command -v valgrind >/dev/null || { echo "valgrind not installed: skipped"; exit 77; }
# A sanitizer build brings its own allocator, which valgrind cannot follow.
# (grep reads all of nm's output: with -q, nm could die of SIGPIPE and
# pipefail would hide the match.)
if nm -D "$quorvath" 2>/dev/null | grep -E '__asan_init|__tsan_init' >/dev/null; then
  echo "sanitizer build: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1' >"$work/kiwipete.fen"
cat >"$work/three.epd" <<'EOF'
2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; id "WAC.001";
8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - bm Rxb2; id "WAC.002";
6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8; id "mate";
EOF

cat >"$work/session.txt" <<EOF
new
sd 2
e2e4
force
d2d4
undo
remove
e2e4 e7e5 g1f3 b8c6
go
force
undo
remove
edit
#
Ke1
Qd1
Pe2
c
Ke8
Pd7
.
legal
bd
load $work/kiwipete.fen
legal
bd
new
sd 2
test $work/three.epd
quit
EOF

status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --error-exitcode=99 --log-file="$work/memcheck.log" "$quorvath" <"$work/session.txt" >"$work/out.txt" || status=$?

failed=0
if [[ $status != 0 ]]; then
  echo "FAILED: valgrind or the engine exited with status $status"
  failed=1
fi
if grep -qE 'Invalid (read|write)' "$work/memcheck.log"; then
  echo "FAILED: invalid reads or writes"
  failed=1
fi
# With nothing left at exit valgrind prints no leak summary at all.
if ! grep -qE 'definitely lost: 0 bytes|All heap blocks were freed' "$work/memcheck.log"; then
  echo "FAILED: memory definitely lost"
  failed=1
fi
if ! grep -q '^Number of test positions: 3$' "$work/out.txt"; then
  echo "FAILED: the session did not run to its end"
  failed=1
fi

grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|All heap blocks' "$work/memcheck.log" | sed 's/^==[0-9]*== *//'
if ((failed)); then
  echo "--- memcheck log"
  cat "$work/memcheck.log"
  echo "--- engine output (last lines)"
  tail -n 30 "$work/out.txt"
fi
exit $failed
