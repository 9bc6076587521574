#!/usr/bin/env bash
# Runs CTest in a sanitizer build so that any report fails the run: the
# report of a test binary, and that of an engine a test started and whose
# standard error it threw away. The sanitizers write their reports into
# files under the build directory, and any such file is a failure.
#
#   tools/sanitizer_tests.sh asan|tsan build-dir [ctest arguments...]
#
# ASan's runtime writes UndefinedBehaviorSanitizer reports to standard error
# whatever log_path says; those end the process at once with status 1, which
# the tests see as a failed or vanished engine.
set -u
kind=${1:?asan or tsan} build=${2:?build directory}
shift 2
[ -d "$build" ] || { echo "sanitizer_tests.sh: no build directory $build" >&2; exit 2; }
reports=$(cd "$build" && pwd)/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"

case $kind in
  asan)
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
    ;;
  tsan)
    # 66, the default, is kept: an engine that ends with it tells a test why.
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:log_path=$reports/tsan"
    ;;
  *)
    echo "sanitizer_tests.sh: unknown sanitizer $kind" >&2
    exit 2
    ;;
esac

start=$SECONDS
(cd "$build" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@" </dev/null)
status=$?
mapfile -t found < <(find "$reports" -type f | sort)
for f in "${found[@]}"; do
  echo "--- sanitizer report $f"
  cat "$f"
done
if ((${#found[@]})); then
  echo "$kind: ${#found[@]} sanitizer report(s)"
  status=1
fi
echo "$kind: tests $([ $status -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - start)) s"
exit $status
