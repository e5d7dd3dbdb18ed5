#!/bin/sh
# The live preview of a skin named with --skin, in the real program under
# Xvfb: with a rune open, the reading log's colour is changed in the skin
# folder; the log shows the new colour within a second and the rune stays
# open. A change that does not load is told on standard error and the
# screen keeps the skin in force; so does a change the skin check refuses.
# Five saves of a skin of a newer version open no box.
# Usage: live_skin.sh PROGRAM BUILD_DIR
set -eu
. "$(dirname "$0")/lib.sh"

skin="$E2E_WORK/Береста проба"
mkdir -p "$skin"
cp "$BUILD/generated/skin/Options.dat" "$BUILD/generated/skin/Master.bmp" \
    "$BUILD/generated/skin/ButtonHuge.bmp" "$BUILD/generated/skin/Bg_b.jpg" "$skin/"

e2e_start_x
e2e_start_program "$PROGRAM" --skin "$skin"
e2e_wait_for_backs "$BUILD/e2e-live-start.png"

# The log's inside, clear of its border and scroll bars (it lies at
# (354, 48) of the client area, 431 x 433; Image1 is at (24, 48)).
lx=$((E2E_X0 - 24 + 354 + 10)); ly=$((E2E_Y0 - 48 + 48 + 10))
red() { e2e_count_colour "$1" $lx $ly 300 300 "#FF0000" || true; } # grep -c ends 1 on none

# One rune open.
xdotool mousemove $((E2E_X0 + 26)) $((E2E_Y0 + 38)) click 1
sleep 0.5
[ "$(red "$BUILD/e2e-live-start.png")" -eq 0 ] || fail "the log is red before the change"

# The log's colour in the skin becomes pure red (0x0000FF as BGR).
sed -i '/^\[EDIT\]/,/^\[/ s/^COLOR=.*/COLOR=255/' "$skin/Options.dat"
i=0
while :; do
    sleep 0.2
    e2e_screenshot "$BUILD/e2e-live-changed.png"
    n=$(red "$BUILD/e2e-live-changed.png")
    [ "$n" -gt 60000 ] && break
    i=$((i + 1))
    [ $i -gt 10 ] && fail "the log did not turn red within 2 s ($n red pixels)"
done
backs=$("$E2E_TOOLS/charolist-e2e-find" "$BUILD/e2e-live-changed.png" \
    "$E2E_BUILD/generated/art/back.bmp" | grep -c . || true)
[ "$backs" -eq 23 ] || fail "the opened rune did not stay open ($backs backs on screen)"

# Waits for PATTERN on standard error after a change that must not load,
# then holds the screen to the red log of the skin in force.
expect_refused() { # WHAT PATTERN SHOT
    i=0
    until grep -q "$2" "$E2E_WORK/program.log"; do
        sleep 0.2
        i=$((i + 1))
        [ $i -gt 15 ] && fail "no error on standard error for $1"
    done
    e2e_screenshot "$3"
    [ "$(red "$3")" -gt 60000 ] || fail "the skin in force changed after $1"
}

# A broken change: the error on standard error, the red log stays.
sed -i '/^\[EDIT\]/,/^\[/ s/^COLOR=255/COLOR=255\nGRADIENTDATA=1;x;3;4;5/' "$skin/Options.dat"
expect_refused "the broken skin" "did not load, the skin in force stays" \
    "$BUILD/e2e-live-broken.png"

# A change that the skin check refuses (the menu bar's section renamed):
# told with its section on standard error, and the red log stays.
sed -i 's/^GRADIENTDATA=1;x;3;4;5$//; s/^\[MENULINE\]/[MENULINE2]/' "$skin/Options.dat"
expect_refused "the skin the check refuses" \
    "\[MENULINE\] -: the program's windows are painted from this section" \
    "$BUILD/e2e-live-refused.png"

# A skin of a newer version, saved five times: no box ever opens (the
# program keeps one window), the note is told once, the last save shows,
# and the program still answers a click on its button.
sed -i 's/^\[MENULINE2\]/[MENULINE]/; s/^VERSION=.*/VERSION=8.5/' "$skin/Options.dat"
windows() { xdotool search --onlyvisible --pid "$E2E_APID" 2>/dev/null | grep -c . || true; }
for colour in 1 2 3 4 65280; do
    sed -i '/^\[EDIT\]/,/^\[/ s/^COLOR=.*/COLOR='"$colour"'/' "$skin/Options.dat"
    sleep 0.6
    [ "$(windows)" -eq 1 ] || fail "a box opened during a live reload ($(windows) windows)"
done
green() { e2e_count_colour "$1" $lx $ly 300 300 "#00FF00" || true; }
i=0
while :; do
    sleep 0.2
    e2e_screenshot "$BUILD/e2e-live-newer.png"
    g=$(green "$BUILD/e2e-live-newer.png")
    [ "$g" -gt 60000 ] && break
    i=$((i + 1))
    [ $i -gt 10 ] && fail "the last save of the newer skin did not show ($g green pixels)"
done
notes=$(grep -c "not completely supported" "$E2E_WORK/program.log" || true)
[ "$notes" -eq 1 ] || fail "the newer version's note was told $notes times"
# "Обновить руны" (below the slots) turns the opened rune face down again.
xdotool mousemove $((E2E_X0 + 160)) $((E2E_Y0 + 476)) click 1
sleep 0.5
e2e_screenshot "$BUILD/e2e-live-answers.png"
backs=$("$E2E_TOOLS/charolist-e2e-find" "$BUILD/e2e-live-answers.png" \
    "$E2E_BUILD/generated/art/back.bmp" | grep -c . || true)
[ "$backs" -eq 24 ] || fail "a click after the reloads was not answered ($backs backs on screen)"
[ "$(windows)" -eq 1 ] || fail "a box is open at the end ($(windows) windows)"
echo "e2e live skin: $n red pixels in the log after the change, $g green after five newer saves"
