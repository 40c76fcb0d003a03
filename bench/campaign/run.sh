#!/usr/bin/env bash
# A contact campaign of 100,000 rows (3 tags, an attachment with a URL button, the exit list
# on) in virtual time, against a recording engine and a database holding 10,000 do-not-send
# numbers. Prints the worker's CPU time per recipient, peak memory and the longest gap
# between two paints of a small widget repainting on the window's thread during the run.
# Targets: at most 1.5 times the floor measured in the same run (two bare committed updates
# and one call to the window's thread and back per recipient), < 200 MB, paint gap <= 50 ms.
exec "$(dirname "$0")/../support/run_in_scratch.sh" "${1:?usage: run.sh BUILD_DIR}" campaign
