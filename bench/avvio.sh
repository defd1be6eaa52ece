#!/usr/bin/env bash
# Start-up to a shown main window: the program on an installation against an empty Qt MDI window
# (MdiVuota), in alternating rounds on one virtual screen; prints min/median/max of each and the
# ratio of the medians. Given a second build folder, its program runs in the same rounds too, right
# after this one's, and the ratio of the two programs' medians is printed as well: two builds
# compared side by side on one installation. Every round starts after a clean end: the mark of the
# session the script ends by killing the program is taken away, as a closed program takes it away
# itself.
#   bench/avvio.sh BUILD_DIR INI_FILE [ROUNDS [OTHER_BUILD_DIR]]
set -euo pipefail
build="$1"
ini="$2"
giri="${3:-7}"
altra="${4:-}"
source "$(dirname "$0")/schermo.sh"
avvia_schermo
cfg="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$cfg"' EXIT
cp "$ini" "$cfg/NivaroPP.ini"
export XDG_CONFIG_HOME="$cfg"
lavoro="$(sed -n 's/^WORK *= *//p' "$ini" | head -1 | tr -d '\r')"

# Milliseconds from launch until a visible window named $1 exists, and the processor time the
# program spent until then (its threads' own, in milliseconds), which the machine's other work
# hardly changes: "WALL CPU".
misura() {
    local nome="$1"
    shift
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>"$cfg/errori" &
    local pid=$!
    until xdotool search --onlyvisible --name "$nome" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "il programma $1 è terminato prima di mostrare la finestra:" >&2
            tail -5 "$cfg/errori" >&2
            exit 1
        fi
        sleep 0.005
    done
    t1=$(date +%s%N)
    kill -STOP "$pid"
    local cpu
    cpu=$(cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s / 1000000}')
    kill "$pid"
    kill -CONT "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((t1 - t0) / 1000000)) $cpu"
}

# min/median/max of column $1 of the rounds ("WALL CPU" lines).
statistiche() {
    awk -v c="$1" '{print $c}' | sort -n |
        awk '{v[NR] = $1} END {printf "min %d  mediana %d  max %d ms", v[1], v[int((NR + 1) / 2)], v[NR]}'
}
mediana() {
    awk -v c="$1" '{print $c}' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

vuota=()
programma=()
altro=()
for ((i = 0; i < giri; ++i)); do
    vuota+=("$(misura '^MdiVuota$' "$build/bench/MdiVuota")")
    # The two programs take turns at going first.
    if [ -n "$altra" ] && ((i % 2 == 1)); then
        altro+=("$(misura '^\(' "$altra/NivaroPP")")
        [ -n "$lavoro" ] && find "$lavoro" -name '*.sessione' -delete
    fi
    programma+=("$(misura '^\(' "$build/NivaroPP")")
    [ -n "$lavoro" ] && find "$lavoro" -name '*.sessione' -delete
    if [ -n "$altra" ] && ((i % 2 == 0)); then
        altro+=("$(misura '^\(' "$altra/NivaroPP")")
        [ -n "$lavoro" ] && find "$lavoro" -name '*.sessione' -delete
    fi
done
echo "carico: $(cut -d' ' -f1-3 /proc/loadavg)"
# One line per program: the clock's figures, then the processor's.
riga() {
    local nome="$1"
    shift
    echo "$nome  tempo: $(printf '%s\n' "$@" | statistiche 1);  CPU: $(printf '%s\n' "$@" | statistiche 2)"
}
rapporto() {
    awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'
}
riga "MDI vuota:" "${vuota[@]}"
riga "programma:" "${programma[@]}"
for c in 1 2; do
    mv[c]=$(printf '%s\n' "${vuota[@]}" | mediana $c)
    mp[c]=$(printf '%s\n' "${programma[@]}" | mediana $c)
done
echo "rapporto delle mediane, programma / MDI vuota: tempo $(rapporto "${mp[1]}" "${mv[1]}"), CPU $(rapporto "${mp[2]}" "${mv[2]}")"
if [ -n "$altra" ]; then
    riga "altro programma ($altra):" "${altro[@]}"
    for c in 1 2; do
        ma[c]=$(printf '%s\n' "${altro[@]}" | mediana $c)
    done
    echo "rapporto delle mediane, altro / MDI vuota: tempo $(rapporto "${ma[1]}" "${mv[1]}"), CPU $(rapporto "${ma[2]}" "${mv[2]}")"
    echo "rapporto delle mediane, programma / altro: tempo $(rapporto "${mp[1]}" "${ma[1]}"), CPU $(rapporto "${mp[2]}" "${ma[2]}")"
fi
