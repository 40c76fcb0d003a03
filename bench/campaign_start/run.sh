#!/usr/bin/env bash
# "Enviar" on the composer's contacts tab holding an imported list of 100,000 rows (3 tags,
# the exit list on), over the real launcher and database in virtual time: the wall time to the
# engine's first call and the longest gap between two paints of a small widget repainting on
# the window's thread meanwhile. Targets: first call within 1000 ms, paint gap <= 50 ms.
exec "$(dirname "$0")/../support/run_in_scratch.sh" "${1:?usage: run.sh BUILD_DIR}" campaign_start
