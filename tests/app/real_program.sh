#!/usr/bin/env bash
# The installed program on a virtual X display with a window manager, started as ./run starts
# it (tavrix-config --if-missing, then tavrix), its configuration and data in a folder of its
# own, driven by key presses (and a click where a table cell or a button has no key): start-up
# with the start screen and the AutoPilot, the component selection with Ca(2+) and CO3 and the
# scan, the water typed into the fixed entities' tableau, the Calculation Wizard opened from it
# with its help and closed, a run in the RunTime Manager, the new object's header opened from
# the Output Manager (read back through the clipboard), and exit through the question and the
# closing window.
#
# usage: real_program.sh <build folder> <screenshot folder>
# Fails when a tool the set-up installs is missing; exits 77 (skipped) with its reason only when
# Xvfb is there but cannot run here. The clicks are at the places the windows take on the
# 1024x768 screen the script makes.
set -u
build=$1
shots=$2

for tool in Xvfb openbox xdotool xclip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAILED: $tool is not installed (tools/setup.sh installs it)"
    exit 1
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-x-XXXXXX")
pids=()
cleanup() {
  # Only the processes this script started, newest first.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -9 "${pids[$i]}" 2>/dev/null
    wait "${pids[$i]}" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$shots"
chmod 700 "$XDG_RUNTIME_DIR"
rm -f "$shots"/*.png
unset QT_QPA_PLATFORM
# In the sanitizer build: the X libraries under the program read counted, unterminated names
# with strndup, which the strict string checks take for overruns; that is not the program's own.
# (The buffer the D-Bus library keeps at exit is in the leak suppressions of cmake/lsan.supp.)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"

# A display number of its own, chosen by the server.
exec 5>"$scratch/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$scratch/display" ]; then
  echo "SKIP: Xvfb cannot run here: $(tail -n 3 "$scratch/xvfb.log" | tr '\n' ' ')"
  exit 77
fi
export DISPLAY=:$(head -n 1 "$scratch/display")
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

step=0
fail() {
  echo "FAILED at step $step: $*"
  shot failure
  [ -f "$scratch/tavrix.log" ] && cat "$scratch/tavrix.log"
  exit 1
}
shot() {
  if command -v import >/dev/null 2>&1; then
    import -window root "$shots/$(printf '%02d' "$step")_$1.png" 2>/dev/null
  fi
}
# Waits until a visible window's title matches (extended regular expression); prints its id.
wait_window() {
  local pattern=$1 seconds=${2:-10} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
gone_window() {
  local pattern=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
activate() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  sleep 0.3
}
keys() {
  xdotool key --delay 120 "$@"
  sleep 0.5
}
typed() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}

frame_title='^TAVRIX\+ Version 4\.6 - \[No File\]$'
picture_title='^TAVRIX\+ Version 4\.6$'
output=$HOME/.local/share/tavrix/output

step=1 # start-up as ./run does it
"$build/bin/tavrix-config" --if-missing >"$scratch/config.log" 2>&1 || fail "tavrix-config: $(cat "$scratch/config.log")"
"$build/bin/tavrix" >"$scratch/tavrix.log" 2>&1 &
tavrix=$!
pids+=($tavrix)
frame=$(wait_window "$frame_title" 20) || fail "no main frame"
wait_window "$picture_title" 5 >/dev/null || fail "no start screen"
shot start_screen
gone_window "$picture_title" 10 || fail "the start screen stays"

step=2 # the AutoPilot opened the selection: Ca(2+) and CO3 picked with the arrows, then Scan
activate "$frame"
shot component_selection
# The focus starts on the first component button, e(-).
keys Right Right Right Down Down space Down Down Left space
shot components_picked
# Back to e(-), then Shift+Tab to the tool bar's last button and Left to Scan THERMO.
keys Up Up Up Up Left Left shift+Tab Left Left Left Left space
# The scan and the tableau the AutoPilot opens next show no window of their own to wait for.
sleep 2

step=3 # the AutoPilot opened the aqueous tableau: Close, and Enter (YES) for the fixed entities
shot tableau_aqueous
keys Tab Tab Tab space
switch=$(wait_window '^Tableau Switch$' 10) || fail "no tableau switch after the aqueous tableau"
activate "$switch"
keys Return
gone_window '^Tableau Switch$' 5 || fail "the switch stays"
sleep 2

step=4 # water as a fixed entity and the two totals, typed into the tableau's cells
click 184 284
typed H2O
keys Return
click 503 284
typed 1
keys Return
click 711 584
typed 1e-3
keys Return
click 815 584
typed 2e-3
keys Return
shot tableau_fixed
# The wizard from the tableau's tool bar with its help over it (F1), both closed with Escape, so
# the problem stays as typed. The window manager puts the help over all of the wizard: for the
# picture the wizard goes to the corner and the help below and right of its tool bar (the places
# are the windows' insides, under title bars of 19 pixels).
click 544 237
wizard=$(wait_window '^Calculation Wizard$' 10) || fail "no wizard from the tableau"
xdotool windowmove "$wizard" 0 19
activate "$wizard"
keys F1
help=$(wait_window '^TAVRIX\+ Help$' 10) || fail "no help over the wizard"
xdotool windowmove "$help" 300 150
activate "$help"
shot wizard_help
keys Escape
gone_window '^TAVRIX\+ Help$' 5 || fail "the help stays"
activate "$wizard"
keys Escape
gone_window '^Calculation Wizard$' 5 || fail "the wizard stays"
click 444 237
switch=$(wait_window '^Tableau Switch$' 10) || fail "no tableau switch after the fixed entities"
shot tableau_switch
activate "$switch"
keys Escape
gone_window '^Tableau Switch$' 5 || fail "the switch stays"
sleep 2

step=5 # the AutoPilot opened the RunTime Manager: the name typed, Run
typed Xroad
shot runtime_manager
click 300 556
for _ in $(seq 200); do
  [ -f "$output/Xroad.TVD" ] && break
  sleep 0.1
done
[ -f "$output/Xroad.TVD" ] || fail "the run made no Xroad.TVD"
sleep 2

step=6 # the AutoPilot opened the Output Manager on the new object: its header, copied
shot output_manager
click 250 570
sleep 1
shot header
keys Right Right space
header=$(xclip -o -selection clipboard 2>/dev/null)
case $header in
  "Chemical equilibrium problem: Xroad"*) ;;
  *) fail "the Output Manager's header is not the new object's: ${header:0:200}" ;;
esac
grep -q "  14 Ca(2+)  *2   1.0000E-03" <<<"$header" || fail "the typed total is not in the header"

step=7 # File > Exit, the question and the closing window answered with Enter
activate "$frame"
keys alt+f
keys e
box=$(wait_window '^TAVRIX\+ Chemical Equilibrium Modeling System$' 10) || fail "no exit question"
activate "$box"
shot exit_question
keys Return
closing=$(wait_window "$picture_title" 10) || fail "no closing window"
activate "$closing"
shot closing_window
keys Return
for _ in $(seq 100); do
  kill -0 "$tavrix" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$tavrix" 2>/dev/null && fail "the program did not end"
wait "$tavrix"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
for exchange in tvx.1x1 TVX.0X0; do
  [ -e "$output/$exchange" ] && fail "the exchange file $exchange was left"
done
[ "$(wc -l <"$HOME/.local/share/tavrix/storage/comp.dat")" -eq 200 ] || fail "comp.dat not rewritten"
echo "the real program walked its road: start-up, selection and scan, tableau, wizard, run, output, exit"
exit 0
