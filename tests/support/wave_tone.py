#!/usr/bin/env python3
"""Writes a sine tone as a 16-bit mono 44.1 kHz wave file, or a click (the
tone dying away), or checks that a 16-bit wave file holds a tone of a
frequency:
  wave_tone.py write <file> <hz> <seconds>
  wave_tone.py click <file> <hz> <seconds>
  wave_tone.py beat <file> <hz> <seconds> <beat hz>
  wave_tone.py rise <file> <hz> <second hz> <seconds>
  wave_tone.py check <file> <hz>
or finds where tones stand in a recording, one line a frequency with the
spans (in seconds) of the 50 ms windows that hold it, failing when one of
them is nowhere:
  wave_tone.py find <file> <hz> [<hz> ...]"""
import array
import math
import struct
import sys
import wave


def read_pcm16(path, after=0, before=None):
    """Channels, rate and the 16-bit values of a RIFF wave, plain or extensible;
    only those written after the file held the given bytes (and, with a
    second count, before it held that many)."""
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
            skip = max(0, after - pos - 8) // (2 * channels) * 2 * channels
            if before is not None:
                body = body[:max(0, before - pos - 8)]
            body = body[skip:]
            # Two bytes a value: a recording of minutes, as a tuple of ints,
            # would take gigabytes.
            values = array.array("h", body[:len(body) // 2 * 2])
            if sys.byteorder == "big":
                values.byteswap()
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


def goertzel(samples, rate, hz):
    """The amplitude of the samples' component at the frequency, by the
    Goertzel recurrence: one multiply a sample for one frequency."""
    coefficient = 2 * math.cos(2 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for v in samples:
        s1, s2 = v + coefficient * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - coefficient * s1 * s2
    return 2 * math.sqrt(max(power, 0.0)) / len(samples)


def tone_windows(channels, rate, hzs, seconds=0.05, ratio=4.0, floor=100.0):
    """For each frequency the start times of the windows where it stands
    clearly above the rest: at least floor loud on some channel and ratio
    times louder there than three bins either side of it. Those neighbours
    sit on whole cycles of the window, where a steady tone at the frequency
    leaves nothing, while noise, clicks and the sweep of a falling sound
    fill them as much as the frequency itself."""
    size = int(rate * seconds)
    step = 3 * rate / size
    found = {hz: [] for hz in hzs}
    for start in range(0, min(len(c) for c in channels) - size + 1, size):
        parts = [c[start:start + size] for c in channels]
        for hz in hzs:
            for part in parts:
                level = goertzel(part, rate, hz)
                if level >= floor and level >= ratio * max(goertzel(part, rate, hz - step), goertzel(part, rate, hz + step)):
                    found[hz].append(start / rate)
                    break
    return found


def spans(times, seconds=0.05):
    """Window start times joined into runs: (first start, last end) pairs."""
    runs = []
    for t in times:
        if runs and t - runs[-1][1] < seconds / 2:
            runs[-1][1] = t + seconds
        else:
            runs.append([t, t + seconds])
    return [tuple(r) for r in runs]


def find(path, hzs):
    channels, rate, values = read_pcm16(path)
    found = tone_windows([values[c::channels] for c in range(channels)], rate, hzs)
    for hz in hzs:
        print("%g Hz: %s" % (hz, " ".join("%.2f-%.2f" % r for r in spans(found[hz])) or "none"))
    missing = [hz for hz in hzs if not found[hz]]
    if missing:
        sys.exit("%s: no tone of %s Hz" % (path, ", ".join("%g" % hz for hz in missing)))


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
    elif sys.argv[1] == "find":
        find(sys.argv[2], [float(hz) for hz in sys.argv[3:]])
    else:
        check(sys.argv[2], float(sys.argv[3]))
