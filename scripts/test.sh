#!/usr/bin/env bash
# Sets up what is missing, then builds and runs the whole test suite under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# and builds the console as scripts/run.sh does (Release, build-run/) to check
# that it starts. Any failure or sanitizer report fails the run.
#
# The sanitized tree is built with clang: the suite compiles in half the time
# it takes g++, and the core library and the stand-in are linked shared, with
# line tables for debug information (what a sanitizer report needs), by mold.
# g++ still builds what a user runs: the console in the Release tree of
# scripts/run.sh, which must pass its --smoke check there (app_smoke,
# app_smoke_broken_document).
# The options of the sanitizers are set on the tests themselves
# (cmake/sanitizers.cmake), so "ctest" in build-asan/ runs them as here.
#
# BRIVEL_JOBS sets the parallel build jobs and tests (default: the processors
# this process may use).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="${BRIVEL_JOBS:-$(nproc)}"
export BRIVEL_JOBS="$jobs"

"$here/scripts/setup.sh"

echo "== build-asan: configure and build"
"$here/scripts/build.sh" "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DBRIVEL_SANITIZE=ON -DBRIVEL_SHARED_LIBS=ON -DBRIVEL_LINKER=mold
echo "== build-asan: tests"
# Each test starts its own private D-Bus session and keyring.
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

echo "== build-run: the console as scripts/run.sh builds it"
"$here/scripts/build.sh" "$here/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -- brivel brivel_smoke_fixture
ctest --test-dir "$here/build-run" --output-on-failure -j "$jobs" -R '^app_smoke'
echo "all suites passed"
