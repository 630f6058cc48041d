#!/usr/bin/env bash
# Screenshots of the main window's frame against the stand-in agent's demo
# network, at its default size: plain, side menu open, the power switching
# off (its spinner) and off (its message), the error view of an agent that
# is gone, the update banner and the release-notes popover; each in English
# and Simplified Chinese at QT_SCALE_FACTOR 1 and 2. Then Home's rows with
# the window at the screen's left edge: a broker in error and its help
# popover; the window at its minimum size (480 x 400) with a broker error, a
# join in progress and a failed invite, and the welcome view; a long list
# (scenarios/long-list.json) under the update banner, scrolled to its end.
#
#   tools/frame-shots.sh [--only frame|home] [OUTDIR] [BUILD]
#                                             (defaults: shots/frame, build)
#
# Files: OUTDIR/frame-<state>-<en|zh>-x<scale>.png and
# OUTDIR/home-<state>-<en|zh>-x<scale>.png. Needs a build with
# zan-connect, zan-agent-sim and zan-screen-grab, xdotool, and Xvfb when
# there is no display (it then runs itself under xvfb-run). The stand-in
# agent takes port 7719, which must be free: on a shared machine run it
# under a lock, e.g. flock /tmp/port7719.lock tools/frame-shots.sh.
# Every run has its own HOME and XDG folders, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
only=""
if [ "${1:-}" = --only ]; then
    only=$2
    shift 2
fi
out=$(realpath -m "${1:-shots/frame}")
build=$(realpath "${2:-build}")

if [ -z "${DISPLAY:-}" ]; then
    # Room for the window at scale 2 (960 x 1360 device pixels and more).
    exec xvfb-run -a -s "-screen 0 2200x1700x24" "$0" ${only:+--only "$only"} "$out" "$build"
fi

bin=$build/bin
for program in zan-connect zan-agent-sim zan-screen-grab; do
    [ -x "$bin/$program" ] || { echo "frame-shots: $bin/$program is missing; build first" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/zan-shots.XXXXXX")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime   # for the helpers; each run has its own
agent_pid=""
app_pid=""
stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    stop "$app_pid"
    stop "$agent_pid"
    exec 3>&-
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

log() { echo "frame-shots: $*" >&2; }

# The colours the script finds things by.
power_green='#3fc02d'     # the power button, on
menu_grey='#5a5a5a'       # the side-menu button's strokes
banner_blue='#6aa2d2'     # the banner's buttons
notes_band='#e4f2e7'      # the band behind the notes' heading

start_agent() {
    "$bin/zan-agent-sim" --notes-port 0 --no-control "$@" 2>>"$work/agent.log" &
    agent_pid=$!
    wait_for_agent
}

# The stand-in agent with its control channel on the descriptor 3.
start_steered_agent() {
    rm -f "$work/control"
    mkfifo "$work/control"
    "$bin/zan-agent-sim" --notes-port 0 "$@" <"$work/control" 2>>"$work/agent.log" &
    agent_pid=$!
    exec 3>"$work/control"
    wait_for_agent
}

steer() {
    echo "$*" >&3
}

wait_for_agent() {
    for _ in $(seq 50); do
        grep -q 'listening on' "$work/agent.log" 2>/dev/null && return 0
        sleep 0.1
    done
    log "the stand-in agent did not start"; exit 1
}

# X Y W H of the main window.
window=""
geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# "X Y W H COUNT" of a colour inside a rectangle, or nothing.
find_colour() {
    "$bin/zan-screen-grab" --find "$@" 2>/dev/null || true
}

# Waits up to $2 tenths of a second for the colour $1 in the rectangle $3..
wait_for_colour() {
    local colour=$1 tenths=$2; shift 2
    for _ in $(seq "$tenths"); do
        [ -n "$(find_colour "$colour" "$@")" ] && return 0
        sleep 0.1
    done
    return 1
}

shoot() {
    local name=$1 file
    file="$out/${shot_set:-frame}-$name-$lang-x$scale.png"
    # shellcheck disable=SC2046
    "$bin/zan-screen-grab" "$file" $(geometry)
    log "$(basename "$file")"
}

click() {
    xdotool mousemove "$1" "$2" click 1
}

# The centre of a found rectangle, "X Y".
centre() {
    echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"
}

start_app() {
    local home=$work/$lang-$scale-$shot_set
    mkdir -p "$home/home" "$home/data" "$home/config" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    local language_env=(LANG=C.UTF-8 LANGUAGE=en)
    [ "$lang" = zh ] && language_env=(LANG=zh_CN.UTF-8 LANGUAGE=zh_CN)
    env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "${language_env[@]}" \
        "$bin/zan-connect" >>"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^ZAN Connect$' | head -1)
}

run_set() {
    : >"$work/agent.log"
    start_agent
    start_app
    local wx wy ww wh
    read -r wx wy ww wh < <(geometry)
    local bar=$((60 * scale))

    # Plain: the list with the power on.
    wait_for_colour "$power_green" 150 "$wx" "$wy" "$ww" $((wh / 3)) || { log "the power never came on"; exit 1; }
    sleep 2.5
    shoot plain

    # The side menu, slid in; a click beside its panel slides it out.
    local menu
    # Only the bar's left corner: the menu bar above it and the list below.
    menu=$(find_colour "$menu_grey" "$wx" "$wy" "$bar" $((bar + 30 * scale)))
    [ -n "$menu" ] || { log "no side-menu button"; exit 1; }
    # shellcheck disable=SC2046,SC2086
    click $(centre $menu)
    sleep 0.8
    shoot side-menu
    click $((wx + ww - 20 * scale)) $((wy + wh / 2))
    sleep 0.8

    # The power button: switching off (the spinner), then off (the message).
    local power
    power=$(find_colour "$power_green" "$wx" "$wy" "$ww" $((wh / 3)))
    # shellcheck disable=SC2046,SC2086
    click $(centre $power)
    xdotool mousemove $((wx + ww / 2)) $((wy + wh - 10))
    sleep 0.6
    shoot power-switching
    sleep 3
    shoot power-off
    # shellcheck disable=SC2046,SC2086
    click $(centre $power)
    xdotool mousemove $((wx + ww / 2)) $((wy + wh - 10))
    wait_for_colour "$power_green" 150 "$wx" "$wy" "$ww" $((wh / 3)) || { log "the power never came back"; exit 1; }
    sleep 1

    # The agent gone: the error view.
    stop "$agent_pid"
    agent_pid=""
    sleep 2
    shoot error

    # The agent back, asking for an upgrade: the banner, then its notes.
    start_agent --upgrade
    wait_for_colour "$banner_blue" 200 "$wx" $((wy + wh / 2)) "$ww" $((wh / 2)) || { log "no update banner"; exit 1; }
    sleep 1.5
    shoot update-banner
    local nx ny nw nh
    read -r nx ny nw nh _ < <(find_colour "$banner_blue" "$wx" $((wy + wh / 2)) "$ww" $((wh / 2)))
    : "$nw"
    click $((nx + 12 * scale)) $((ny + nh / 2))
    wait_for_colour "$notes_band" 100 "$wx" "$wy" "$ww" "$wh" || { log "the notes did not show"; exit 1; }
    sleep 0.5
    shoot release-notes
    xdotool key Escape

    stop "$app_pid"
    app_pid=""
    stop "$agent_pid"
    agent_pid=""
}

broker_red='#a72700'      # a broker error's title

# Home's rows, the window at the screen's left edge.
run_home_set() {
    : >"$work/agent.log"
    start_steered_agent
    start_app
    local wx wy ww wh
    read -r wx wy ww wh < <(geometry)
    wait_for_colour "$power_green" 150 "$wx" "$wy" "$ww" $((wh / 3)) || { log "the power never came on"; exit 1; }
    xdotool windowmove "$window" 0 0
    sleep 0.5
    read -r wx wy ww wh < <(geometry)

    # A broker in error, then its help: the "?" is 5 points right of the title.
    steer broker-error b-fra
    wait_for_colour "$broker_red" 50 "$wx" "$wy" "$ww" "$wh" || { log "no broker error row"; exit 1; }
    sleep 1
    shoot broker-error
    local rx ry rw rh
    read -r rx ry rw rh _ < <(find_colour "$broker_red" "$wx" "$wy" "$ww" $((wh / 2)))
    click $((rx + rw + 17 * scale)) $((ry + rh / 2))
    sleep 1
    shoot broker-help
    xdotool key Escape
    sleep 0.5

    # The minimum size: every row kind.
    xdotool windowsize "$window" $((480 * scale)) $((400 * scale))
    sleep 1
    shoot minimum-broker-error
    xdotool mousemove $((ww - 10)) $((wh - 10))
    xdotool key ctrl+n
    sleep 1
    xdotool type --delay 5 "https://garden.zan.example/join/abc"
    xdotool key Return
    sleep 0.6
    shoot minimum-joining
    sleep 4
    shoot minimum-joined
    xdotool key ctrl+n
    sleep 1
    xdotool type --delay 5 "https://bad-enrolment.zan.example/join/abc"
    xdotool key Return
    # The stand-in agent fails it after its join time (2 s).
    sleep 4
    shoot minimum-failed-invite

    # Nothing to list: the welcome view.
    stop "$agent_pid"
    agent_pid=""
    exec 3>&-
    start_agent --scenario tools/agent-sim/scenarios/empty.json
    sleep 4
    shoot minimum-welcome

    # A long list under the update banner, scrolled to its end.
    stop "$agent_pid"
    agent_pid=""
    start_agent --upgrade --scenario tools/agent-sim/scenarios/long-list.json
    xdotool windowsize "$window" $((480 * scale)) $((680 * scale))
    sleep 0.5
    read -r wx wy ww wh < <(geometry)
    wait_for_colour "$banner_blue" 200 "$wx" $((wy + wh / 2)) "$ww" $((wh / 2)) || { log "no update banner"; exit 1; }
    sleep 1.5
    xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
    xdotool click --repeat 40 --delay 20 5
    sleep 1
    shoot long-list-end

    stop "$app_pid"
    app_pid=""
    stop "$agent_pid"
    agent_pid=""
}

for lang in en zh; do
    for scale in 1 2; do
        if [ "$only" != home ]; then
            shot_set=frame
            log "set: frame, $lang, scale $scale"
            run_set
        fi
        if [ "$only" != frame ]; then
            shot_set=home
            log "set: home, $lang, scale $scale"
            run_home_set
        fi
    done
done
log "done: $out"
