#!/usr/bin/env bash
# Prints every include that runs up the layers, and every use of Bullet outside the physics, and fails if any.
# The layers, each on the ones named after it:
#   platform
#   ads, dressing           on platform
#   foundation              on ads, dressing
#   frontend, level         on foundation
#   rewards                 on frontend
#   missions                on level
#   scenes                  on every game folder
#   apps                    on everything above
# Tests and benchmarks may include anything. Bullet's headers, and the physics headers that include them, are
# included only inside platform/physics and by the platform's own tests; everyone else uses physics.h.
# Usage: scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A below=(
  [platform]=""
  [ads]="platform"
  [dressing]="platform"
  [foundation]="platform ads dressing"
  [frontend]="platform ads dressing foundation"
  [level]="platform ads dressing foundation"
  [rewards]="platform ads dressing foundation frontend"
  [missions]="platform ads dressing foundation level"
  [scenes]="platform ads dressing foundation frontend level rewards missions"
  [apps]="platform ads dressing foundation frontend level rewards missions scenes"
)
physics_public="platform/physics/physics.h platform/physics/waypoint_route.h"

found=0
report() {
  echo "$1"
  found=1
}

for folder in "${!below[@]}"; do
  [ -d "$folder" ] || continue
  allowed=" $folder ${below[$folder]} "
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
    [[ "$allowed" == *" $target "* ]] || report "$file:$line: $folder includes $target, which is above it: $text"
  done < <(grep -rnE '^\s*#\s*include "[^/"]+/' --include='*.h' --include='*.cpp' "$folder" || true)
done

while IFS=: read -r file line text; do
  case "$file" in platform/physics/* | tests/platform/*) continue ;; esac
  header=$(sed -E 's/.*#include [<"]([^>"]+)[>"].*/\1/' <<<"$text")
  [[ " $physics_public " == *" $header "* ]] && continue
  report "$file:$line: Bullet is used outside platform/physics: $text"
done < <(grep -rnE '^\s*#\s*include ([<"](bt|Bullet|LinearMath)|"platform/physics/)' --include='*.h' --include='*.cpp' \
  platform ads dressing foundation frontend level rewards missions scenes apps tests bench fuzz 2>/dev/null || true)

if [ "$found" -ne 0 ]; then
  echo "check-layers: includes that run up the layers (see the order at the top of scripts/check-layers.sh)"
  exit 1
fi
echo "check-layers: every include runs down the layers"
