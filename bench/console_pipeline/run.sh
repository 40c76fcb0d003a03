#!/usr/bin/env bash
# Console pipeline against Node doing the same parses (target: 1.5 times as fast) and
# against its limit, bare simdjson doing the same parses (target: 0.8 of its speed), for
# the big unread-messages line and for the small send answers separately.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target console_pipeline_bench >/dev/null
scratch="$build/bench-scratch/console_pipeline"
mkdir -p "$scratch"
exe=$(find "$build" -name console_pipeline_bench -type f -perm -u+x | head -1)
ours=$("$exe" "$scratch")
echo "$ours" | grep -v '^ours_\|^limit_'
theirs=$(node "$here/node_parse.js" "$scratch")
echo "$theirs" | grep -v '^node_'
figure() { echo "$1" | sed -n "s/^$2 //p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for part in big small; do
  mine=$(figure "$ours" "ours_$part")
  node_ratio=$(ratio "$(figure "$theirs" "node_$part")" "$mine")
  limit_ratio=$(ratio "$(figure "$ours" "limit_$part")" "$mine")
  label=$([ "$part" = big ] && echo "big line" || echo "small answers")
  echo "$label: ${node_ratio} x node (target 1.5), ${limit_ratio} x simdjson (target 0.8)"
  eval "limit_$part=$limit_ratio"
done
smaller=$(awk -v a="$limit_big" -v b="$limit_small" 'BEGIN { print (a < b ? a : b) }')
echo "console_pipeline: ${smaller} x simdjson (target 0.8)"
