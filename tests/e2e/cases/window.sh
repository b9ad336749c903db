windowed +quit
expect_status 0
expect_line "Disable multi-threading rendering"
expect_line "Using 8 color bits, 24 depth, 8 stencil display"
grep -aq "Couldn't set GL mode" out.txt && fail "the first mode was refused"
grep -aq "Render thread" out.txt && fail "a render thread started without r_multithread"
# The GL layer's start-up made its settings file and option files below
# the configuration path in use.
grep -aqx "LIBGL_NOPSA 1" C/Vitreo/vitreo.cfg || fail "no GL layer settings file"
[ "$(cat C/Vitreo/LIBGL_MIPMAP)" = 3 ] || fail "no GL layer option file"
[ -e X/palvex/Vitreo ] && fail "the GL layer's files ignored fs_configpath"
# The driver's strings and extensions, and the back end chosen from them.
windowed +set r_multiSamples 0 +gfxInfo +listFramebuffers +envshot +envshot base +benchmark +reportImageDuplication +quit
expect_status 0
# Mesa has framebuffer objects, so their list prints nothing.
grep -aq "GL_EXT_framebuffer_object is not available." out.txt && fail "the driver's framebuffer objects were not found"
expect_line "USAGE: envshot <basename> [size] [blends]"
expect_line "No primary view."
expect_line "No primaryView for benchmarking"
expect_line "Images with duplicated contents:"
grep -aqE "^[0-9]+ / [0-9]+ collisions$" out.txt || fail "no image duplication summary"
grep -aq "^OpenGL renderer: .*llvmpipe" out.txt || fail "no llvmpipe renderer line"
expect_line "...using GL_ARB_multitexture"
expect_line "X..GL_EXT_shared_texture_palette not found"
expect_line "using ARB2 AmigaOS4 renderSystem"
grep -aq "^GL_RENDERER: .*llvmpipe" out.txt || fail "gfxInfo names no llvmpipe"
expect_line "ARB path ENABLED"
expect_line "ARB2 path ENABLED (ACTIVE)"
# Screenshots of a frame, the same with the render thread;
# numbers skip the files that exist, and bad sizes are refused.
windowed +set r_multiSamples 0 +set r_clear "0 0 1" +screenshot +screenshot 300 7 +screenshot 0 5 +screenshot 30000 30000 +quit
expect_status 0
expect_line "Wrote screenshots/shot00001.tga"
expect_line "Wrote screenshots/shot00002.tga"
expect_line "screenshot: bad size 0 x 5"
expect_line "screenshot: bad size 30000 x 30000"
windowed +set r_multiSamples 0 +set r_multithread 1 +set r_clear "0 0 1" +screenshot +quit
expect_status 0
expect_line "Wrote screenshots/shot00003.tga"
# A full restart makes the context anew, on either thread, and frames
# still capture; a partial one keeps it.
for thread in 0 1; do
  windowed +set r_multiSamples 0 +set r_multithread $thread +set r_clear "0 0 1" +vid_restart +vid_restart partial \
    +screenshot after_restart_$thread.tga +quit
  expect_status 0
  [ "$(grep -ac -- '----- Initializing OpenGL -----' out.txt)" = 2 ] || fail "vid_restart made no second context"
  expect_line "Wrote after_restart_$thread.tga"
done
cmp -s "$(find S -name after_restart_0.tga)" "$(find S -name after_restart_1.tga)" || fail "the restarts' captures differ"
shots=$(find S -name 'shot0000*.tga' | sort)
python3 - $shots <<'PY' || fail "the screenshots are not the window's frame"
import sys
first, small, threaded = (open(name, 'rb').read() for name in sys.argv[1:])
width, height = first[12] | first[13] << 8, first[14] | first[15] << 8
assert (first[2], first[16]) == (2, 24) and len(first) == 18 + width * height * 3, first[:18]
# Without a map or a menu the console fills the frame (its lines differ
# with the render thread's); the small shot is drawn at its own size.
assert small[12:16] == bytes([44, 1, 7, 0]) and len(small) == 18 + 300 * 7 * 3
assert threaded[:18] == first[:18] and len(threaded) == len(first)
assert first[18:].count(first[18:21]) * 3 != len(first) - 18
PY
windowed +set r_multithread 1 +quit
expect_status 0
expect_line "Enable multi-threading rendering"
# The context moves to the thread and back, and the thread stops before
# the window's GL shuts down.
order=$(grep -aE '^(GLimp_|\[Morrow\]|Using |Shutting down OpenGL)' out.txt | sed -E 's/start -> [0-9]+\(/start -> N(/')
expected='Using 8 color bits, 24 depth, 8 stencil display
GLimp_DeactivateContext
[Morrow]: Render thread start -> N(render_thread)
[Morrow]: Enter vorn3 render thread -> render_thread
GLimp_ActivateContext
GLimp_DeactivateContext
[Morrow]: Leave vorn3 render thread -> render_thread
GLimp_ActivateContext
[Morrow]: Render thread shutdown -> render_thread
Shutting down OpenGL subsystem'
[ "$order" = "$expected" ] || fail "render thread lines out of order: $order"
