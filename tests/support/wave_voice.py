#!/usr/bin/env python3
"""Writes the player's voice and body sounds as 16-bit mono waves at 44100 Hz.

Usage: wave_voice.py <out.wav> <kind>, kind one of pain, death, land,
heartbeat, gasp.
"""
import math
import random
import struct
import sys
import wave

RATE = 44100


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s))))) for s in samples))


def sweep(seconds, start_hz, end_hz, loudness):
    """A tone gliding from one pitch to another, swelling and fading."""
    frames = int(RATE * seconds)
    phase = 0.0
    for i in range(frames):
        t = i / frames
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / RATE
        yield loudness * math.sin(math.pi * t) * (math.sin(phase) + 0.3 * math.sin(2 * phase))


def thud(seconds, hz, loudness):
    frames = int(RATE * seconds)
    decay = math.log(200.0) / frames
    for i in range(frames):
        yield loudness * math.exp(-decay * i) * math.sin(2 * math.pi * hz * i / RATE)


def heartbeat():
    """Two beats, the second softer, in half a second."""
    silence = [0.0] * int(RATE * 0.12)
    return list(thud(0.12, 60, 24000)) + silence + list(thud(0.12, 55, 16000)) + [0.0] * int(RATE * 0.14)


def gasp():
    """Breath: noise that swells and fades."""
    rng = random.Random(7)
    frames = int(RATE * 0.4)
    last = 0.0
    for i in range(frames):
        last = 0.7 * last + 0.3 * rng.uniform(-1.0, 1.0)
        yield 20000 * math.sin(math.pi * i / frames) * last


KINDS = {
    "pain": lambda: sweep(0.3, 420, 260, 14000),
    "death": lambda: sweep(1.0, 380, 120, 16000),
    "land": lambda: thud(0.15, 80, 22000),
    "heartbeat": heartbeat,
    "gasp": gasp,
}

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in KINDS:
        sys.exit(__doc__)
    write(sys.argv[1], KINDS[sys.argv[2]]())
