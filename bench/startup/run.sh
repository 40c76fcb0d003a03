#!/usr/bin/env bash
# Start-up and memory of the program against the floor of one window with one embedded
# browser (floor.cpp) on this machine, side by side in one run, on an Xvfb display of its own,
# each against a fresh web-client simulator:
#   (a) process start to the main window's first paint, against the floor's first paint;
#   (b) double click on the side logo to the login code drawn, against the floor's start to
#       the same code drawn in its page;
#   (c) memory (PSS summed over the process and all its browser processes), idle after the
#       login, against the floor idle after the same login.
# Each figure is the median over the rounds. Memory is measured in every round, the floor's
# and the program's one after the other: the PSS of the shared libraries moves with whatever
# else maps them on the machine at the time, so one sample of each, minutes apart, can be
# far off either way. For reference it also prints the memory as each would hold it alone on
# the machine (own_memory.py), which other programs do not move.
# Target: the largest ratio at most 1.3. $1: the Release build folder; --quick: one round and
# 10 s of idle instead of three rounds and one minute.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:?usage: run.sh BUILD_DIR [--quick]}"
rounds=3 idle=60
if [ "${2:-}" = "--quick" ]; then rounds=1 idle=10; fi
cmake --build "$build" --target startup_bench >/dev/null
tulipax="$build/src/app/tulipax" floor="$build/bench/startup/startup_floor"
sim="$build/sim/tulipax-sim" install="$build/tools/tulipax-install"
scratch="$build/bench-scratch/startup"
rm -rf "$scratch"
mkdir -p "$scratch"
export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM TULIPAX_WA_URL TULIPAX_JS_URL

started=()
# Every process is started in a session of its own, so it ends with all its browser processes.
launch() { # LOG COMMAND...: starts in the background, sets $pid
  setsid "${@:2}" >"$1" 2>&1 &
  pid=$!
  started+=("$pid")
}
stop() {
  kill -TERM -- "-$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 -- "-$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL -- "-$1" 2>/dev/null || true
}
cleanup() { for p in "${started[@]}"; do stop "$p"; done; }
trap cleanup EXIT

launch "$scratch/xvfb.log" Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$scratch/display"
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")"

wait_for() { # FILE PATTERN SECONDS: the first line matching, or failure
  for _ in $(seq $(($3 * 20))); do
    grep -m1 -E "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "startup: no \"$2\" in $1 within $3 s" >&2
  return 1
}
mark() { wait_for "$1" "^$2 " "${3:-60}" | awk '{ print $2 }'; }

start_sim() { # sets $sim_pid and $address
  launch "$scratch/sim-$1.log" "$sim" --port 0
  sim_pid=$pid
  address=$(wait_for "$scratch/sim-$1.log" "listening on" 20 | awk '{ print $NF }')
}

# A browser process names its role on its command line; a page's renderer is forked from
# the zygote and keeps the zygote's command line.
process_role() {
  local role parent
  role=$(tr '\0' '\n' <"/proc/$1/cmdline" | sed -n 's/^--type=//p')
  parent=$(awk '{ print $4 }' "/proc/$1/stat")
  if [ "$role" = zygote ] && tr '\0' '\n' <"/proc/$parent/cmdline" | grep -qx -- --type=zygote; then
    role=renderer
  fi
  echo "${role:-main}"
}

# PSS (kB) summed over PID and its descendants, then the memory they wrote and share with
# no other program (kB: other programs using the same libraries move the PSS, not this),
# then the number of processes, then what they hold as if alone on the machine (kB,
# own_memory.py; 0 where it cannot be told); each process's PSS, with its role, goes to the
# file DETAIL.
memory_of() { # PID DETAIL
  local pids=" $1 " changed=1
  while [ $changed = 1 ]; do
    changed=0
    while read -r p pp; do
      if [[ $pids == *" $pp "* && $pids != *" $p "* ]]; then pids+="$p "; changed=1; fi
    done < <(ps -e -o pid=,ppid=)
  done
  local total=0 private=0 count=0 kb own
  for p in $pids; do
    read -r kb own < <(awk '/^Pss:/ { pss = $2 } /^Private_Dirty:/ { own = $2 }
                            END { if (pss != "") print pss, own }' "/proc/$p/smaps_rollup" 2>/dev/null) || continue
    total=$((total + kb)) private=$((private + own)) count=$((count + 1))
    role=$(process_role "$p")
    echo "$p ${role:-main} $((kb / 1024)) MB" >>"$2"
  done
  local alone
  # shellcheck disable=SC2086 # one argument per process
  alone=$(python3 "$here/own_memory.py" $pids 2>/dev/null) || alone=0
  echo "$total $private $count $alone"
}

# The phone scans the code; the page is logged in once the simulator says so.
log_in() {
  curl -fsS -X POST "$1control/scan" >/dev/null
  for _ in $(seq 200); do
    curl -fsS "$1control/state" | grep -q '"loggedIn": *true' && return 0
    sleep 0.05
  done
  echo "startup: the simulator never logged in" >&2
  return 1
}

idle_memory() { # PID SIM_ADDRESS DETAIL: memory after the login and the idle time
  log_in "$2"
  sleep "$idle"
  memory_of "$1" "$3"
}

run_floor() { # ROUND
  local marks="$scratch/floor-$1.marks"
  start_sim "floor-$1"
  TULIPAX_BENCH_MARKS="$marks" launch "$scratch/floor-$1.log" "$floor" "$address" "$scratch/floor-storage"
  floor_paint=$(mark "$marks" firstPaint)
  floor_drawn=$(mark "$marks" qrDrawn)
  floor_memory=$(idle_memory "$pid" "$address" "$scratch/floor-$1.memory")
  stop "$pid"; stop "$sim_pid"
}

run_tulipax() { # ROUND
  local marks="$scratch/tulipax-$1.marks" home="$scratch/home"
  [ -f "$home/BDLOCAL/BD.mdb" ] || "$install" "$home" >/dev/null
  start_sim "tulipax-$1"
  TULIPAX_BENCH_MARKS="$marks" TULIPAX_HOME="$home" TULIPAX_WA_URL="$address" \
    launch "$scratch/tulipax-$1.log" "$tulipax"
  tulipax_paint=$(mark "$marks" firstPaint)
  read -r x y < <(wait_for "$marks" "^logo " 5 | awk '{ print $2, $3 }')
  # A person double-clicks once the window has settled, not in its first frame.
  sleep 3
  [ "$1" = "$rounds" ] && tulipax_before=$(memory_of "$pid" "$scratch/tulipax-before.memory")
  xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
  local clicked drawn
  clicked=$(mark "$marks" logoDoubleClick 10)
  drawn=$(mark "$marks" qrDrawn)
  tulipax_login=$(awk -v a="$drawn" -v b="$clicked" 'BEGIN { printf "%.1f", a - b }')
  tulipax_memory=$(idle_memory "$pid" "$address" "$scratch/tulipax-$1.memory")
  stop "$pid"; stop "$sim_pid"
}

median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

paints_f="" drawn_f="" paints_t="" logins_t="" mem_f="" own_f="" mem_t="" own_t=""
alone_f="" alone_t=""
for round in $(seq "$rounds"); do
  run_floor "$round"
  run_tulipax "$round"
  echo "round $round: floor first paint $floor_paint ms, code drawn $floor_drawn ms;" \
       "tulipax first paint $tulipax_paint ms, logo to code drawn $tulipax_login ms"
  paints_f+="$floor_paint " drawn_f+="$floor_drawn " paints_t+="$tulipax_paint " logins_t+="$tulipax_login "
  read -r fm fown fcount falone <<<"$floor_memory"
  read -r tm town tcount talone <<<"$tulipax_memory"
  echo "round $round: memory floor $((fm / 1024)) MB PSS ($((fown / 1024)) MB written private)," \
       "tulipax $((tm / 1024)) MB PSS ($((town / 1024)) MB written private): $(ratio "$tm" "$fm") x"
  mem_f+="$fm " own_f+="$fown " mem_t+="$tm " own_t+="$town " alone_f+="$falone " alone_t+="$talone "
done

fp=$(median <<<"$paints_f") fd=$(median <<<"$drawn_f")
tp=$(median <<<"$paints_t") tl=$(median <<<"$logins_t")
fm=$(median <<<"$mem_f") fown=$(median <<<"$own_f") tm=$(median <<<"$mem_t") town=$(median <<<"$own_t")
falone=$(median <<<"$alone_f") talone=$(median <<<"$alone_t")
ra=$(ratio "$tp" "$fp") rb=$(ratio "$tl" "$fd") rc=$(ratio "$tm" "$fm")
echo "(a) first paint: tulipax $tp ms vs floor $fp ms: $ra x"
echo "(b) code drawn: tulipax $tl ms from the double click vs floor $fd ms from its start: $rb x"
echo "(c) memory idle ${idle} s after login: tulipax $((tm / 1024)) MB PSS in $tcount processes" \
     "vs floor $((fm / 1024)) MB in $fcount processes: $rc x" \
     "(written private memory: $((town / 1024)) MB vs $((fown / 1024)) MB, $(ratio "$town" "$fown") x)"
if [ "$falone" -gt 0 ]; then
  echo "    as if alone on the machine (pages shared only among each program's own processes):" \
       "tulipax $((talone / 1024)) MB vs floor $((falone / 1024)) MB, $(ratio "$talone" "$falone") x"
fi
read -r bm bown bcount _ <<<"$tulipax_before"
echo "    tulipax before the double click: $((bm / 1024)) MB PSS in $bcount processes" \
     "($((bown / 1024)) MB written private)"
for who in floor-$rounds tulipax-before tulipax-$rounds; do
  echo "    $who by process: $(sed 's/^[0-9]* //' "$scratch/$who.memory" | paste -sd, | sed 's/,/, /g')"
done
largest=$(printf '%s\n' "$ra" "$rb" "$rc" | sort -g | tail -1)
echo "startup: $largest x floor (target 1.3)"
