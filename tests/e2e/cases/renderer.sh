# Under a virtual X server: every program the renderer loads ships with
# the game; settings that once ended the program are drawn or clamped;
# a GUI from a pak larger than a frame-memory block is drawn.
windowed +set r_multiSamples 0 +quit
expect_status 0
[ "$(grep -ac '^Loading external shader ARB2 == glprogs/' out.txt)" = 13 ] || fail "not every program was loaded"
grep -aqE '^: (File|!!ARB|END) not found$|GL_PROGRAM_ERROR' out.txt && fail "a program failed to load"
windowed +set r_multiSamples 0 +set r_lockSurfaces 1 +screenshot +vid_restart +screenshot +quit
expect_status 0
expect_line "Wrote screenshots/shot00002.tga"
windowed +set r_multiSamples 0 +set r_screenFraction 0 +screenshot +quit
expect_status 0
expect_line "r_screenFraction 0 is out of range, set to 1"
expect_line "Wrote screenshots/shot00003.tga"
# 10,000 windows: their vertices take 2.4 MB of frame memory.
python3 - B/base/pak001.pk4 <<'PY' || fail "no GUI pak written"
import sys, zipfile
lines = ["windowDef Desktop {", "\trect 0, 0, 640, 480", "\tbackcolor 0, 0, 1, 1"]
for i in range(10000):
    lines.append("\twindowDef W%d { rect %d, %d, 6, 4 backcolor 1, 0, 0, 1 }" % (i, i % 100 * 6, i // 100 * 4))
lines.append("}")
with zipfile.ZipFile(sys.argv[1], "w") as pak:
    pak.writestr("guis/many.gui", "\n".join(lines) + "\n")
PY
windowed +set r_multiSamples 0 +testGUI guis/many.gui +wait 3 +screenshot +quit
expect_status 0
expect_line "Wrote screenshots/shot00004.tga"
PYTHONPATH="$support" python3 - "$(find S -name shot00004.tga)" <<'PY' || fail "the capture does not show the GUI's windows"
import sys
from virtual_screen import load
pixel = load(sys.argv[1])
for x, y in ((3, 2), (320, 200), (597, 397)):
    assert pixel(x, y) == (255, 0, 0), (x, y, pixel(x, y))
assert pixel(320, 440) == (0, 0, 255), pixel(320, 440)
PY
