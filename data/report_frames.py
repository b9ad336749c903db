#!/usr/bin/env python3
"""Draws the frames of the station report video: a bar sweeping across a
field whose colour turns, so any two frames half a second apart differ.

    report_frames.py DIR COUNT       writes DIR/report_00000.tga ... and DIR/report.par
    report_frames.py --welcome FILE  writes the PDA's picture for no video selected
"""
import os
import struct
import sys

SIZE = 128


def frame(index, count):
    phase = index / count
    bar = int(phase * SIZE)
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            if abs(x - bar) < 12:
                pixel = (255, 255, 255)
            else:
                pixel = (int(255 * phase), 80 + (y * 96) // SIZE, int(255 * (1 - phase)))
            r, g, b = pixel
            row += bytes((b, g, r))
        rows.append(bytes(row))
    # Uncompressed true colour, bottom row first.
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 24, 0)
    return header + b''.join(reversed(rows))


def welcome():
    """A dark blue field with a lighter frame."""
    rows = []
    for y in range(SIZE):
        edge = y < 6 or y >= SIZE - 6
        rows.append(b''.join(bytes((200, 160, 90)) if edge or x < 6 or x >= SIZE - 6 else bytes((90, 40, 10))
                             for x in range(SIZE)))
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 24, 0)
    return header + b''.join(reversed(rows))


def main():
    if sys.argv[1] == '--welcome':
        os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True)
        with open(sys.argv[2], 'wb') as f:
            f.write(welcome())
        return
    out, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    for i in range(count):
        with open(os.path.join(out, 'report_%05i.tga' % i), 'wb') as f:
            f.write(frame(i, count))
    with open(os.path.join(out, 'report.par'), 'w') as f:
        f.write('INPUT_DIR video/frames\nFILENAME video/vorn_report.roq\n\nINPUT\n'
                'report_*.tga [00000-%05i]\nEND_INPUT\n' % (count - 1))


if __name__ == '__main__':
    main()
