#!/usr/bin/env bash
# A contact campaign of 100,000 rows (3 tags, an attachment with a URL button, the exit list
# on) in virtual time, against a recording engine and a database holding 10,000 do-not-send
# numbers. Prints the worker's CPU time per recipient, peak memory and the longest gap
# between two paints of a small widget repainting on the window's thread during the run.
# Targets: < 20 us per recipient, < 200 MB, paint gap <= 50 ms.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
cmake --build "$build" --target campaign_bench >/dev/null
scratch="$build/bench-scratch/campaign"
rm -rf "$scratch"
mkdir -p "$scratch"
exe=$(find "$build" -name campaign_bench -type f -perm -u+x | head -1)
QT_QPA_PLATFORM=offscreen "$exe" "$scratch"
