#!/usr/bin/env bash
# Imports a 100,000-row contact list into the grid model and compares the time with
# SheetJS reading the same file into an array of rows in Node; before that, reads the small
# hostile workbooks the bench writes (each must be refused or read within 2 s and 300 MB).
# $1: the Release build folder.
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

"$build/bench/import/bench_import" hostile "$scratch"
for name in tiny-strings.xlsx huge-cell.xlsx million-rows.ods repeated-rows.ods far-cell.xlsx \
            escapes.xlsx escapes.ods styles.xlsx sheets.xlsx; do
  size=$(( $(stat -c %s "$scratch/$name") / 1024 ))
  line=$("$build/bench/import/bench_import" read "$scratch/$name")
  echo "hostile $name (${size} KB): $line"
  ms=$(sed -n 's/^tulipax: [a-z ]*\([0-9][0-9]*\) ms.*/\1/p' <<<"$line")
  mb=$(sed -n 's/.*peak memory \([0-9][0-9]*\) MB.*/\1/p' <<<"$line")
  if [ "${ms:-99999}" -gt 2000 ] || [ "${mb:-99999}" -gt 300 ]; then
    echo "hostile $name: over the bound of 2 s and 300 MB"
  fi
done

ours=$(QT_QPA_PLATFORM=offscreen "$build/bench/import/bench_import" read "$file")
echo "$ours"
peer=$(cd "$scratch/peer" && node "$here/sheetjs-read.js" "$file")
echo "$peer"

ours_ms=$(sed -n 's/^tulipax: \([0-9]*\) ms.*/\1/p' <<<"$ours")
peer_ms=$(sed -n 's/^sheetjs: \([0-9]*\) ms.*/\1/p' <<<"$peer")
ratio=$(awk -v a="$ours_ms" -v b="$peer_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "import: $ratio x SheetJS (target 0.2)"
