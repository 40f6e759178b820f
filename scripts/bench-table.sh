#!/usr/bin/env bash
# Runs the benchmark suite and times whole runs of `patrol-sim demo`, then prints one Markdown table of the
# figures that matter, with the machine they were taken on.
# Usage: scripts/bench-table.sh [BUILD_DIR] (default: build). DEMO_RUNS sets how many demo runs are timed (5).
set -euo pipefail

build=${1:-build}
runs=${DEMO_RUNS:-5}
bench="$build/bench/patrol-bench"
sim="$build/patrol-sim"
for tool in "$bench" "$sim" /usr/bin/time; do
  [ -x "$tool" ] || { echo "bench-table: $tool is missing (build first; /usr/bin/time is Debian's \"time\")" >&2; exit 1; }
done

out="$build/bench"
json="$out/results.json"
echo "Running $bench (full report in $out/patrol-bench.txt) ..." >&2
"$bench" --benchmark_out="$json" --benchmark_out_format=json >"$out/patrol-bench.txt" 2>&1

# Wall time per iteration of each benchmark, in nanoseconds: "name ns" lines.
figures=$(awk -F': ' '
  /"name":/      { gsub(/[",]/, "", $2); name = $2 }
  /"run_type":/  { gsub(/[",]/, "", $2); type = $2 }
  /"real_time":/ { gsub(/,/, "", $2); t = $2 }
  /"time_unit":/ { gsub(/[",]/, "", $2)
                   f = ($2 == "ns") ? 1 : ($2 == "us") ? 1e3 : ($2 == "ms") ? 1e6 : 1e9
                   if (type == "iteration") printf "%s %.6f\n", name, t * f }
' "$json")

# Whole runs of the demo: wall time from the shell's clock, peak memory from /usr/bin/time.
walls=()
peak=0
for _ in $(seq "$runs"); do
  start=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$out/demo-time.txt" "$sim" demo >/dev/null 2>&1
  end=$EPOCHREALTIME
  walls+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (b - a) * 1e3 }')")
  kb=$(tail -n 1 "$out/demo-time.txt")
  [ "$kb" -gt "$peak" ] && peak=$kb
done
median=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

# The empty scene's frame of this same run: every frame figure is also given as a multiple of it.
empty=$(awk '$1 == "BM_EmptySceneFrame" { print $2 }' <<<"$figures")
# A gameplay frame above this many empty frames is marked in the table.
gameplay_limit=40

# Prints one row: the measure, then the benchmark's time per iteration (divided by `per` when given). With `kind`
# "frame" the row also gives the figure in empty frames; with "gameplay" it is marked when above the limit.
row() {
  local label=$1 name=$2 per=${3:-1} kind=${4:-}
  local ns
  ns=$(awk -v n="$name" '$1 == n { print $2 }' <<<"$figures")
  if [ -z "$ns" ]; then
    printf '| %s | (no result for %s) | |\n' "$label" "$name"
    return
  fi
  awk -v label="$label" -v ns="$ns" -v per="$per" -v kind="$kind" -v empty="${empty:-0}" \
    -v limit="$gameplay_limit" 'BEGIN {
    v = ns / per
    if (v >= 1e6) s = sprintf("%.2f ms", v / 1e6)
    else if (v >= 1e3) s = sprintf("%.2f us", v / 1e3)
    else if (v >= 1) s = sprintf("%.1f ns", v)
    else s = sprintf("%.2f ps", v * 1e3)
    times = ""
    if (kind != "" && empty > 0) {
      times = sprintf("%.1f x", v / empty)
      if (kind == "gameplay" && v / empty > limit) times = times sprintf(" **over %d empty frames**", limit)
    }
    printf "| %s | %s | %s |\n", label, s, times }'
}

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "Taken on $(nproc) CPUs ($cpu), $(date -u +%Y-%m-%d), load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| Measure | Wall time | In empty frames |"
echo "|---|---|---|"
row "Frame of an empty scene" BM_EmptySceneFrame 1 frame
row "Frame of the menu scene (\"Mainmenu\", settled)" BM_MainmenuFrame 1 frame
row "Frame of \"Gameplay\" while driving, 5 traffic cars, no physics" "BM_GameplayFrameWhileDriving/traffic:5/physics:0" 1 gameplay
row "Frame of \"Gameplay\" while driving, 50 traffic cars, no physics" "BM_GameplayFrameWhileDriving/traffic:50/physics:0" 1 gameplay
row "Frame of \"Gameplay\" while driving, 5 traffic cars, with physics" "BM_GameplayFrameWhileDriving/traffic:5/physics:1" 1 frame
row "Frame of \"Gameplay\" while driving, 50 traffic cars, with physics" "BM_GameplayFrameWhileDriving/traffic:50/physics:1" 1 frame
row "Physics step of \"Gameplay\" with its traffic" BM_PhysicsStepGameplay
row "Physics step, 200 dynamic bodies" "BM_PhysicsStepBodies/200"
row "Physics step of \"Gameplay\" with 50 traffic cars driving" "BM_PhysicsStepTraffic/50"
# One game second of driving among the traffic, as a multiple of real time.
awk -v ns="$(awk '$1 == "BM_DrivingGameSecond" { print $2 }' <<<"$figures")" 'BEGIN {
  if (ns > 0) printf "| Driving among the traffic with physics: game time against real time | %.0f x | |\n", 1e9 / ns }'
row "Frame with 100,000 waiting sequences" "BM_FrameWithWaitingSequences/100000"
row "Per waiting sequence, at 100,000" "BM_FrameWithWaitingSequences/100000" 100000
row "Start of a sequence and its first resume" BM_SequenceStartAndResume
row "Engine load, per actor and frame, at 10,000 actors" "BM_LoadFrame/10000" 10000
row "Store read, int" BM_KeyValueStoreGetInt
row "Store read, text" BM_KeyValueStoreGetString
row "Store write (committed, not synced)" BM_KeyValueStoreSetInt
row "Store durable save (write + synchronous commit)" BM_KeyValueStoreSave
printf '| Mission road: `patrol-sim demo` (mission 2 to its reward), whole process, median of %s | %.1f ms | |\n' \
  "$runs" "$median"
printf '| Peak memory of `patrol-sim demo` (max resident set, largest of %s) | %s MiB | |\n' "$runs" \
  "$(awk -v kb="$peak" 'BEGIN { printf "%.1f", kb / 1024 }')"
# The desktop client driving in free roam among the traffic at 1280x720 under a virtual display (Mesa's software
# renderer there): frame times, the first frame and peak memory as `patrol --stats` prints them.
patrol="$build/apps/desktop/patrol"
if [ -x "$patrol" ] && command -v xvfb-run >/dev/null 2>&1; then
  stats=$(xvfb-run -a -s "-screen 0 1280x720x24" "$patrol" --stats --scenario tests/apps/desktop/freeroam.scn 2>&1 |
    grep -E "frame time|first frame|peak memory" || true)
  awk '
    /frame time median/ { for (i = 1; i <= NF; i++) { if ($i == "median") m = $(i + 1); if ($i == "percentile") p = $(i + 1) } }
    /first frame drawn after/ { for (i = 1; i <= NF; i++) if ($i == "after") f = $(i + 1) }
    /peak memory/ { mem = $3 }
    END {
      if (m == "") { print "| Desktop client in free roam (no figures: it did not run) | | |"; exit }
      printf "| Desktop frame, free roam with traffic, 1280x720, software renderer under Xvfb: median | %s ms | |\n", m
      printf "| Desktop frame, same run: 99th percentile | %s ms | |\n", p
      printf "| Desktop first frame after launch | %s s | |\n", f
      printf "| Desktop peak memory (max resident set) | %s MB | |\n", mem }' <<<"$stats"
fi
