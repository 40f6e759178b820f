#!/bin/sh
# Takes screenshots of the running game under a virtual display and checks what they show.
# usage: screenshots.sh PATROL SHOT_CHECK SOURCE_DIR OUTPUT_DIR
PATROL=$1 CHECK=$2 SRC=$3 OUT=$4
if [ -z "$PATROL_UNDER_XVFB" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  exec env PATROL_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
mkdir -p "$OUT"
failed=0

# shot NAME ARGS...: writes OUT/NAME.png with `patrol --screenshot`.
shot() {
  name=$1
  shift
  if ! "$PATROL" --screenshot "$OUT/$name.png" "$@" >"$OUT/$name.log" 2>&1; then
    echo "FAIL: no screenshot $name ($*)"
    cat "$OUT/$name.log"
    failed=1
  fi
}
check() {
  "$CHECK" "$@" || failed=1
}

shot splash --at 0.5
shot menu --at 6
shot gameplay --at 6.5 --demo

check varied "$OUT/splash.png"
# The loading panel covers the middle of the screen in the splash and not in the gameplay scene.
check differs "$OUT/splash.png" "$OUT/gameplay.png" 320 180 640 360

[ $failed -eq 0 ] && echo "screenshots in $OUT"
exit $failed
