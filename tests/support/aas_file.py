"""Reads the plane tree and areas of a navigation file, for the end-to-end
cases: which area holds a point, and its flags."""
import re


class AASFile:
    def __init__(self, text):
        def rows(name):
            m = re.search(r'\n%s (\d+) \{\n(.*?)\n\}' % name, text, re.S)
            lines = m.group(2).split('\n') if m and m.group(1) != '0' else []
            return [[float(v) for v in re.findall(r'\(\s*(.*?)\s*\)', l)[0].split()]
                    for l in lines if re.match(r'\s*\d+ \(', l)]
        self.planes = rows('planes')
        self.nodes = [[int(v) for v in n] for n in rows('nodes')]
        self.areas = [[int(v) for v in a] for a in rows('areas')]

    def point_area(self, p):
        """The area of the point, 0 in solid."""
        n = 1
        while n > 0:
            a, b, c, d = self.planes[self.nodes[n][0]]
            n = self.nodes[n][1] if a * p[0] + b * p[1] + c * p[2] - d >= 0 else self.nodes[n][2]
        return -n

    def flags(self, area):
        return self.areas[area][0]
