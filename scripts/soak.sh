#!/usr/bin/env bash
# Plays the monkey on every core for a given time, seed after seed (physics on for even seeds), and sums up: frames
# played, seeds run and every broken invariant with the command that shows it again.
# usage: scripts/soak.sh BUILD_DIR MINUTES JOBS [FIRST_SEED]
set -u
build=$1 minutes=$2 jobs=$3 first=${4:-1000}
sim="$build/patrol-sim"
frames_per_run=50000
out=$(mktemp -d "${TMPDIR:-/tmp}/patrol-soak-XXXXXX")
deadline=$(($(date +%s) + $(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')))
echo "soak: $jobs workers for $minutes minutes, $frames_per_run frames a run, seeds from $first; runs in $out"

worker() {
  local w=$1 seed=$((first + $1))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    "$sim" monkey --seed "$seed" --frames "$frames_per_run" --keep-going on > "$out/seed-$seed.txt" 2>&1
    echo $? > "$out/seed-$seed.status"
    seed=$((seed + jobs))
  done
}
for w in $(seq 0 $((jobs - 1))); do worker "$w" & done
wait

runs=$(ls "$out"/*.status 2>/dev/null | wc -l)
frames=$(cat "$out"/seed-*.txt | sed -n 's/^monkey: seed [0-9]*\( with physics\)*, \([0-9]*\) frames.*/\2/p' | awk '{ s += $1 } END { print s + 0 }')
physics=$(grep -l "^monkey: seed [0-9]* with physics" "$out"/seed-*.txt 2>/dev/null | wc -l)
seeds=$(ls "$out"/*.status | sed 's/.*seed-\([0-9]*\).status/\1/' | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }')
echo "soak: $runs runs ($physics with physics), seeds $seeds, $frames frames"
broken=0
for status in "$out"/*.status; do
  seed=$(basename "$status" .status | sed 's/seed-//')
  if [ "$(cat "$status")" != 0 ]; then
    broken=$((broken + 1))
    echo "seed $seed:"
    grep -E "^BROKEN|^monkey:" "$out/seed-$seed.txt" | sed 's/^/  /'
    echo "  again: $sim monkey --seed $seed --frames $frames_per_run --keep-going on"
  fi
done
echo "soak: $broken runs with a broken invariant"
[ "$broken" -eq 0 ] && rm -rf "$out"
[ "$broken" -eq 0 ]
