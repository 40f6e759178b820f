#!/bin/sh
# Plays the photo tour under a virtual display and checks its pictures: at least 30 stops, none blank, each
# different from the one before, and an index.html that shows them all.
# usage: tour.sh PATROL SHOT_CHECK OUTPUT_DIR
PATROL=$1 CHECK=$2 OUT=$3
if [ -z "$PATROL_UNDER_XVFB" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  exec env PATROL_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
rm -rf "$OUT"
failed=0
"$PATROL" --tour "$OUT" >"$OUT.log" 2>&1 || { echo "FAIL: the tour did not play through"; grep -v '^\[' "$OUT.log"; failed=1; }
grep '^tour:' "$OUT.log"
stops=0
previous=
for picture in "$OUT"/*.png; do
  [ -e "$picture" ] || continue
  stops=$((stops + 1))
  "$CHECK" varied "$picture" 12 >/dev/null || { echo "FAIL: $picture is blank"; failed=1; }
  if [ -n "$previous" ]; then
    "$CHECK" differs "$picture" "$previous" 0 0 1280 720 0.5 >/dev/null ||
      { echo "FAIL: $picture shows the same as $previous"; failed=1; }
  fi
  grep -q "$(basename "$picture")" "$OUT/index.html" 2>/dev/null || { echo "FAIL: index.html lacks $picture"; failed=1; }
  previous=$picture
done
[ "$stops" -ge 30 ] || { echo "FAIL: $stops stops, at least 30 wanted"; failed=1; }
[ $failed -eq 0 ] && echo "tour: $stops stops checked in $OUT"
exit $failed
