#!/usr/bin/env bash
# Imports a 100,000-row contact list into the grid model and compares the time with
# SheetJS reading the same file into an array of rows in Node. $1: the Release build folder.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
here=$(cd "$(dirname "$0")" && pwd)
scratch="$build/bench-import"
mkdir -p "$scratch"
cmake --build "$build" --target bench_import >/dev/null
file="$scratch/contatos-100k.xlsx"
[ -f "$file" ] || "$build/bench/import/bench_import" generate "$file" 100000

if [ ! -d "$scratch/peer/node_modules/xlsx" ]; then
  mkdir -p "$scratch/peer"
  (cd "$scratch/peer" && { npm install --silent --no-audit --no-fund xlsx >/dev/null 2>&1 ||
     npm install --silent --no-audit --no-fund xlsx@0.18.5 >/dev/null; })
fi

ours=$(QT_QPA_PLATFORM=offscreen "$build/bench/import/bench_import" read "$file")
echo "$ours"
peer=$(cd "$scratch/peer" && node "$here/sheetjs-read.js" "$file")
echo "$peer"

ours_ms=$(sed -n 's/^tulipax: \([0-9]*\) ms.*/\1/p' <<<"$ours")
peer_ms=$(sed -n 's/^sheetjs: \([0-9]*\) ms.*/\1/p' <<<"$peer")
ratio=$(awk -v a="$ours_ms" -v b="$peer_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "import: $ratio x SheetJS (target 0.2)"
