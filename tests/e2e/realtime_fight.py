#!/usr/bin/env python3
"""The fight with vorn1 played in real time, as a new user plays it: the
game started by scripts/play.sh +map slice under a virtual X server, keys,
buttons and mouse motion sent through the XTest extension, console lines
written to the game's standard input, a frame of the schedule every 16 ms
of game time.
    realtime_fight.py [log]
Prints whether the log shows the spit, the claw and vorn1's death; exits 0
when it shows all three. The schedule is fight_schedule.sh's; its captures
are left out, since taking them costs the frames time a player's game does
not spend.

Real time never runs as the schedule's frames do: a key is read only at the
start of a frame, so a walk timed in frames ends some units off, past the
pillar's corner or into it, and the monster sees the player sooner or
later. So the player does as a person would: he walks each leg by sight to
where the schedule's leg ends ("# walk to"), waits where the schedule says
what he waits to see ("# until"), and from "# aim" on turns his view onto
vorn1 by mouse motion. A console script thread prints vorn1's place, the
player's and his view every 50 ms of game time: what he sees on the screen."""

import ctypes
import math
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
DEGREES_PER_COUNT = 7.5 * 0.022  # "sensitivity" times "m_yaw"
DOORWAY_X = 520  # the doorway between the rooms
UNTIL_LIMIT = 12  # seconds of game time a wait lasts at most
WALK_LIMIT = 8  # seconds of game time a walk to a point lasts at most
SLIDE = 18  # units the player slides after W is let go, with the trace's lag
PASS = 16  # units from a point on the way at which the walk turns to the next
HANG = 120  # seconds without the game's time moving on that end a wait
# The game time, vorn1's place, the player's and his view. The console's
# line holds no string constant, so the player's own name parts them.
TRACE = ('script "while (1) { sys.println(sys.getTime() + $player1.getName() + $vorn1.getWorldOrigin()'
         ' + $player1.getName() + $player1.getWorldOrigin() + $player1.getName() + $player1.getViewAngles());'
         ' sys.wait(0.05); }"')
VECTOR = r"(-?[\d.]+) (-?[\d.]+) (-?[\d.]+)"
TRACE_LINE = re.compile(r"([\d.]+)player1" + VECTOR + "player1" + VECTOR + "player1" + VECTOR)
UNTIL = {
    # vorn1 has come through the doorway into room A.
    "through": lambda game: game.sample and game.sample["vorn1"][0] < DOORWAY_X,
    # The player has been clawed.
    "clawed": lambda game: game.seen(r"client:0 health:\d+ damage:12 armor:\d+"),
    # vorn1 is dead.
    "killed": lambda game: game.seen(r"\d+: vorn1: State: ai_vorn::state_Killed"),
}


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
        # The schedule's hand and the aiming hand share the connection.
        self.lock = threading.Lock()
        # Motion counts pass unaccelerated, as the driver pushes them.
        self.x11.XChangePointerControl(self.display, 1, 1, 1, 1, 0)
        self.x11.XFlush(self.display)

    def key(self, sym, down):
        with self.lock:
            # SDL's symbols of the letters are their X keysyms.
            self.xtst.XTestFakeKeyEvent(self.display, self.x11.XKeysymToKeycode(self.display, sym), down, 0)
            self.x11.XFlush(self.display)

    def button(self, number, down):
        with self.lock:
            self.xtst.XTestFakeButtonEvent(self.display, number, down, 0)
            self.x11.XFlush(self.display)

    def motion(self, dx, dy):
        while dx or dy:
            sx = max(-MOTION_STEP, min(MOTION_STEP, dx))
            sy = max(-MOTION_STEP, min(MOTION_STEP, dy))
            with self.lock:
                self.xtst.XTestFakeRelativeMotionEvent(self.display, sx, sy, 0)
                self.x11.XFlush(self.display)
            dx, dy = dx - sx, dy - sy
            time.sleep(0.002)


class Game:
    """scripts/play.sh running, its output gathered line by line, the last
    line of the trace kept as the latest sample."""

    def __init__(self, log, config):
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=config)
        self.process = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "play.sh"), "+set", "developer", "1", "+set", "g_debugDamage", "1",
             "+set", "net_allowCheats", "1", "+map", "slice"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self.lines = []
        self.sample = None
        self.samples = threading.Condition()
        self.log = open(log, "w")
        threading.Thread(target=self.gather, daemon=True).start()

    def gather(self):
        for raw in self.process.stdout:
            line = raw.decode(errors="replace").rstrip("\r\n")
            self.log.write(line + "\n")
            self.log.flush()
            self.lines.append(line)
            m = TRACE_LINE.fullmatch(line.strip())
            if m:
                v = [float(x) for x in m.groups()]
                with self.samples:
                    self.sample = {"time": v[0], "vorn1": v[1:4], "player": v[4:7], "view": v[7:10],
                                   "arrived": time.monotonic()}
                    self.samples.notify_all()
        with self.samples:
            self.samples.notify_all()

    def command(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def now(self):
        """The game's time: the last sample's, and the real time since, up to
        the next sample's. A starved game runs slower than the clock, and
        the player waits for it as a person would."""
        sample = self.sample
        return sample["time"] + min(time.monotonic() - sample["arrived"], 0.05)

    def wait(self, done, limit):
        """Until done() holds or limit seconds of game time have passed."""
        start, moved, last = self.now(), time.monotonic(), self.sample
        while not done() and self.now() < start + limit and self.process.poll() is None:
            if self.sample is not last:
                moved, last = time.monotonic(), self.sample
            elif time.monotonic() > moved + HANG:
                break
            time.sleep(FRAME / 4)

    def seen(self, pattern):
        return any(re.fullmatch(pattern, l.strip()) for l in list(self.lines))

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


class Aim:
    """The hand on the mouse that keeps the view on vorn1, or on a point the
    player walks to: each time the view has come to rest it turns by what is
    still wanting. The game smooths mouse motion over several tics and the
    trace comes late, so a turn is only judged once it is done. The view
    stays level, as the schedule keeps it: a shot at the eye's height meets
    the monster's head."""

    SLACK = 1.5  # degrees left wanting: the monster is wider than that from anywhere in the room
    NEAR = 40  # a point this near gives no heading worth turning to
    REST = 0.15  # seconds after a turn before the view counts as at rest

    def __init__(self, game, xtest):
        self.game, self.xtest = game, xtest
        self.target = None  # None, "vorn1" or a point (x, y)
        self.near = self.NEAR  # nearer than this to the point, the heading holds
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        last, turned = None, 0
        while self.game.process.poll() is None:
            with self.game.samples:
                self.game.samples.wait(0.5)
                sample = self.game.sample
            if sample is None or sample is last:
                continue
            # At rest: the same yaw in two samples, and the last turn a while ago.
            resting = last is not None and sample["view"][1] == last["view"][1] and \
                time.monotonic() - turned > self.REST
            last = sample
            if self.target is None or not resting:
                continue
            turn = self.wanting(sample)
            if abs(turn) >= self.SLACK:
                # Motion to the left turns the view to greater yaw.
                self.xtest.motion(round(-turn / DEGREES_PER_COUNT), 0)
                turned = time.monotonic()

    def wanting(self, sample):
        """The turn in degrees that brings the target to the middle of the view."""
        (px, py, _), (_, yaw, _) = sample["player"], sample["view"]
        tx, ty = sample["vorn1"][:2] if self.target == "vorn1" else self.target
        if self.target != "vorn1" and math.hypot(tx - px, ty - py) < self.near:
            return 0
        return (math.degrees(math.atan2(ty - py, tx - px)) - yaw + 180) % 360 - 180


def walk(game, xtest, aim, points):
    """W held from the first point to the last, the view on the next point,
    each passed on the way; let go so far before the last that the player
    slides to a stop on it."""
    def distance(point):
        return math.hypot(point[0] - game.sample["player"][0], point[1] - game.sample["player"][1])
    aim.target, aim.near = points[0], Aim.NEAR if len(points) == 1 else 0
    game.wait(lambda: abs(aim.wanting(game.sample)) < 3, 3)
    xtest.key(119, True)
    for i, point in enumerate(points):
        last = i == len(points) - 1
        aim.target, aim.near = point, Aim.NEAR if last else 0
        game.wait(lambda: distance(point) < (SLIDE if last else PASS), WALK_LIMIT)
    xtest.key(119, False)
    aim.target, aim.near = None, Aim.NEAR


def schedule():
    text = subprocess.run([os.path.join(HERE, "fight_schedule.sh")], check=True, capture_output=True, text=True)
    return [l for l in text.stdout.splitlines() if "screenshot" not in l]


def play(log):
    xtest = XTest()
    with tempfile.TemporaryDirectory() as config:
        game = Game(log, config)
        aim = Aim(game, xtest)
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
        game.command(TRACE)
        while game.sample is None and game.process.poll() is None:
            time.sleep(0.1)
        time.sleep(1)
        # The schedule's frames are tics of game time.
        clock = game.now()
        skip = False
        for line in schedule():
            words = line.split()
            if not words:
                continue
            if skip:
                # The walk's own lines, which the walk by sight stands for.
                skip = words[:3] != ["key", "119", "up"]
                continue
            if words[:3] == ["#", "walk", "to"]:
                coordinates = [float(w) for w in words[3:]]
                walk(game, xtest, aim, list(zip(coordinates[0::2], coordinates[1::2])))
                clock = max(clock, game.now())
                skip = True
            elif words[:2] == ["#", "until"]:
                game.wait(lambda: UNTIL[words[2]](game), UNTIL_LIMIT)
                clock = max(clock, game.now())
            elif words[:2] == ["#", "aim"]:
                aim.target = "vorn1"
            elif words[0] == "frames":
                clock += int(words[1]) * FRAME
                game.wait(lambda: False, clock - game.now())
            elif words[0] == "key":
                xtest.key(int(words[1]), words[2] == "down")
            elif words[0] == "button":
                xtest.button(int(words[1]), words[2] == "down")
            elif words[0] == "motion":
                xtest.motion(int(words[1]), int(words[2]))
            elif words[0] == "console":
                game.command(line.split(None, 1)[1])
            if aim.target == "vorn1" and UNTIL["killed"](game):
                aim.target = None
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
