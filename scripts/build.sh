#!/usr/bin/env bash
# Configures (when asked) and builds one build tree, one build at a time:
# every script of the project that builds goes through here. Two builds of
# one tree at once (two picture scripts started side by side) write the same
# outputs; a compiler that reads a precompiled header while the other build
# rewrites it fails ("not a PCH file", "PCH allocation failure") or crashes.
# A lock file in the tree makes the second build wait for the first.
#
# Usage: scripts/build.sh DIR [CMAKE-OPTION ...] [-- TARGET ...]
#   With options (-D..., -G ...) the tree is configured with them first; a
#   tree that has never been configured is configured as Debug with Ninja.
#   Without targets everything is built. BRIVEL_JOBS sets the parallel jobs
#   (default: the processors this process may use).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
options=()
while (($#)) && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
targets=("$@")

mkdir -p "$dir"
exec 9>"$dir/.build.lock"
flock 9
if ((${#options[@]})) || [ ! -f "$dir/CMakeCache.txt" ]; then
  ((${#options[@]})) || options=(-G Ninja -DCMAKE_BUILD_TYPE=Debug)
  cmake -S "$here" -B "$dir" "${options[@]}" >/dev/null
fi
args=(--build "$dir" -j "${BRIVEL_JOBS:-$(nproc)}")
((${#targets[@]})) && args+=(--target "${targets[@]}")
cmake "${args[@]}"
