#!/usr/bin/env python3
"""Skins md5 mesh vertices from posed joints, independently of the engine.

Input on stdin, one record per line:
  joint qx qy qz tx ty tz        (w = sqrt(|1 - (x^2 + y^2 + z^2)|))
  vert firstWeight numWeights
  weight joint bias ox oy oz
Output: one "x y z" line per vertex, the sum over its weights of
bias * (offset * M + t), offset a row vector and M the matrix below.
"""
import math
import sys


def quat_matrix(x, y, z):
    w = math.sqrt(abs(1.0 - (x * x + y * y + z * z)))
    return [
        [1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
        [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
        [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)],
    ]


def main():
    joints, verts, weights = [], [], []
    for line in sys.stdin:
        parts = line.split()
        if not parts:
            continue
        values = [float(v) for v in parts[1:]]
        if parts[0] == "joint":
            joints.append((quat_matrix(*values[0:3]), values[3:6]))
        elif parts[0] == "vert":
            verts.append((int(values[0]), int(values[1])))
        elif parts[0] == "weight":
            weights.append((int(values[0]), values[1], values[2:5]))
    for first, count in verts:
        pos = [0.0, 0.0, 0.0]
        for joint, bias, offset in weights[first:first + count]:
            m, t = joints[joint]
            for c in range(3):
                row_times = sum(offset[r] * m[r][c] for r in range(3))
                pos[c] += bias * (row_times + t[c])
        print("%.9g %.9g %.9g" % tuple(pos))


main()
