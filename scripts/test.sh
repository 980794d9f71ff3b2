#!/usr/bin/env bash
# Sets up what is missing, then builds and runs the whole test suite under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# and builds the console once more with g++ (build-gcc/) to check that it
# compiles and starts there too. Any failure or sanitizer report fails the run.
#
# The sanitized tree is built with clang, which compiles the suite in half the
# time g++ takes; the core library and the stand-in are linked shared, with
# line tables for debug information (what a sanitizer report needs), by mold.
# Every test runs there, so a second, plain tree of the same tests would
# assert nothing more; what it would add is the compiler the console is built
# with by default (g++, scripts/run.sh). build-gcc/ is the least of that: the
# program alone, plain (no optimisation, no debug information), with its QML
# documents left to be compiled at load (they are C++ of Qt's generator, not
# the console's), checked by --smoke (app_smoke, app_smoke_broken_document).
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

echo "== build-gcc: the console built by g++"
"$here/scripts/build.sh" "$here/build-gcc" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=g++ \
  -DBRIVEL_QML_CACHEGEN=OFF -DBRIVEL_LINKER=mold -- brivel brivel_smoke_fixture
ctest --test-dir "$here/build-gcc" --output-on-failure -j "$jobs" -R '^app_smoke'
echo "all suites passed"
