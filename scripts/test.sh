#!/usr/bin/env bash
# Sets up what is missing, then configures, builds and runs the whole test
# suite twice: once plain, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure or sanitizer report fails the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="${BRIVEL_JOBS:-$(nproc)}"

"$here/scripts/setup.sh"

run_suite() {
  local dir="$1"; shift
  echo "== $dir: configure and build"
  cmake -S "$here" -B "$here/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$here/$dir" -j "$jobs"
  echo "== $dir: tests"
  # Each test starts its own private D-Bus session and keyring.
  ctest --test-dir "$here/$dir" --output-on-failure -j "$jobs"
}

run_suite build

# Sanitizer reports end the test that raised them. Leak stacks are taken in
# full: the frame-pointer stacks of fast unwinding end one or two frames
# inside Qt (built without frame pointers), often in functions without a
# name, so Qt's image cache could then only be told from the console's own
# leaks by suppressing whole Qt libraries, which would hide ours as well.
# tests/lsan.supp names the functions that own Qt's leaks, and
# asan_reports_planted_leak proves a leak of the console's own is reported.
# Sixteen frames reach those functions from every allocation of theirs (at
# most thirteen were seen) and cut the cost of full stacks by a fifth; a
# deeper one would show up as a reported leak, never as a hidden one.
# The sanitizers do not follow glibc's dynamic thread-local blocks
# (intercept_tls_get_addr=0): with this glibc their record of those blocks
# can hold a stale entry (seen: address 0x12448, 32 GiB long), and the leak
# check's tracer crashed on it at exit, most often in tst_backend. The blocks
# are heap memory reached from each thread's own TLS, which is still scanned:
# a leak is not hidden by this, at worst one would be reported falsely.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0:malloc_context_size=16:intercept_tls_get_addr=0:suppressions=$here/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/tests/ubsan.supp"
run_suite build-asan -DBRIVEL_SANITIZE=ON
echo "all suites passed"
