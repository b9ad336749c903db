# As a user would: "testGUI" on a GUI whose choice is bound to com_showFPS,
# the mouse moved onto the choice and clicked (pushed by the driver, see
# tests/gui/user), then "quit": the configuration file holds the new value,
# and the next start reads it back, so a second click turns it off again.
mkdir -p B/base/guis
cat > B/base/guis/showfps.gui <<'GUI'
windowDef Desktop {
	rect 0, 0, 640, 480
	choiceDef ShowFPS {
		rect 200, 200, 240, 40
		choices "Off;On"
		cvar "com_showFPS"
	}
}
GUI
clicked() {
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" "$@" $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +testGUI guis/showfps.gui > out.txt 2>&1
  status=$?
}
clicked 300 220
expect_status 0
grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "the click did not reach the configuration file"
# A click beside the choice changes nothing.
clicked 100 100
expect_status 0
grep -aq $'^seta com_showFPS "1"\r$' C/brask/vorn3.cfg || fail "a click beside the choice changed the setting"
clicked 300 220
expect_status 0
grep -aq $'^seta com_showFPS "0"\r$' C/brask/vorn3.cfg || fail "the second click did not turn the setting off"
# The scroll bars' images ship in the base pak.
python3 - B/base/pak000.pk4 <<'PY' || fail "the scroll-bar images are missing from the base pak"
import sys, zipfile
pak = zipfile.ZipFile(sys.argv[1])
for image in ("scrollbarv", "scrollbarh", "scrollbar_thumb"):
    data = pak.read("guis/assets/%s.tga" % image)
    assert data[2] == 2 and data[12] | data[13] << 8 == 16 and data[14] | data[15] << 8 == 16, image
PY
