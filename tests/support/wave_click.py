#!/usr/bin/env python3
"""Writes a click as a 16-bit mono 44.1 kHz wave file: a burst of a tone
that dies away within its length.
  wave_click.py <file> <hz> <seconds>"""
import math
import struct
import sys
import wave


def write(path, hz, seconds):
    frames = int(44100 * seconds)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        # Falls to a hundredth by the end.
        decay = math.log(100.0) / frames
        out.writeframes(b"".join(
            struct.pack("<h", int(round(20000 * math.exp(-decay * i) * math.sin(2 * math.pi * hz * i / 44100))))
            for i in range(frames)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    write(sys.argv[1], float(sys.argv[2]), float(sys.argv[3]))
