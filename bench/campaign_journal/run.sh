#!/usr/bin/env bash
# What the campaign journal costs per recipient: one campaign of 100,000 recipients begun in
# one transaction, then "sending" and "sent" marked for each, every mark its own commit, on a
# database file in the build folder; beside it, the floor of two bare committed updates per
# recipient through the sqlite3 C API on the same machine. Target: 20 us per recipient.
exec "$(dirname "$0")/../support/run_in_scratch.sh" "${1:?usage: run.sh BUILD_DIR}" campaign_journal
