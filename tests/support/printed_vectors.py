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
