# "testGUI" shows a GUI of the game tree under a virtual X server: the
# desktop's and a child's colours and the child's text are in the frame,
# and a reload after the file changed rebuilds it.
mkdir -p B/base/guis
cat > B/base/guis/fixture.gui <<'GUI'
windowDef Desktop {
	rect 0, 0, 640, 480
	backcolor 0, 0, 1, 1
	windowDef Red { rect 100, 100, 200, 100 backcolor 1, 0, 0, 1 }
	windowDef Label { rect 100, 300, 400, 100 backcolor 0, 0, 0, 1 forecolor 1, 1, 1, 1 text "HHHH" textscale 1 }
}
GUI
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +testGUI guis/fixture.gui +wait 5 +screenshot +quit > out.txt 2>&1
status=$?
expect_status 0
expect_line "Wrote screenshots/shot00001.tga"
PYTHONPATH="$support" python3 - "$(find S -name shot00001.tga)" <<'PY' || fail "the capture does not show the GUI"
import sys
from virtual_screen import load
pixel = load(sys.argv[1])
assert pixel(50, 240) == (0, 0, 255), pixel(50, 240)
assert pixel(200, 150) == (255, 0, 0), pixel(200, 150)
assert pixel(600, 240) == (0, 0, 255), pixel(600, 240)
lit = sum(1 for x in range(100, 500, 2) for y in range(300, 400, 2) if min(pixel(x, y)) > 128)
assert lit > 20, lit
dark = sum(1 for x in range(100, 500, 2) for y in range(300, 400, 2) if max(pixel(x, y)) < 64)
assert dark > lit, (dark, lit)
PY
# The file touched once it is shown (loaded, its time taken): "reloadGuis"
# rebuilds it.
rm out.txt
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
  +testGUI guis/fixture.gui +echo shown < <(wait_for_line out.txt "^shown" "$hang"
    touch -d '+2 seconds' B/base/guis/fixture.gui; printf 'reloadGuis\nquit\n') > out.txt 2>&1
status=$?
expect_status 0
expect_line "reloading guis/fixture.gui."
