#!/usr/bin/env bash
# Sets up what is missing, builds the console (Release, build-run/) and runs it.
# Without BRIVEL_API_URL it first starts the stand-in platform with its demo
# venue on loopback, points the console at it, and stops it when the console
# exits. With BRIVEL_API_URL set, the console starts alone against that address.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-run"

"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -- brivel brivel-standin

if [ -n "${BRIVEL_API_URL:-}" ]; then
  exec "$build/brivel" "$@"
fi

log="$(mktemp)"
"$build/standin/brivel-standin" --port 0 >"$log" 2>&1 &
standin=$!
stop_standin() {
  kill "$standin" 2>/dev/null || true
  wait "$standin" 2>/dev/null || true
  rm -f "$log"
}
trap stop_standin EXIT

url=""
for _ in $(seq 1 100); do
  url="$(sed -n 's/^standin: listening on \(http[^ ]*\).*/\1/p' "$log" | head -n1)"
  [ -n "$url" ] && break
  kill -0 "$standin" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "run: the stand-in platform did not start:" >&2
  cat "$log" >&2
  exit 1
fi
sleep 0.2   # let the account list follow the address line
echo "run: stand-in platform at $url"
sed -n '/^demo accounts/,$p' "$log"

set +e
# The web console is not part of the demo: its pages are the stand-in's own
# short pages, so that nothing a demo click opens leaves the machine.
BRIVEL_API_URL="$url" BRIVEL_WEB_URL="${BRIVEL_WEB_URL:-${url%/api/v1}}" "$build/brivel" "$@"
code=$?
set -e
exit "$code"
