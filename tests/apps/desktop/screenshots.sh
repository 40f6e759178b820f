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

# shot NAME ARGS...: writes OUT/NAME.png with `patrol --screenshot`, in the background (all run at once).
shot() {
  name=$1
  shift
  rm -f "$OUT/$name.png" "$OUT/$name.failed"
  ( "$PATROL" --screenshot "$OUT/$name.png" "$@" >"$OUT/$name.log" 2>&1 || echo "$*" >"$OUT/$name.failed" ) &
}
# Waits for the screenshots and reports those that were not taken.
taken() {
  wait
  for f in "$OUT"/*.failed; do
    [ -e "$f" ] || continue
    echo "FAIL: no screenshot $(basename "$f" .failed) ($(cat "$f"))"
    cat "${f%.failed}.log"
    failed=1
  done
}
check() {
  "$CHECK" "$@" || failed=1
}

shot splash --at 0.5
shot menu --at 6
shot gameplay --at 6.5 --demo
shot freeroam --at 19.5 --scenario "$SRC/freeroam.scn"
shot completion --at 17.5 --scenario "$SRC/completion.scn"
shot night --at 17.5 --scenario "$SRC/night.scn"
shot cutscene --at 25 --scenario "$SRC/cutscene.scn"
shot quit --at 1 --scenario "$SRC/quit.scn"
taken

check varied "$OUT/splash.png"
check varied "$OUT/menu.png" 40
check varied "$OUT/freeroam.png" 40
check varied "$OUT/completion.png" 40
check varied "$OUT/night.png" 40
check varied "$OUT/cutscene.png" 40
# The letterbox bars are solid: nothing of the world or the driving screen shows in them (the exit, the caption and
# the skip controls left out).
check black "$OUT/cutscene.png" 130 2 1140 66
check black "$OUT/cutscene.png" 0 652 36 66
check black "$OUT/cutscene.png" 764 652 236 66
# The title caption's letters stand in the bottom bar (40..760 of the layout), not over the picture.
check glows "$OUT/cutscene.png" 40 652 720 66 300 150
# Behind the quit question lies the menus' dark backdrop, not the empty world's bright sky and ground.
check darker "$OUT/quit.png" "$OUT/freeroam.png" 40
# The night mission's sky, fog and unlit scene are darker than free roam by day.
check darker "$OUT/night.png" "$OUT/freeroam.png" 30
# At night the lit windows, shop signs and the lamps' pools stand out of the dark town (the 3D view clear of the
# controls and the map).
check glows "$OUT/night.png" 120 80 860 480 3000
# The menu's widgets stand where the splash shows its loading panel.
check differs "$OUT/menu.png" "$OUT/splash.png" 160 80 960 360
# The loading panel covers the middle of the screen in the splash and not in the gameplay scene.
check differs "$OUT/splash.png" "$OUT/gameplay.png" 320 180 640 360
# The completion panel's area (340,120 600x480 of the 1280x720 layout) shows something else than free roam.
check differs "$OUT/completion.png" "$OUT/freeroam.png" 340 120 600 480 20
# The intro's letterbox bar is not in free roam.
check differs "$OUT/cutscene.png" "$OUT/freeroam.png" 0 0 1280 72 40

[ $failed -eq 0 ] && echo "screenshots in $OUT"
exit $failed
