#!/usr/bin/env python3
"""wave_tone.py's search for tones in a recording, on a stereo wave made
here: a hum under everything, tones at known times, two of them 20 ms apart
(the second on the right channel only) and one frequency never played."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wave_tone

RATE = 44100
# (hz, start s, end s, channels)
TONES = [(1000, 0.20, 0.50, (0, 1)), (3000, 0.60, 0.70, (0, 1)), (3300, 0.72, 0.85, (1,))]


def recording(path):
    frames = RATE
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        data = []
        for i in range(frames):
            t = i / RATE
            for channel in (0, 1):
                v = 9000 * math.sin(2 * math.pi * 110 * t)
                for hz, start, end, where in TONES:
                    if channel in where and start <= t < end:
                        v += 6000 * math.sin(2 * math.pi * hz * t)
                data.append(struct.pack("<h", int(round(v))))
        out.writeframes(b"".join(data))


class FindTones(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.folder.name, "tones.wav")
        recording(cls.path)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_each_tone_is_found_in_its_own_windows_only(self):
        channels, rate, values = wave_tone.read_pcm16(self.path)
        found = wave_tone.tone_windows([values[0::2], values[1::2]], rate, [1000, 3000, 3300, 5300])
        spans = {hz: [(round(a, 2), round(b, 2)) for a, b in wave_tone.spans(times)] for hz, times in found.items()}
        self.assertEqual(spans[1000], [(0.20, 0.50)])
        self.assertEqual(spans[3000], [(0.60, 0.70)])
        # It starts 20 ms into a window: that window may or may not count,
        # but none before, and the earlier tone's windows stay its own.
        self.assertIn(spans[3300], ([(0.70, 0.85)], [(0.75, 0.85)]))
        self.assertEqual(spans[5300], [])
        self.assertLess(found[3000][-1], found[3300][0])

    def test_the_command_prints_the_spans_and_fails_on_an_absent_tone(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wave_tone.py")
        run = subprocess.run([sys.executable, script, "find", self.path, "1000", "3000"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "1000 Hz: 0.20-0.50\n3000 Hz: 0.60-0.70\n")
        run = subprocess.run([sys.executable, script, "find", self.path, "1000", "5300"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "1000 Hz: 0.20-0.50\n5300 Hz: none\n")
        self.assertEqual(run.stderr, "%s: no tone of 5300 Hz\n" % self.path)


if __name__ == "__main__":
    unittest.main()
