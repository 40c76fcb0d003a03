#!/usr/bin/env bash
# What the campaign journal costs per recipient: one campaign of 100,000 recipients begun in
# one transaction, then "sending" and "sent" marked for each, every mark its own commit, on a
# database file in the build folder; beside it, the floor of two bare committed updates per
# recipient through the sqlite3 C API on the same machine. Target: 20 us per recipient.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
cmake --build "$build" --target campaign_journal_bench >/dev/null
scratch="$build/bench-scratch/campaign_journal"
rm -rf "$scratch"
mkdir -p "$scratch"
exe=$(find "$build" -name campaign_journal_bench -type f -perm -u+x | head -1)
"$exe" "$scratch"
