#!/usr/bin/env bash
# Writes the benchmark's moving sessions, bench/sessions/*.demo, as demo text (see
# docs/demo-format.md). They are committed; run this only to change them, then check
# that each replays the same twice (two --headless --play runs, equal traces).
#   follow.demo  four pucks in play and the camera following the first (V) throughout
#   turn.demo    four pucks in play and a left drag turning the table the whole time
#   intro.demo   the intro glide: the first 240 ticks of bench/timedemo.demo
#   mixed.demo   12,000 ticks of every input but the window's, the intro the first 240
# Pucks leave play through the goals within seconds, and the follow ends when the first
# does; so the script plays what it has written so far headless (a build is needed:
# BUILD, default build/) and puts the pucks back (P, then L three times) at the first
# tick with none left in play, or, while following, with the follow ended (and V again).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
game="${BUILD:-$root/build}/rinkvane"
out="$here/sessions"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Key codes as the game receives them: letters upper case, digits and Space as ASCII.
code() { printf '%d' "'$1"; }

events=""
# ev TICK TEXT: one event; the file is sorted by tick at the end, file order kept within one.
ev() { events+="$1 $2"$'\n'; }
# press TICK KEY: a tap, the key down and up delivered one after the other before the next tick.
press() { ev "$1" "key $(code "$2") 1"; ev "$1" "key $(code "$2") 0"; }
# click TICK BUTTON: a button down and up two ticks later, the pointer still.
click() { ev "$1" "button $2 1"; ev $(($1 + 2)) "button $2 0"; }
# drag FROM TO BUTTON AXIS STEP SPAN: the button held from tick FROM to TO, the pointer
# swinging STEP pixels a tick along AXIS (x turns the table, y tilts the view), out to
# SPAN pixels either side of the window's middle and back.
drag() {
    local from=$1 to=$2 button=$3 axis=$4 step=$5 span=$6 t offset=0 dir=1
    ev "$from" "move 500 400"
    ev "$from" "button $button 1"
    for ((t = from + 1; t < to; ++t)); do
        offset=$((offset + dir * step))
        if ((offset >= span || offset <= -span)); then dir=$((-dir)); fi
        if [ "$axis" = x ]; then ev "$t" "move $((500 + offset)) 400"; else ev "$t" "move 500 $((400 + offset))"; fi
    done
    ev "$to" "button $button 0"
}
# fire FROM TO EVERY: the near and the far flipper fired in turn by keys 3 and 4.
fire() {
    local t n=0
    for ((t = $1; t < $2; t += $3)); do
        press "$t" $((3 + n % 2))
        n=$((n + 1))
    done
}
# write NAME HEADER COMMENT: the events gathered so far, in tick order, as NAME.demo.
write() {
    { echo "$2"; echo "# $3"; sort -s -n -k1,1 <<<"${events%$'\n'}"; } >"$out/$1.demo"
    events=""
}
four_pucks() { press "$1" B; press "$1" L; press "$1" L; press "$1" L; }
refill() { press "$1" P; press "$1" L; press "$1" L; press "$1" L; }

# states TICK: after each tick up to TICK of the events so far, played headless, a line
# "tick following pucks-in-play paused-or-help" in $scratch/states.
states() {
    { echo "rinkvane-demo 1"; sort -s -n -k1,1 <<<"${events%$'\n'}"; } >"$scratch/so-far.demo"
    (cd "$root/data" && "$game" --headless --play "$scratch/so-far.demo" --frames "$1" --trace "$scratch/trace")
    awk '{
        match($0, /"frame":[0-9]+/)
        held = (index($0, "\"paused\":true") || index($0, "\"helpShown\":true")) ? 1 : 0
        follows = index($0, "\"followPuck\":true") ? 1 : 0
        print substr($0, RSTART + 8, RLENGTH - 8), follows, gsub(/"parked":false/, "&"), held
    }' "$scratch/trace" >"$scratch/states"
}
# settle FROM TO [follow]: puts the pucks back, from tick FROM to TO, whenever none is in
# play, or, with follow, whenever the follow has ended.
settle() {
    local from=$1 to=$2 mode=${3:-pucks} k
    while ((from <= to)); do
        states "$to"
        if [ "$mode" = follow ]; then
            k=$(awk -v a="$from" '$1 >= a && $2 == 0 { print $1; exit }' "$scratch/states")
        else
            k=$(awk -v a="$from" '$1 >= a && $3 == 0 && $4 == 0 { print $1; exit }' "$scratch/states")
        fi
        [ -n "$k" ] || return 0
        refill "$k"
        if [ "$mode" = follow ]; then press "$k" V; fi
        from=$((k + 1))
    done
}
# following TICK: whether the camera follows after tick TICK.
following() { states "$1" && [ "$(awk -v t="$1" '$1 == t { print $2 }' "$scratch/states")" = 1 ]; }

# Follow: V from the first tick to the last.
Ticks=2000
four_pucks 0
press 0 V
fire 20 $Ticks 20
settle 1 $((Ticks - 1)) follow
ev $((Ticks - 1)) "move 500 400"
write follow "rinkvane-demo 1" "benchmark: four pucks, the camera following the first, flippers firing by keys"

# Turn: the left button held from the first tick, the table swinging 60 degrees either way.
four_pucks 0
drag 0 $((Ticks - 1)) 0 x 2 120
fire 20 $((Ticks - 20)) 20
settle 1 $((Ticks - 1))
write turn "rinkvane-demo 1" "benchmark: four pucks, a left drag turning the table the whole time"

# Intro: the glide ends by tick 200, so all but the last of these frames move.
sed -n '/^[0-9]/p' "$here/timedemo.demo" | awk '$1 < 240' >"$out/intro.body"
{ echo "rinkvane-demo 1"; echo "# benchmark: the intro glide, the start of timedemo.demo"
  cat "$out/intro.body"; echo "239 move 500 400"; } >"$out/intro.demo"
rm "$out/intro.body"

# Mixed: the intro's 240 ticks under the start prompt, then rounds of 2440 ticks, each
# with every input the game takes but the window's (F, Escape) and the sound's.
Ticks=12000
ev 0 "move 500 400"
ev 120 "move 520 410"
four_pucks 240
follows=()
for ((r = 0, base = 300; base < Ticks; r++, base += 2440)); do
    t=$base
    fire $t $((t + 200)) 25                                             # keys 3 and 4
    for ((k = 0; k < 6; ++k)); do click $((t + 200 + 40 * k)) $((k % 2 * 2)); done # both buttons, still
    t=$((t + 440))
    for key in 1 2 9 0; do press $t $key; t=$((t + 30)); done           # the lights off one by one
    for key in 1 2 9 0; do press $t $key; t=$((t + 30)); done           # and on
    for key in A A A S S S S Z Z X X X; do press $t $key; t=$((t + 8)); done # nearer, farther, up, down
    press $t O; t=$((t + 20))
    drag $t $((t + 240)) 0 x 3 150; t=$((t + 250))                      # turning the table
    drag $t $((t + 120)) 2 y 2 40; t=$((t + 130))                        # tilting the view
    press $t O; t=$((t + 10))
    for key in 5 6 7 8 5 6 T Y U I; do press $t $key; t=$((t + 6)); done # strengths
    fire $t $((t + 300)) 20
    press $t V; follows+=("$t $((t + 300))"); t=$((t + 310))             # following puck 0
    press $t N; fire $t $((t + 120)) 30; t=$((t + 120)); press $t N; t=$((t + 10)) # wireframe
    press $t C; fire $t $((t + 200)) 30; t=$((t + 200)); press $t C; t=$((t + 10)) # blend
    press $t M; t=$((t + 30)); press $t L; t=$((t + 30)); press $t P; t=$((t + 30))
    press $t L; press $t L; press $t L; t=$((t + 20))                     # pucks
    press $t ' '; t=$((t + 40)); press $t ' '; t=$((t + 10))             # pause
    press $t H; t=$((t + 40)); press $t H; t=$((t + 10))                # help
    if ((r % 2 == 0)); then
        press $t R; press $t D; t=$((t + 10))                             # scores, level
    else
        press $t G; fire $t $((t + 60)) 20
        press $((t + 10)) Q; press $((t + 40)) W; t=$((t + 70)); press $t G; t=$((t + 10)) # two players
    fi
    fire $t $((base + 2440)) 25
done
events=$(awk -v n=$Ticks '$1 < n' <<<"${events%$'\n'}")$'\n'
ev $((Ticks - 1)) "move 500 400"
# The follow's spans in order, the pucks kept in play between them; V ends a span only
# when the camera still follows then.
t=241
for span in "${follows[@]}"; do
    read -r from to <<<"$span"
    settle $t $((from - 1))
    settle $((from + 1)) $((to - 1)) follow
    if following $to; then press $to V; fi
    t=$((to + 1))
done
settle $t $((Ticks - 1))
write mixed "rinkvane-demo 1" "benchmark: 12,000 ticks of every input, the intro the first 240"
