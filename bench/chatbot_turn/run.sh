#!/usr/bin/env bash
# The chatbot's time per incoming message against the floor set by reading its reply table
# (10,000 entries) once through the sqlite3 C API, memory across ended conversations, and the
# longest event-loop block under a burst of 1,000 messages from the engine's console, on a
# quiet machine and with one core kept busy by a spinning child process of its own.
# Target: median message at most 1.5 x the floor; memory flat; block at most 50 ms, busy too.
exec "$(dirname "$0")/../support/run_in_scratch.sh" "${1:?usage: run.sh BUILD_DIR}" chatbot_turn
