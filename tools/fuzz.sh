#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for the given number of seconds,
# starting from the seed corpus in fuzz/corpus/. A crash, a sanitizer report
# or an input slower than 5 seconds fails the run; its input is kept under
# the build directory's artifacts-<target>/.
#
#   tools/fuzz.sh [seconds]        (default 60; FUZZ_BUILD=dir to build elsewhere)
set -u
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

includes=()
for d in main board eval moves search interface positions; do includes+=(-I "$root/src/$d"); done
# The move pool is bypassed so that the sanitizer sees every single Move.
common=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fopenmp -pthread -DQUORVATH_POOL_BYPASS=1
        -fsanitize=address,undefined -fno-sanitize-recover=undefined "${includes[@]}")

mkdir -p "$out/obj"
# The engine's sources, without its main, instrumented for coverage.
mapfile -t sources < <(cd "$root" && find src -name '*.cpp' ! -path src/main/quorvath.cpp | sort)
# A changed header rebuilds everything; a changed source only its object.
newestHeader=$(find "$root/src" -name '*.h' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2)
status=0
running=0
objects=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  objects+=("$obj")
  [ "$obj" -nt "$root/$src" ] && [ "$obj" -nt "$newestHeader" ] && continue
  clang++ "${common[@]}" -fsanitize=fuzzer-no-link -c "$root/$src" -o "$obj" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
[ $status -eq 0 ] || { echo "fuzz.sh: the engine's sources do not compile" >&2; exit 1; }

for target in reader commands; do
  clang++ "${common[@]}" -fsanitize=fuzzer "$root/fuzz/fuzz_$target.cpp" "${objects[@]}" \
    -o "$out/fuzz_$target" || { echo "fuzz.sh: fuzz_$target does not build" >&2; exit 1; }
done

run() {
  local target=$1 maxlen=$2
  local dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  local work="$out/corpus-$target" artifacts="$out/artifacts-$target/" log="$out/fuzz_$target.log"
  mkdir -p "$work" "$artifacts"
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  "$out/fuzz_$target" "$work" "$root/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=5 \
    -max_len="$maxlen" -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} executions in ${seconds}s, no findings"
  else
    echo "fuzz_$target: FAILED after ${runs:-?} executions (status $rc); log $log, inputs in $artifacts"
    grep -E 'ERROR|SUMMARY|runtime error|timeout' "$log" | head -5
    status=1
  fi
}

run reader 4096
# Every word costs the input thread 10 ms, so command inputs stay short.
run commands 256
exit $status
