# View notes in the slice, taken by the program with a hand on the mouse and
# the keyboard (tests/gui/user): "takeViewNotes" opens the note screen over
# the view; the note typed into its field and sent with its button is
# written below the save path with a picture of the view, and the counter
# goes up; "takeViewNotes2" with two people picked writes the picture into
# both people's folders. Another process's "showViewNotes" takes the player
# to the noted view with the note on the HUD, and "closeViewNotes" hides it.
# The note panel stands at 60, 250; its field at 70, 280, its "Note" button
# at 400, 436, the people list at 410, 310 with rows 16 apart.
{
  echo "frames 20"; echo "console setviewpos 545 282 68 180"; echo "frames 5"
  echo "console takeViewNotes probe"; echo "frames 5"
  click 300 292; echo "type door sticks"; echo "frames 2"
  echo "console screenshot typed.tga"; echo "frames 2"
  click 440 448; echo "frames 5"
  echo "console takeViewNotes2 pair"; echo "frames 5"
  click 300 292; echo "type both look"; echo "frames 2"
  click 450 314
  echo "key 306 down"; echo "frames 1"; click 450 330; echo "key 306 up"; echo "frames 2"
  click 440 448; echo "frames 5"
  echo "console quit"
} > notes.txt
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" --script notes.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +set r_aspectRatio 0 +set com_fixedTic 1 +set net_allowCheats 1 +map slice > out.txt 2>&1
status=$?
expect_status 0
notes=S/brask/viewnotes
[ -s "$notes/maps/slice/probe01001.tga" ] || fail "no picture of the noted view: $(find S -type f)"
printf '"view"\t( 545 282 68.25 )\t( -1 -0 -0 0 -1 0 0 0 1 )\r\n"comments"\t"probe01001: door sticks"\r\n\r\n' |
  cmp -s - "$notes/maps/slice/probe.txt" || fail "the note file is $(od -c "$notes/maps/slice/probe.txt")"
# The counter, little-endian: 1000 unread, 1001 after the first note, 1002
# after the second.
[ "$(od -An -tu4 --endian=little "$notes/notenumber.dat" | tr -d ' ')" = 1002 ] || fail "the counter is $(od -An -tx1 "$notes/notenumber.dat")"
for person in Ada Bela; do
  find "$notes/MustFix_Viewnotes" -path "*/$person/pair01002.tga" -size +1k | grep -q . ||
    fail "no picture for $person: $(find "$notes" -type f)"
done
grep -aq '"comments"	"pair01002: both look"' S/brask/MustFix_Viewnotes/viewNotes.txt ||
  fail "the extended note's text was not written"
mkdir -p shown/S/brask shown/C && ln -s "$tree/B" shown/B && cp -r "$notes" shown/S/brask/ || fail "no notes to show"
# shellcheck disable=SC2046
(cd shown && vorn3=$game in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set com_fixedTic 1 \
  +set net_allowCheats 1 +map slice $(unseen 10) +showViewNotes probe +wait 3 +where +screenshot shown.tga \
  +closeViewNotes +wait 3 +screenshot closed.tga +quit; exit "$status")
status=$?
cp shown/out.txt out.txt
expect_status 0
# Taken to the noted view: the eye where it was (68.25), the same facing.
grep -aqE '^\(545 282 68(\.[0-9]+)?\) 180\.0$' out.txt || fail "the player is not at the noted view"
PYTHONPATH="$support" python3 - S/brask typed.tga shown/S/brask <<'PY' || fail "the notes do not show as they should"
import sys
from virtual_screen import load, count
typed, shown, closed = load(sys.argv[1] + "/" + sys.argv[2]), load(sys.argv[3] + "/shown.tga"), load(sys.argv[3] + "/closed.tga")
def panel(rgb):
    return all(abs(a - b) <= 12 for a, b in zip(rgb, (22, 22, 52))) or max(rgb) < 40
# The panel over the view; the typed text light in the black field.
assert panel(typed(100, 400)) and not panel(typed(320, 100)), (typed(100, 400), typed(320, 100))
lit = sum(1 for x in range(72, 300) for y in range(283, 302) if min(typed(x, y)) > 120)
assert lit > 10, lit
# The note's text, yellowish, in the HUD's box; gone once closed.
def note_text(rgb):
    return rgb[0] > 120 and rgb[1] > 120 and rgb[2] < rgb[0] - 30
def in_box(image):
    return sum(1 for x in range(24, 280) for y in range(332, 348) if note_text(image(x, y)))
assert in_box(shown) > 15 and in_box(closed) < 3, (in_box(shown), in_box(closed))
PY
