# A virtual screen of its own for a bench script (sourced, not run). Xvfb picks a free display and
# names it once it accepts connections: a program started before that ends at once ("could not
# connect to display"), which a round would take for the program's own failure, and a display
# number drawn at random may be another run's. It never resets: after each program's end a busy
# machine could still be resetting the server when the next program connects.
# avvia_schermo sets DISPLAY and xvfb (the server's process), or ends the script with a message.
avvia_schermo() {
    local numero attese=0
    numero="$(mktemp)"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$numero" >/dev/null 2>&1 &
    xvfb=$!
    until [ -s "$numero" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null || ((++attese > 600)); then
            kill "$xvfb" 2>/dev/null || true
            rm -f "$numero"
            echo "lo schermo virtuale (Xvfb) non è partito" >&2
            exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$numero")"
    rm -f "$numero"
}
