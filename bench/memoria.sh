#!/usr/bin/env bash
# The program's peak resident memory over the all-clients check of the heavy book, run as the user
# runs it: the program started on the check screen (command line "BENCH|0") on a virtual screen,
# Utilità > Analizza automaticamente > CONFERMA, and once the run is over and the program waits
# for the user its high-water mark (VmHWM, start-up included) is read and the program ended.
# Prints each round's peak, the resident memory before the run, the run's time and processor
# time, then the median peak.
#   bench/memoria.sh BUILD_DIR BOOK_FOLDER [ROUNDS]
# A BOOK_FOLDER without a book gets one first (NivaroSetup libro --pesante, operator BENCH: a few
# minutes), every client personalised as the check's benchmark personalises them.
# Needs Xvfb, xdotool, sqlite3 and bc (apt-get install xvfb xdotool sqlite3 bc).
set -euo pipefail
build="$1"
libro="$2"
giri="${3:-3}"
programma="$build/NivaroPP"

dati="$libro/dati/BENCH/DezuVU.mdb"
if [ ! -f "$dati" ]; then
    "$build/tools/NivaroSetup" libro --pesante --dir "$libro" --operatore BENCH
    sqlite3 "$dati" "BEGIN; DELETE FROM PersPortafoglio;
        INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,
            PpPercAlcMax, PpOut) SELECT CoCliente, CoMandato, -(rowid % 7), rowid % 11, 0, 10 + rowid % 50, ' '
            FROM Cointestatari;
        INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)
            SELECT CliCodice, '   z', -2, 6, ' ' FROM Clienti;
        COMMIT;"
fi

cfg="$(mktemp -d)"
source "$(dirname "$0")/schermo.sh"
avvia_schermo
pid=""
fine() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$cfg"
}
trap fine EXIT
export XDG_CONFIG_HOME="$cfg"
"$build/tools/NivaroSetup" ini --dir "$libro" --operatore BENCH --ini "$cfg/NivaroPP.ini" >/dev/null

# Processor time of the program so far, in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status"; }
# Until the program has used no processor time for $1 seconds in a row, each time waiting in its
# event loop's poll: a commit's sync or the wait for a file another connection holds use no
# processor time either, but wait elsewhere.
fermo() {
    local quieto=0 prima ora
    prima=$(cpu)
    while ((quieto < $1)); do
        sleep 1
        ora=$(cpu)
        if [ "$ora" = "$prima" ] && grep -q poll "/proc/$pid/wchan"; then quieto=$((quieto + 1)); else quieto=0; fi
        prima=$ora
    done
}

picchi=()
for ((i = 0; i < giri; ++i)); do
    "$programma" "BENCH|0" >/dev/null 2>&1 &
    pid=$!
    finestra=""
    for ((t = 0; t < 300; ++t)); do
        finestra=$(xdotool search --onlyvisible --name 'CONTROLLO PERSONALIZZAZIONE' 2>/dev/null | head -1) || true
        [ -n "$finestra" ] && break
        sleep 0.2
    done
    if [ -z "$finestra" ]; then
        echo "la finestra del controllo non si è aperta" >&2
        exit 1
    fi
    fermo 2
    prima=$(kb VmRSS)
    xdotool windowfocus --sync "$finestra"
    xdotool key alt+u
    sleep 0.5
    # Two items of the menu share the key: the first is chosen, Enter opens it.
    xdotool key a
    sleep 0.3
    xdotool key Return
    sleep 1
    # The closed menu leaves no active window: a click on the screen's empty part activates it.
    xdotool mousemove --window "$finestra" 300 400 click 1
    sleep 0.5
    cpu0=$(cpu)
    t0=$(date +%s%N)
    xdotool key alt+c
    fermo 3
    t1=$(date +%s%N)
    cpu1=$(cpu)
    # A run over the heavy book takes seconds of processor time; far less means it never started.
    if ((cpu1 - cpu0 < 100)); then
        echo "il controllo di tutti i clienti non è partito" >&2
        exit 1
    fi
    picco=$(kb VmHWM)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    find "$libro/lavoro" -name '*.sessione' -delete
    printf 'giro %d: picco %.1f MB, prima del controllo %.1f MB, controllo %d s (processore %.1f s)\n' \
        "$((i + 1))" "$(echo "$picco / 1024" | bc -l)" "$(echo "$prima / 1024" | bc -l)" \
        "$(((t1 - t0) / 1000000000 - 3))" "$(echo "($cpu1 - $cpu0) / $(getconf CLK_TCK)" | bc -l)"
    picchi+=("$picco")
done
echo "carico: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${picchi[@]}" | sort -n |
    awk '{v[NR] = $1} END {printf "picco mediano: %.1f MB (min %.1f, max %.1f)\n", v[int((NR + 1) / 2)] / 1024, v[1] / 1024, v[NR] / 1024}'
