#!/usr/bin/env bash
# Four desks (processes) claiming and finishing 10,000 attendance requests through the
# product's claim, on one private PostgreSQL server and then on the local file: claims per
# second, the 99th-percentile claim time and the double claims (must be 0) of each.
# Target: 1000 claims/s on the server.
exec "$(dirname "$0")/../support/run_in_scratch.sh" "${1:?usage: run.sh BUILD_DIR}" seats
