# Readers that refused a file without a word now say its name and why,
# once: declaration files of random bytes, on a dedicated server and in a
# window; a main menu whose first token cannot be read, a glyph file cut
# short and an empty one, a video of random bytes, in a window; a
# configuration whose text a NUL byte ends; a figure whose model names
# nothing.
noise() { python3 -c "import random, sys; random.seed($1); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(600)))"; }
junk="def/junk.def materials/junk.mtr fx/junk.fx newpdas/junk.pda skins/junk.skin"
for file in $junk; do
  mkdir -p "B/base/$(dirname "$file")"
  noise 7 > "B/base/$file"
done
said_once() {
  [ "$(LC_ALL=C grep -ac "^file $1, line [0-9]*: .*; the rest of the file is not read$" out.txt)" -eq 1 ] ||
    fail "$1 was not said once: $(grep -a "$1" out.txt)"
}
printf 'echo before\n\0echo after\n' > B/base/nul.cfg
run +exec nul +quit
expect_status 0
for file in $junk; do said_once "$file"; done
expect_line "exec nul: a NUL byte at 12 ends its text; the 11 bytes after it are not executed"
grep -aqx "before *" out.txt || fail "the text before the NUL byte did not run"
grep -aqx "after *" out.txt && fail "the text after the NUL byte ran"

mkdir -p B/base/guis B/base/fonts/english B/base/video
printf '"windowDef Desktop { rect 0, 0, 640, 480 }\n' > B/base/guis/mainmenu.gui
unzip -p B/base/pak000.pk4 fonts/english/fontImage_12.dat | head -c 20000 > B/base/fonts/english/fontImage_12.dat
noise 3 > B/base/video/junk.roq
in_window +set r_multiSamples 0 $(unseen 3) +testVideo video/junk.roq +quit
expect_status 0
for file in $junk; do said_once "$file"; done
expect_line "file guis/mainmenu.gui, line 1: newline inside string; the gui is empty"
expect_line "RegisterFont: 'fonts/english/fontImage_12.dat' is 20000 bytes, not the 20548 of a glyph file"
expect_line "Couldn't play video/junk.roq: its header is not a RoQ video's"
: > B/base/fonts/english/fontImage_12.dat
in_window +set r_multiSamples 0 $(unseen 3) +quit
expect_status 0
expect_line "RegisterFont: 'fonts/english/fontImage_12.dat' is 0 bytes, not the 20548 of a glyph file"

# A figure whose entity's model names no model definition says which,
# before its error drops the level (and fails the run it was given to).
dmap_rooms
headless +set net_allowCheats 1 +devmap rooms +spawn vorn_ragdoll model nothing_here +quit
expect_status 1
grep -aqE "^axAF::Load: articulated figure 'vorn' for entity '[A-Za-z_0-9]+' at \([-0-9 ]+\) has no or defaulted modelDef 'nothing_here'$" out.txt ||
  fail "the figure's missing model was not named"
