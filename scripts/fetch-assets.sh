#!/usr/bin/env bash
# Fetches the pinned npm packages that hold the icons and the interface fonts
# into third_party/ (not committed). Does nothing when they are already there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$here/third_party"
declare -A pins=(
  [lucide-static]=1.62.0
  [@expo-google-fonts/sora]=0.4.2
  [@expo-google-fonts/plus-jakarta-sans]=0.4.2
)
need=0
for pkg in "${!pins[@]}"; do
  v="$(node -p "require('$dest/node_modules/$pkg/package.json').version" 2>/dev/null || true)"
  [ "$v" = "${pins[$pkg]}" ] || need=1
done
if ((need)); then
  mkdir -p "$dest"
  specs=()
  for pkg in "${!pins[@]}"; do specs+=("$pkg@${pins[$pkg]}"); done
  echo "setup: fetching ${specs[*]}"
  (cd "$dest" && [ -f package.json ] || echo '{"name":"brivel-assets","private":true}' > "$dest/package.json"
   cd "$dest" && npm install --no-audit --no-fund --ignore-scripts --silent --save-exact "${specs[@]}")
fi
