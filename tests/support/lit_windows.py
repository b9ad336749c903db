"""Checks captures of "guis/vorn_lit.gui" drawn by the "arb2", "glsl" and
"arb" back ends: the banner and the pool are lit inside their windows on
every path, like "arb2" within tolerance (the banner pixel for pixel, the
rippling pool, whose waves stand where the shot's time puts them, on the
whole), what the models leave of each window shows the desktop's colour on
every path, and the pool moves between the two "glsl" captures.
Usage: lit_windows.py <arb2.tga> <glsl.tga> <glsl-later.tga> <arb.tga>"""
import sys

from virtual_screen import load

WINDOWS = {'banner': (24, 120, 280, 240), 'pool': (336, 120, 280, 240)}
arb2, glsl, later, arb = (load(name) for name in sys.argv[1:5])
background = arb2(5, 5)


def points(window):
    x0, y0, w, h = WINDOWS[window]
    return [(x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2)]


def apart(p, q):
    return max(abs(a - b) for a, b in zip(p, q))


for window in WINDOWS:
    # The model's pixels in the reference: unlike the window's background.
    model = [xy for xy in points(window) if apart(arb2(*xy), background) > 24]
    assert len(model) > len(points(window)) // 20, (window, 'too little of the model shows', len(model))
    lit = [xy for xy in model if max(arb2(*xy)) > 128]
    assert len(lit) > len(model) // 4, (window, 'the model is not lit', len(lit), len(model))
    for name, shot in (('glsl', glsl), ('arb', arb)):
        if window == 'banner':
            off = [xy for xy in model if apart(shot(*xy), arb2(*xy)) > 24]
            assert len(off) <= len(model) // 20, (window, name, 'differs from arb2', len(off), len(model))
        else:
            means = [sum(picture(*xy)[c] for xy in model) / len(model) for picture in (shot, arb2) for c in range(3)]
            assert max(abs(means[c] - means[c + 3]) for c in range(3)) <= 12, (window, name, 'differs from arb2', means)
        bright = [xy for xy in lit if max(shot(*xy)) > 128]
        assert len(bright) > len(lit) * 9 // 10, (window, name, 'is not lit', len(bright), len(lit))
    # The desktop shows through what the model leaves of its window, as
    # it does in the reference; the rippling pool's edge may stand a
    # pixel or two elsewhere.
    behind = [xy for xy in points(window) if apart(arb2(*xy), background) <= 2]
    assert len(behind) > len(points(window)) // 20, (window, 'no desktop shows in the window')
    for name, shot in (('glsl', glsl), ('arb', arb)):
        kept = [xy for xy in behind if apart(shot(*xy), background) <= 2]
        assert len(kept) >= len(behind) * 98 // 100, (window, name, 'changes the desktop behind the model',
                                                      len(kept), len(behind), shot(*behind[0]), background)
    # Nothing of the model outside its window.
    x0, y0, w, h = WINDOWS[window]
    outside = [(x, y0 - 4) for x in range(x0, x0 + w, 2)] + [(x, y0 + h + 4) for x in range(x0, x0 + w, 2)]
    assert all(apart(arb2(*xy), background) <= 24 for xy in outside), (window, 'drawn outside its window')

moved = [xy for xy in points('pool') if apart(glsl(*xy), later(*xy)) > 8]
assert len(moved) > 20, ('the pool does not move', len(moved))
still = [xy for xy in points('banner') if apart(glsl(*xy), later(*xy)) > 8]
print('pool moved at', len(moved), 'points; banner at', len(still))
