#!/usr/bin/env python3
"""Writes a sine tone as a 16-bit mono 44.1 kHz wave file, or a click (the
tone dying away), or checks that a 16-bit wave file holds a tone of a
frequency:
  wave_tone.py write <file> <hz> <seconds>
  wave_tone.py click <file> <hz> <seconds>
  wave_tone.py beat <file> <hz> <seconds> <beat hz>
  wave_tone.py rise <file> <hz> <second hz> <seconds>
  wave_tone.py check <file> <hz>"""
import math
import struct
import sys
import wave


def read_pcm16(path):
    """Channels, rate and the 16-bit values of a RIFF wave, plain or extensible."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit("%s: not a RIFF wave" % path)
    pos, channels, rate, bits, values = 12, 0, 0, 0, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            values = struct.unpack("<%dh" % (len(body) // 2), body[:len(body) // 2 * 2])
        pos += 8 + size + (size & 1)
    if bits != 16 or values is None:
        sys.exit("%s: %d-bit samples or no data" % (path, bits))
    return channels, rate, values


def write(path, hz, seconds, amplitude=lambda i: 12000):
    frames = int(44100 * seconds)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(struct.pack("<h", int(round(amplitude(i) * math.sin(2 * math.pi * hz * i / 44100))))
                                 for i in range(frames)))


def click(path, hz, seconds):
    """A burst of the tone that dies away to a hundredth within its length."""
    decay = math.log(100.0) / int(44100 * seconds)
    write(path, hz, seconds, lambda i: 20000 * math.exp(-decay * i))


def beat(path, hz, seconds, beat_hz):
    """Two tones beat_hz apart, their sum swelling and fading beat_hz times a
    second. Whole cycles of both in the length let the sound loop cleanly."""
    frames = int(44100 * seconds)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(struct.pack("<h", int(round(
            7000 * (math.sin(2 * math.pi * hz * i / 44100) + math.sin(2 * math.pi * (hz + beat_hz) * i / 44100)))))
            for i in range(frames)))


def rise(path, hz, second_hz, seconds):
    """The first tone for half the length, then the second, each fading in
    and out over a hundredth of a second so the step does not click."""
    frames = int(44100 * seconds)
    half = frames // 2
    ramp = 441

    def sample(i, f, n):
        return 12000 * min(1.0, i / ramp, (n - i) / ramp) * math.sin(2 * math.pi * f * i / 44100)

    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"".join(struct.pack("<h", int(round(
            sample(i, hz, half) if i < half else sample(i - half, second_hz, frames - half))))
            for i in range(frames)))


def amplitude(samples, rate, hz):
    """The amplitude of the samples' component at the frequency."""
    re = sum(v * math.cos(2 * math.pi * hz * n / rate) for n, v in enumerate(samples))
    im = sum(v * math.sin(2 * math.pi * hz * n / rate) for n, v in enumerate(samples))
    return 2 * math.hypot(re, im) / len(samples)


def piece_amplitudes(samples, rate, hz, seconds=0.1):
    """The amplitude of the frequency in each short piece of the samples. A
    beating tone fades to nothing and turns its phase at each null, so one
    long window can average it away; short pieces each see it whole."""
    size = max(1, int(rate * seconds))
    return [amplitude(samples[i:i + size], rate, hz) for i in range(0, len(samples) - size + 1, size)]


def check(path, hz):
    channels, rate, values = read_pcm16(path)
    left = values[::channels]
    loud = [i for i, v in enumerate(left) if abs(v) > 1000]
    if len(loud) < rate // 4:
        sys.exit("%s: no tone (%d loud frames of %d)" % (path, len(loud), len(left)))
    span = left[loud[0]:loud[-1]]
    crossings = sum(1 for a, b in zip(span, span[1:]) if a < 0 <= b)
    found = crossings * rate / len(span)
    if abs(found - hz) > hz * 0.02:
        sys.exit("%s: a tone of %.1f Hz, not %s Hz" % (path, found, hz))
    print("%s: %.1f Hz over %.2f s" % (path, found, len(span) / rate))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
    elif sys.argv[1] == "click":
        click(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
    elif sys.argv[1] == "rise":
        rise(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
    elif sys.argv[1] == "beat":
        beat(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
    else:
        check(sys.argv[2], float(sys.argv[3]))
