#!/usr/bin/env python3
"""The before/after ratio table of bench/run_table.sh's output folders, in
markdown, or the programs and filters to run again.

    ratio_table.py OUT [OUT ...] [--factor 1.25] [--moved] > table.md
    ratio_table.py OUT [OUT ...] --rerun [--factor 1.25] [--also REGEX ...]

A row per pair of every program's ratio table: its ratio before and after
("nc" where the program's last run said "not compared", "—" where the pair
did not exist or its program did not run). A side's ratio is the median of
that pair's ratios in every run of the same program (the same build) in the
folders, whole or filtered (PROGRAM~FILTER.txt, counting the ratios of
pairs both of whose sides it ran); a run by another build of the program replaces the
earlier ones. Marks: "m", a run with repetitions (its medians) is among
them; "u", they spread by more than the factor on a side (unsteady); "×F",
the after ratio is F times the before one, F off 1 by more than the factor.
With --moved only the rows marked ×F, "nc", new or gone are printed.
Footnotes say why a pair was not compared, or what it said beside its
ratio (after a semicolon); the preface gives the runs'
revisions, times and load (from each OUT/run.log).

With --rerun it prints PROGRAM:FILTER lines for run_table.sh (-r 5, say):
for each program, the pairs marked u or ×F or compared on one side only,
and those whose names match an --also regex; the filter names exactly both
sides of each."""
import argparse
import os
import re
import statistics

ANSI = re.compile(r"\x1b\[[0-9;]*m")
HEADER = re.compile(r"^ours / alternative\s+ratio\s*$")


def parse(path, filtered=False):
    """A run's last ratio table, {pair: (ratio or None, reason, medians, program hash)}, and its exit status."""
    with open(path, errors="replace") as f:
        lines = [ANSI.sub("", line.rstrip("\n")) for line in f]
    status = program = None
    for line in lines:
        m = re.match(r"^\(exit status (\d+)\)$", line)
        if m:
            status = int(m.group(1))
        m = re.match(r"^\(program (\w+)\)$", line)
        if m:
            program = m.group(1)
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
        # "ours / alternative", then the ratio (and what else the pair says
        # after a semicolon) or "not compared: " and why.
        m = re.match(r"^(\S+ / \S+)\s+(.*)$", line)
        if not m:
            continue
        name, rest = m.groups()
        if rest.startswith("not compared: "):
            pairs[name] = (None, rest[len("not compared: "):].strip(), medians, program)
            continue
        ratio, _, said = rest.partition(";")
        try:
            pairs[name] = (float(ratio), said.strip(), medians, program)
        except ValueError:
            continue
    if filtered:
        # A filtered run prints a pair one of whose sides it left out as
        # having no time, and a check may want a benchmark it left out: only
        # the ratios of pairs both of whose sides ran count.
        pairs = {name: result for name, result in pairs.items()
                 if result[0] is not None and all(side.strip() in ran for side in name.split(" / ", 1))}
    return pairs, status


def load(outs, side):
    """{program: {pair: [result of each run, in the order they ran]}}; {run: status}."""
    programs, statuses = {}, {}
    paths = [os.path.join(out, side, n) for out in outs if os.path.isdir(os.path.join(out, side))
             for n in os.listdir(os.path.join(out, side)) if n.endswith(".txt")]
    for path in sorted(paths, key=os.path.getmtime):
        run = os.path.basename(path)[:-4]
        pairs, status = parse(path, "~" in run)
        statuses[path] = status
        runs = programs.setdefault(run.split("~", 1)[0], {})
        build = next(iter(pairs.values()))[3] if pairs else None
        if build and "~" not in run:
            # A whole run by another build leaves out the pairs that build no longer has.
            for pair in [p for p, results in runs.items() if p not in pairs and results[-1][3] != build]:
                del runs[pair]
        for pair, result in pairs.items():
            runs.setdefault(pair, []).append(result)
    return programs, statuses


def combined(results, factor):
    """A side's (ratio or None, what the last run said, medians, unsteady)
    from a pair's runs by the build of its last run."""
    if not results:
        return None
    last = results[-1]
    same = [r for r in results if not (r[3] and last[3] and r[3] != last[3])]
    if last[0] is None:
        return None, last[1], last[2], False
    numbers = [r[0] for r in same if r[0]]
    return (statistics.median(numbers), last[1], any(r[2] for r in same if r[0]),
            max(numbers) / min(numbers) > factor)


def rows_of(outs, factor):
    """(program, pair, before, after) for every pair, each side combined; and the runs' statuses."""
    before, before_status = load(outs, "before")
    after, after_status = load(outs, "after")
    rows = []
    for program in sorted(set(before) | set(after)):
        b, a = before.get(program, {}), after.get(program, {})
        for pair in list(a) + [p for p in b if p not in a]:
            rows.append((program, pair, combined(b.get(pair), factor), combined(a.get(pair), factor)))
    return rows, {**before_status, **after_status}


def change(rb, ra):
    return ra[0] / rb[0] if rb and ra and rb[0] and ra[0] else None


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
    lines = []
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


def rerun(outs, factor, also):
    rows, _ = rows_of(outs, factor)
    sides = {}
    for program, pair, rb, ra in rows:
        moved = change(rb, ra)
        wanted = any(re.search(r, pair) for r in also) or (rb and rb[3]) or (ra and ra[3])
        wanted = wanted or (moved and max(moved, 1 / moved) > factor)
        wanted = wanted or ((rb and rb[0]) is None) != ((ra and ra[0]) is None)
        if wanted:
            names = sides.setdefault(program, [])
            names += [side.strip() for side in pair.split(" / ", 1) if side.strip() not in names]
    for program, names in sides.items():
        print(f"{program}:^(" + "|".join(side_regex(side) for side in names) + ")$")


def table(outs, factor, moved_only):
    rows, statuses = rows_of(outs, factor)
    lines, notes = [], []
    label = previous = None
    for program, pair, rb, ra in rows:
        moved = change(rb, ra)
        if moved_only and not (moved and max(moved, 1 / moved) > factor) and all(
                result and result[0] is not None for result in (rb, ra)):
            continue
        if program != label:
            label, previous = program, None
            first = program.removeprefix("bench_")
        mark = []
        if rb is None:
            mark.append("new")
        if ra is None:
            mark.append("gone")
        if (rb and rb[2]) or (ra and ra[2]):
            mark.append("m")
        if (rb and rb[3]) or (ra and ra[3]):
            mark.append("u")
        if moved and max(moved, 1 / moved) > factor:
            mark.append(f"×{moved:.2g}")
        for side, result in (("before", rb), ("after", ra)):
            if result and result[1]:
                reason = result[1] if len(result[1]) <= 160 else result[1][:160] + "…"
                notes.append(f"- {program.removeprefix('bench_')} {short(pair, None)}, {side}"
                             f"{': not compared' if result[0] is None else ''}: {reason}")
        lines.append(f"|{first}|{short(pair, previous)}|{cell(rb)}|{cell(ra)}|{' '.join(mark)}|")
        first, previous = "", remembered(pair)
    print("Release bench builds; each program's before and after run at the same time, each pinned to "
          f"two cores of its own (`taskset -c`). Runs (UTC; load: the 1-minute load average on "
          f"{os.cpu_count()} cores, seen at each program's start and end):")
    for out in outs:
        print("\n".join(preface(out)))
    print()
    print("|program|ours / peer|before|after||")
    print("|---|---|--:|--:|---|")
    print("\n".join(lines))
    bad = [f"{path}: {status}" for path, status in sorted(statuses.items()) if status not in (0, "absent")]
    if bad:
        print("\nRuns that did not end well (exit status): " + "; ".join(bad))
    if notes:
        print("\nWhat the pairs said beside their ratio, or why they were not compared (nc):")
        print("\n".join(notes))


def main():
    parser = argparse.ArgumentParser(description="The before/after ratio table of run_table.sh's output.")
    parser.add_argument("outs", nargs="+", metavar="OUT", help="run_table.sh's output folders")
    parser.add_argument("--rerun", action="store_true", help="print the PROGRAM:FILTER lines to run again")
    parser.add_argument("--factor", type=float, default=1.25, help="the spread or change marked")
    parser.add_argument("--moved", action="store_true",
                        help="only the pairs marked ×F, not compared, new or gone")
    parser.add_argument("--also", nargs="*", default=[], help="regexes of pairs to run again as well")
    args = parser.parse_args()
    if args.rerun:
        rerun(args.outs, args.factor, args.also)
    else:
        table(args.outs, args.factor, args.moved)


if __name__ == "__main__":
    main()
