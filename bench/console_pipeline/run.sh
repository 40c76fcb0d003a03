#!/usr/bin/env bash
# Console pipeline throughput against Node's JSON.parse on the same generated lines.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target console_pipeline_bench >/dev/null
scratch="$build/bench-scratch/console_pipeline"
mkdir -p "$scratch"
exe=$(find "$build" -name console_pipeline_bench -type f -perm -u+x | head -1)
ours=$("$exe" "$scratch")
echo "$ours" | grep -v '^ours_'
theirs=$(node "$here/node_parse.js" "$scratch")
echo "$theirs" | grep -v '^node_mbps'
ours_mbps=$(echo "$ours" | sed -n 's/^ours_mbps //p')
node_mbps=$(echo "$theirs" | sed -n 's/^node_mbps //p')
echo "pipeline: ${ours_mbps} MB/s, node JSON.parse: ${node_mbps} MB/s"
ratio=$(awk -v a="$ours_mbps" -v b="$node_mbps" 'BEGIN { printf "%.2f", a / b }')
echo "console_pipeline: ${ratio} x node JSON.parse (target 1.5)"
