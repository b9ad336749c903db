"""Checks a model printed by "printModel" against assimp's report of the same
file: the face count (and the vertex count, when given), and the bounds after
the rule by which assimp turned the file's z-up axes, (x, y, z) to (x, z, -y).
Usage: assimp_bounds.py "<bounds line>" <assimp info report> <faces> [<vertices>]"""
import re
import sys

ours = [float(v) for v in re.findall(r"-?\d+\.\d+", sys.argv[1])]
report = open(sys.argv[2]).read()
assert re.search(r"^Faces:\s+%s$" % sys.argv[3], report, re.M), report
if len(sys.argv) > 4:
    assert re.search(r"^Vertices:\s+%s$" % sys.argv[4], report, re.M), report
lo = [float(v) for v in re.search(r"Minimum point\s+\(([^)]*)\)", report).group(1).split()]
hi = [float(v) for v in re.search(r"Maximum point\s+\(([^)]*)\)", report).group(1).split()]
turned = [(x, -z, y) for x, y, z in (lo, hi)]
mins = [min(a, b) for a, b in zip(*turned)]
maxs = [max(a, b) for a, b in zip(*turned)]
assert all(abs(a - b) < 1e-4 for a, b in zip(ours, mins + maxs)), (ours, mins, maxs)
