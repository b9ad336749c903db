#!/usr/bin/env python3
"""The before/after ratio table of bench/run_table.sh's output folder, in
markdown, or the programs and filters to run again.

    ratio_table.py OUT [--against OUT2] [--factor 1.25] > table.md
    ratio_table.py OUT --rerun [--factor 1.25] [--against OUT2] [--also REGEX ...]

A row per pair of every program's ratio table: its ratio in the before run
and in the after run ("nc" where the program said "not compared", "—" where
the pair did not exist or its program did not run). A later run of a
program, whole or filtered (PROGRAM~FILTER.txt), replaces the rows of the
pairs both of whose sides it ran; "m" marks a ratio of medians (a rerun
with repetitions). "×F" marks an after ratio F times the before one, for F
off 1 by more than the factor (1.25); "u" one more than the factor off its
ratio in a second run's folder (--against), on either side. Footnotes say
why a pair was not compared; the preface gives the runs' revisions, times
and load (from OUT/run.log).

With --rerun it prints PROGRAM:FILTER lines for run_table.sh (-r 5, say):
for each program, the pairs whose after ratio is more than the factor off
the before one, that were compared on one side only or (with --against)
are unsteady, and those whose names match an --also regex; the filter
names exactly both sides of each."""
import argparse
import os
import re

ANSI = re.compile(r"\x1b\[[0-9;]*m")
HEADER = re.compile(r"^ours / alternative\s+ratio\s*$")


def parse(path, filtered=False):
    """A run's last ratio table, {pair: (ratio or None, reason, medians)}, and its exit status."""
    with open(path, errors="replace") as f:
        lines = [ANSI.sub("", line.rstrip("\n")) for line in f]
    status = None
    for line in lines:
        m = re.match(r"^\(exit status (\d+)\)$", line)
        if m:
            status = int(m.group(1))
        if line.startswith("(no ") and line.endswith(" in this build)"):
            status = "absent"
    medians = any(re.search(r"_median\s", line) for line in lines)
    start = max((i for i, line in enumerate(lines) if HEADER.match(line)), default=None)
    # The benchmarks that ran, by the names the console report gives them
    # (without the iterations:, repeats: or time suffixes and the aggregates').
    ran = set()
    for line in lines[:start]:
        token = line.split(" ", 1)[0]
        token = re.sub(r"_(mean|median|stddev|cv|BigO|RMS)$", "", token)
        ran.add(re.sub(r"(/[a-z_]+(:[0-9.]+)?)+$", "", token))
    pairs = {}
    if start is None:
        return pairs, status
    for line in lines[start + 1:]:
        if not line or line.startswith(" ") or line.startswith("("):
            continue
        if " not compared: " in line:
            name, reason = line.split(" not compared: ", 1)
            pairs[name.strip()] = (None, reason.strip(), medians)
            continue
        name, _, ratio = line.rstrip().rpartition(" ")
        try:
            pairs[name.strip()] = (float(ratio), "", medians)
        except ValueError:
            continue
    if filtered:
        # A filtered run prints a pair one of whose sides it left out as
        # having no time: only pairs both of whose sides ran count.
        pairs = {name: result for name, result in pairs.items()
                 if all(side.strip() in ran for side in name.split(" / ", 1))}
    return pairs, status


def load(side_dir):
    """{program: {pair: result}}, later runs (whole or filtered) laid over earlier ones; {run: status}."""
    programs, statuses = {}, {}
    if not os.path.isdir(side_dir):
        return programs, statuses
    names = [n for n in os.listdir(side_dir) if n.endswith(".txt")]
    names.sort(key=lambda n: os.path.getmtime(os.path.join(side_dir, n)))
    for name in names:
        run = name[:-4]
        pairs, status = parse(os.path.join(side_dir, name), "~" in run)
        statuses[run] = status
        programs.setdefault(run.split("~", 1)[0], {}).update(pairs)
    return programs, statuses


def split(side):
    base, _, args = side.strip().removeprefix("BM_").partition("/")
    return base, args


def short(pair, previous):
    """The pair's name without BM_, arguments both sides share said once; "″"
    stands for what the row above said: its ours, or its two benchmarks."""
    sides = pair.split(" / ", 1)
    if len(sides) != 2:
        return pair.removeprefix("BM_")
    ours, peer = (side.strip().removeprefix("BM_") for side in sides)
    (ob, oa), (pb, pa) = split(ours), split(peer)
    shared = oa and oa == pa
    if previous and previous[0] == ours:
        return "″ / " + (pb if shared else peer)
    if shared:
        if previous and previous[1] == (ob, pb):
            return "″ " + oa
        return f"{ob} / {pb} {oa}"
    return f"{ours} / {peer}"


def remembered(pair):
    sides = pair.split(" / ", 1)
    if len(sides) != 2:
        return None
    ours = sides[0].strip().removeprefix("BM_")
    return ours, (split(ours)[0], split(sides[1])[0])


def number(ratio):
    text = f"{ratio:.3g}"
    return text[1:] if text.startswith("0.") else text


def cell(result):
    if result is None:
        return "—"
    return "nc" if result[0] is None else number(result[0])


def preface(out):
    """Each run's revisions, length and load, from run.log."""
    path = os.path.join(out, "run.log")
    if not os.path.exists(path):
        return []
    passes = []
    for line in open(path):
        m = re.match(r"^(\S+) start: (\d+) programs, (\d+) slot.*?(, (\d+) repetitions)?; load", line)
        if m:
            passes.append({"start": m.group(1), "count": int(m.group(2)), "slots": int(m.group(3)),
                           "reps": m.group(5), "loads": []})
        if not passes:
            continue
        current = passes[-1]
        m = re.search(r"load ([\d.]+) [\d.]+ [\d.]+", line)
        if m:
            current["loads"].append(float(m.group(1)))
        m = re.match(r"^\s+(before|after)\s+\S+ \((\w+|\?)\)", line)
        if m:
            current[m.group(1)] = m.group(2)
        m = re.match(r"^\S+ done in (\d+) s", line)
        if m:
            current["seconds"] = int(m.group(1))
    lines = ["Release bench builds; each program's before and after run at the same time, each pinned to "
             f"two cores of its own (`taskset -c`). Runs (UTC; load: the 1-minute load average on "
             f"{os.cpu_count()} cores, seen at each program's start and end):"]
    for p in passes:
        what = f"{p['count']} programs" + (f" filtered, {p['reps']} repetitions" if p["reps"] else ", one run each")
        what += ", one pair at a time" if p["slots"] == 1 else f", {p['slots']} pairs at a time"
        seconds = p.get("seconds")
        took = f"{seconds // 60} min {seconds % 60} s" if seconds is not None else "unfinished"
        load = f"load {min(p['loads']):g}–{max(p['loads']):g}" if p["loads"] else ""
        lines.append(f"- {p['start']}: before {p.get('before', '?')}, after {p.get('after', '?')}: "
                     f"{what}, {took}, {load}")
    return lines


def side_regex(name):
    # The run's full name may carry iterations:, repeats:, min_time:,
    # real_time or manual_time after the arguments.
    return re.sub(r"([.\[\]()*+?^$|\\{}])", r"\\\1", name) + "(/[a-z_]+(:[0-9.]+)?)*"


def rerun(out, factor, also, against):
    before, _ = load(os.path.join(out, "before"))
    after, _ = load(os.path.join(out, "after"))
    other = [load(os.path.join(against, side))[0] for side in ("before", "after")] if against else None
    for program in sorted(set(before) | set(after)):
        b, a = before.get(program, {}), after.get(program, {})
        sides = []
        for pair in list(a) + [p for p in b if p not in a]:
            x, y = (b[pair][0] if pair in b else None), (a[pair][0] if pair in a else None)
            wanted = any(re.search(r, pair) for r in also)
            if other:
                wanted |= any(unsteady(side.get(pair), run.get(program, {}).get(pair), factor)
                              for side, run in ((b, other[0]), (a, other[1])))
            if x and y:
                wanted |= max(x / y, y / x) > factor
            elif (x is None) != (y is None):
                wanted = True
            if wanted:
                sides += [side.strip() for side in pair.split(" / ", 1) if side.strip() not in sides]
        if sides:
            print(f"{program}:^(" + "|".join(side_regex(side) for side in sides) + ")$")


def unsteady(first, second, factor):
    """Whether two runs' ratios of a pair are more than the factor apart."""
    x, y = (first or (None,))[0], (second or (None,))[0]
    return bool(x and y and max(x / y, y / x) > factor)


def table(out, against, factor):
    before, before_status = load(os.path.join(out, "before"))
    after, after_status = load(os.path.join(out, "after"))
    other = [load(os.path.join(against, side))[0] for side in ("before", "after")] if against else None
    rows, notes = [], []
    for program in sorted(set(before) | set(after)):
        b, a = before.get(program, {}), after.get(program, {})
        label = program.removeprefix("bench_")
        previous = None
        for pair in list(a) + [p for p in b if p not in a]:
            rb, ra = b.get(pair), a.get(pair)
            mark = []
            if rb is None:
                mark.append("new")
            if ra is None:
                mark.append("gone")
            if (rb and rb[2]) or (ra and ra[2]):
                mark.append("m")
            if other and any(unsteady(result, side.get(program, {}).get(pair), factor)
                             for result, side in ((rb, other[0]), (ra, other[1]))):
                mark.append("u")
            if rb and ra and rb[0] and ra[0]:
                change = ra[0] / rb[0]
                if change < 1 / factor or change > factor:
                    mark.append(f"×{change:.2g}")
            name = short(pair, previous)
            for side, result in (("before", rb), ("after", ra)):
                if result and result[0] is None:
                    reason = result[1] if len(result[1]) <= 140 else result[1][:140] + "…"
                    notes.append(f"- {program.removeprefix('bench_')} {short(pair, None)}, {side}: {reason}")
            rows.append(f"|{label}|{name}|{cell(rb)}|{cell(ra)}|{' '.join(mark)}|")
            label, previous = "", remembered(pair)
    print("\n".join(preface(out)))
    print()
    print("|program|ours / peer|before|after||")
    print("|---|---|--:|--:|---|")
    print("\n".join(rows))
    bad = [f"{side} {run}: {status}" for side, statuses in (("before", before_status), ("after", after_status))
           for run, status in sorted(statuses.items()) if status not in (0, "absent")]
    if bad:
        print("\nRuns that did not end well (exit status): " + "; ".join(bad))
    if notes:
        print("\nNot compared (nc), the program's words:")
        print("\n".join(notes))


def main():
    parser = argparse.ArgumentParser(description="The before/after ratio table of run_table.sh's output.")
    parser.add_argument("out", help="run_table.sh's output folder")
    parser.add_argument("--rerun", action="store_true", help="print the PROGRAM:FILTER lines to run again")
    parser.add_argument("--factor", type=float, default=1.25, help="the change in ratio marked, or that wants a rerun")
    parser.add_argument("--against", help="another run's output folder: a pair whose ratio there differs by "
                        "more than the factor on either side is marked u (unsteady)")
    parser.add_argument("--also", nargs="*", default=[], help="regexes of pairs to run again as well")
    args = parser.parse_args()
    if args.rerun:
        rerun(args.out, args.factor, args.also, args.against)
    else:
        table(args.out, args.against, args.factor)


if __name__ == "__main__":
    main()
