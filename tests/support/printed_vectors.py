"""Reads what a game script printed into a run's output: vectors as
sys.println gives them, "(x y z)" or "x y z"."""
import re


def told(lines, name):
    """The first vector printed after the line that is the name (as "echo"
    printed it), from the output's stripped lines."""
    for line in lines[lines.index(name) + 1:]:
        m = re.fullmatch(r"\(?(-?[\d.]+)[ ,]+(-?[\d.]+)[ ,]+(-?[\d.]+)\)?", line)
        if m:
            return tuple(map(float, m.group(1, 2, 3)))
    raise AssertionError("nothing told of " + name)


def told_by_time(path, marker, count):
    """The count lines told after each line that is the marker, keyed by the
    first of them (the game time the script printed), from a run's output
    file."""
    lines = [line.strip() for line in open(path, errors="replace")]
    out = {}
    for i, line in enumerate(lines):
        if line == marker and i + count < len(lines):
            out[lines[i + 1]] = lines[i + 2:i + 1 + count]
    return out


def watched(lines, name):
    """(time, (x, y, z)) of each line the level's script told of the entity
    ("NAME at TIME: X Y Z"), from the output's stripped lines."""
    found = []
    for line in lines:
        m = re.fullmatch(re.escape(name) + r" at (\S+): (\S+) (\S+) (\S+)", line)
        if m:
            found.append((float(m.group(1)), tuple(map(float, m.group(2, 3, 4)))))
    return found
