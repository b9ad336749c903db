#!/usr/bin/env python3
"""The type tables' generator over headers of its own: what it lists, what it
leaves out, and a class it cannot read stopping it with the class's name."""
import os
import shutil
import subprocess
import sys
import tempfile

generator = sys.argv[1]

READABLE = r'''
#include <cstdint>
namespace axSpace {
struct axInSpace { int a; };
}
class axBase {
public:
	virtual ~axBase();
	int visible = 1;
};
class axSample final : public axBase {
	struct inner_s { float x, y; } inner;
	static int shared;
	static constexpr int LIMIT = 4;
	int &alias;
	bool bits : 1;
	axList<axPair<int, float>> pairs;
	const char *names[LIMIT];
	void (*callback)(int);
	union { int asInt; float asFloat; };
	struct { int time; } log[2];
	int Method(int x) const { return x + sizeof(int); }
	axSample &operator=(const axSample &) = delete;
	template <class T> T Get() const;
protected:
	enum mode_t { MODE_A, MODE_B = 4 } mode;
private:
	double last = 0.0, first{1.0};
};
template <class T> class axTemplated { T value; };
'''

UNREADABLE = 'class axBroken {\n\tint a\n'


# Private members and enum values, whose offsets and values the tables
# take by explicit instantiation.
COMPILED = r'''
#pragma once
class axHidden {
	int secret = 0;
	enum kind_t { KIND_A = 3 } kind = KIND_A;
public:
	int Secret() const { return secret; }
};
'''


def generate(header_text, compilers=()):
    """The generator's run and text; with compilers, also each one's run
    of the text through its syntax check."""
    with tempfile.TemporaryDirectory() as folder:
        header = os.path.join(folder, 'game', 'Sample.h')
        os.makedirs(os.path.dirname(header))
        with open(header, 'w') as f:
            f.write(header_text)
        output = os.path.join(folder, 'out.cpp')
        run = subprocess.run([sys.executable, generator, output, folder, header], capture_output=True, text=True)
        text = open(output).read() if run.returncode == 0 else ''
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(generator))))
        checks = [subprocess.run([c, '-std=c++17', '-fsyntax-only', '-I', folder, '-I', root, output],
                                 capture_output=True, text=True) for c in compilers]
        return run, text, checks


run, text, _ = generate(READABLE)
assert run.returncode == 0, run.stderr
expected = [
    '{"axSample", "axBase", 0,',
    '{"axSample::inner_s", "", 0,',
    '{"axSpace::axInSpace", "", 0,',
    '{"inner_s", "inner", 0, 0}',
    '{"axList<axPair<int,float>>", "pairs", 0, 0}',
    '{"const char *[LIMIT]", "names", 0, 0}',
    '{"void *", "callback", 0, 0}',
    '{"struct <unnamed>[2]", "log", 0, 0}',
    '{"mode_t", "mode", 0, 0}',
    '{"double", "last", 0, 0}',
    '{"double", "first", 0, 0}',
    '{"axSample::mode_t", &values[',
    '{"MODE_B", 0}',
    'offsetof(axSample, last), sizeof(axSample::last)',
    'static_cast<long long>(axSample::MODE_B)',
    '#include "game/Sample.h"',
]
for line in expected:
    assert line in text, line
for absent in ('"shared"', '"LIMIT"', '"alias"', '"bits"', '"asInt"', '"Method"', 'axTemplated', '"value"'):
    assert absent not in text, absent

run, _, _ = generate(UNREADABLE)
assert run.returncode != 0 and 'axBroken' in run.stderr, (run.returncode, run.stderr)
# The tables compile with every compiler the build may use.
compilers = [c for c in ('g++', 'clang++') if shutil.which(c)]
run, text, checks = generate(COMPILED, compilers)
assert run.returncode == 0, run.stderr
for compiler, check in zip(compilers, checks):
    assert check.returncode == 0, (compiler, check.stderr[:2000])
print('type tables generator: ok (compiled by %s)' % ', '.join(compilers))
