#!/usr/bin/env python3
"""The fight with vorn1 played in real time, as a new user plays it: the
game started by scripts/play.sh +map slice under a virtual X server, keys,
buttons and mouse motion sent through the XTest extension, console lines
written to the game's standard input, a frame of the schedule every 16 ms.
    realtime_fight.py [log]
Prints whether the log shows the spit, the claw and vorn1's death; exits 0
when it shows all three. The schedule is fight_schedule.sh's; its captures
are left out, since taking them costs the frames time a player's game does
not spend."""

import ctypes
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FRAME = 0.016
MOTION_STEP = 8  # counts a motion event: a large one would meet the window's edge


class XTest:
    """Input sent to the X server as its devices would send it."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("realtime_fight.py: cannot open the display")
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XChangePointerControl.argtypes = [ctypes.c_void_p] + [ctypes.c_int] * 5
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                           ctypes.c_ulong]
        # Motion counts pass unaccelerated, as the driver pushes them.
        self.x11.XChangePointerControl(self.display, 1, 1, 1, 1, 0)
        self.x11.XFlush(self.display)

    def key(self, sym, down):
        # SDL's symbols of the letters are their X keysyms.
        self.xtst.XTestFakeKeyEvent(self.display, self.x11.XKeysymToKeycode(self.display, sym), down, 0)
        self.x11.XFlush(self.display)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, down, 0)
        self.x11.XFlush(self.display)

    def motion(self, dx, dy):
        while dx or dy:
            sx = max(-MOTION_STEP, min(MOTION_STEP, dx))
            sy = max(-MOTION_STEP, min(MOTION_STEP, dy))
            self.xtst.XTestFakeRelativeMotionEvent(self.display, sx, sy, 0)
            self.x11.XFlush(self.display)
            dx, dy = dx - sx, dy - sy
            time.sleep(0.002)


class Game:
    """scripts/play.sh running, its output gathered line by line."""

    def __init__(self, log, config):
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=config)
        self.process = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "play.sh"), "+set", "developer", "1", "+set", "g_debugDamage", "1",
             "+set", "net_allowCheats", "1", "+map", "slice"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self.lines = []
        self.log = open(log, "w")
        threading.Thread(target=self.gather, daemon=True).start()

    def gather(self):
        for raw in self.process.stdout:
            line = raw.decode(errors="replace").rstrip("\r\n")
            self.log.write(line + "\n")
            self.log.flush()
            self.lines.append(line)

    def command(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def wait_for(self, pattern, limit):
        end = time.monotonic() + limit
        seen = 0
        while time.monotonic() < end and self.process.poll() is None:
            while seen < len(self.lines):
                m = re.search(pattern, self.lines[seen])
                seen += 1
                if m:
                    return m
            time.sleep(0.05)
        return None


def schedule():
    text = subprocess.run([os.path.join(HERE, "fight_schedule.sh")], check=True, capture_output=True, text=True)
    return [l for l in text.stdout.splitlines() if "screenshot" not in l]


def play(log):
    xtest = XTest()
    with tempfile.TemporaryDirectory() as config:
        game = Game(log, config)
        # The release build comes first; then the map, whose monster list
        # gives vorn1's number, the entity whose script calls are traced.
        found = game.wait_for(r"msec to load slice", 1800)
        for _ in range(20 if found else 0):
            game.command("listMonsters")
            found = game.wait_for(r"^ *(\d+): monster_vorn +vorn1 ", 3)
            if found:
                break
        if not found:
            game.process.kill()
            sys.exit("realtime_fight.py: the game never listed vorn1")
        game.command("set ai_debugScript " + found.group(1))
        time.sleep(1)
        clock = time.monotonic()
        for line in schedule():
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "frames":
                clock += int(words[1]) * FRAME
                time.sleep(max(0, clock - time.monotonic()))
            elif words[0] == "key":
                xtest.key(int(words[1]), words[2] == "down")
            elif words[0] == "button":
                xtest.button(int(words[1]), words[2] == "down")
            elif words[0] == "motion":
                xtest.motion(int(words[1]), int(words[2]))
            elif words[0] == "console":
                game.command(line.split(None, 1)[1])
        time.sleep(0.5)
        game.command("quit")
        try:
            game.process.wait(60)
        except subprocess.TimeoutExpired:
            game.process.kill()
        time.sleep(0.2)
        return game.lines


def main():
    if "XVFB_PID" not in os.environ:
        os.execv(os.path.join(ROOT, "tests", "support", "with-xvfb.sh"),
                 ["with-xvfb.sh", sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    log = sys.argv[1] if len(sys.argv) > 1 else "realtime_fight.log"
    lines = play(log)
    checks = {
        "spit": r"\d+: vorn1: Animstate: Torso_RangeAttack",
        "spit's hurt": r"client:0 health:\d+ damage:8 armor:\d+",
        "claw": r"\d+: vorn1: Animstate: Torso_Melee",
        "claw's hurt": r"client:0 health:\d+ damage:12 armor:\d+",
        "death": r"\d+: vorn1: State: ai_vorn::state_Killed",
    }
    missing = [name for name, pattern in checks.items() if not any(re.fullmatch(pattern, l.strip()) for l in lines)]
    for name in checks:
        print(("missing: " if name in missing else "seen: ") + name)
    print("log in", log)
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
