#!/usr/bin/env python3
"""Writes a burst of noise as a 16-bit mono 44.1 kHz wave file, loud at once
and fading linearly to silence, the same bytes every run:
  wave_noise.py <file> <seconds>"""
import random
import struct
import sys
import wave


def write(path, seconds):
    frames = int(44100 * seconds)
    noise = random.Random(1)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(struct.pack("<h", int(16000 * (1 - i / frames) * noise.uniform(-1, 1)))
                                 for i in range(frames)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write(sys.argv[1], float(sys.argv[2]))
