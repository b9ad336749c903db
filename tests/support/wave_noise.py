#!/usr/bin/env python3
"""Writes a burst of noise as a 16-bit mono 44.1 kHz wave file, loud at once
and fading linearly to silence, or with "fast" dying away to a hundredth at
once, the same bytes every run:
  wave_noise.py <file> <seconds> [fast]"""
import math
import random
import struct
import sys
import wave


def write(path, seconds, fast=False):
    frames = int(44100 * seconds)
    noise = random.Random(1)
    decay = math.log(100.0) / frames
    envelope = (lambda i: math.exp(-decay * i)) if fast else (lambda i: 1 - i / frames)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(struct.pack("<h", int(16000 * envelope(i) * noise.uniform(-1, 1)))
                                 for i in range(frames)))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "fast"):
        sys.exit(__doc__)
    write(sys.argv[1], float(sys.argv[2]), len(sys.argv) == 4)
