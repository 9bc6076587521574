#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for the given number of seconds,
# starting from the seed corpus in fuzz/corpus/. A crash, a sanitizer report,
# an input slower than 5 seconds or a target that does not stop in time
# fails the run; its input is kept under the build directory's
# artifacts-<target>/.
set -u

usage() {
  cat <<'USAGE'
Usage: tools/fuzz.sh [SECONDS]
  Runs each libFuzzer target for SECONDS (a whole number, default 60).
  JOBS=n      build with n jobs (default: the machine's cores)
  FUZZ_BUILD  build directory (default build-fuzz)
Exit status: 0 no findings, 1 a finding or a failed build, 2 bad usage.
USAGE
}

case ${1:-} in
  -h | --help) usage; exit 0 ;;
esac
if (($# > 1)) || [[ ! ${1:-60} =~ ^[1-9][0-9]{0,5}$ ]]; then
  usage >&2
  exit 2
fi
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: JOBS must be a positive number: $jobs" >&2; exit 2; }

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

# Optimised a little for speed, with the assertions kept.
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQUORVATH_FUZZ=ON -DQUORVATH_TESTS=OFF >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log"; echo "fuzz.sh: the fuzz build does not configure" >&2; exit 1; }
rm -f "$out.configure.log"
targets=(reader commands book)
cmake --build "$out" -j "$jobs" --target "${targets[@]/#/fuzz_}" ||
  { echo "fuzz.sh: the fuzz targets do not build" >&2; exit 1; }

# A target stops itself at -max_total_time once its current input is done,
# and -timeout ends an input after 5 s; the outer guard stops one that still
# runs well after that.
guard=$((seconds + 60))
status=0
run() {
  local target=$1 maxlen=$2
  local dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  local work="$out/corpus-$target" artifacts="$out/artifacts-$target/" log="$out/fuzz_$target.log"
  mkdir -p "$work" "$artifacts"
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  timeout -k 10 "$guard" "$out/fuzz_$target" "$work" "$root/fuzz/corpus/$target" -max_total_time="$seconds" \
    -timeout=5 -max_len="$maxlen" -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} executions in ${seconds}s, no findings"
  elif [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    echo "fuzz_$target: FAILED, still running ${guard}s after its start (a hang); log $log"
    tail -5 "$log"
    status=1
  else
    echo "fuzz_$target: FAILED after ${runs:-?} executions (status $rc); log $log, inputs in $artifacts"
    grep -E 'ERROR|SUMMARY|runtime error|timeout' "$log" | head -5
    status=1
  fi
}

run reader 4096
# Every word costs the input thread 10 ms, so command inputs stay short.
run commands 256
run book 4096
exit $status
