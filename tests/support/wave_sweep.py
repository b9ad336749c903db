#!/usr/bin/env python3
"""Writes a noise sweep as a 16-bit mono 44.1 kHz wave file: noise through a
one-pole low-pass whose cut-off glides between two frequencies, fading in
and out, the same bytes every run:
  wave_sweep.py <file> <from hz> <to hz> <seconds>"""
import math
import random
import struct
import sys
import wave


def write(path, start_hz, end_hz, seconds):
    frames = int(44100 * seconds)
    noise = random.Random(2)
    level, samples = 0.0, []
    for i in range(frames):
        t = i / frames
        hz = start_hz * (end_hz / start_hz) ** t
        k = 1 - math.exp(-2 * math.pi * hz / 44100)
        level += k * (noise.uniform(-1, 1) - level)
        envelope = min(1.0, t * 10, (1 - t) * 10)
        samples.append(struct.pack("<h", int(max(-32767, min(32767, 40000 * envelope * level)))))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(samples))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    write(sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]))
