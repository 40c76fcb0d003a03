#!/usr/bin/env bash
# bench/support/run_in_scratch.sh BUILD_DIR NAME: builds NAME_bench, gives it an empty
# scratch folder under the build and runs it there (offscreen, for those that make widgets).
# The benchmark prints its own figures; its last line is "NAME: <figure> <unit> (target …)".
set -euo pipefail
build="${1:?usage: run_in_scratch.sh BUILD_DIR NAME}"
name="${2:?usage: run_in_scratch.sh BUILD_DIR NAME}"
cmake --build "$build" --target "${name}_bench" >/dev/null
scratch="$build/bench-scratch/$name"
rm -rf "$scratch"
mkdir -p "$scratch"
exe=$(find "$build" -name "${name}_bench" -type f -perm -u+x | head -1)
QT_QPA_PLATFORM=offscreen "$exe" "$scratch"
