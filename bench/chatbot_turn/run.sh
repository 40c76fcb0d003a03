#!/usr/bin/env bash
# The chatbot's time per incoming message against the floor set by reading its reply table
# (10,000 entries) once through the sqlite3 C API, memory across ended conversations, and the
# longest event-loop block under a burst of 1,000 messages from the engine's console.
# Target: median message at most 1.5 x the floor; memory flat; block at most 50 ms.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR}"
cmake --build "$build" --target chatbot_turn_bench >/dev/null
scratch="$build/bench-scratch/chatbot_turn"
rm -rf "$scratch"
mkdir -p "$scratch"
exe=$(find "$build" -name chatbot_turn_bench -type f -perm -u+x | head -1)
"$exe" "$scratch"
