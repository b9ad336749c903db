#!/usr/bin/env python3
"""Checks that includes point down the layers.

Each area has a rank; a source may include headers of its own area and of
areas ranked lower. The services sit side by side and reach each other
through their interface headers. An include of a higher area is refused
unless the list below keeps it, with the reason why the call runs upward.
A kept include that no source makes any more is refused too, so the list
stays the truth.

The GL is called only by the renderer's back end and by the platform and
the port that make its context: a GL call or GL header anywhere else is
refused, so the rest of the engine draws through the back end.

Usage: check-layers.py [source root]
"""

import os
import re
import sys

RANKS = {
    'lib': 1,
    'platform': 2,
    # The port's wrapper library stands beside the engine, over the platform.
    'port': 2.5,
    'framework': 3,
    'renderer': 4,
    'sound': 4,
    'gui': 4,
    'collision': 4,
    'network': 4,
    'game': 5,
    'tools': 6,
    # The program's start-up, over every service and tool.
    'engine': 7,
}

# (area, included header): why the lower area reaches up.
KEPT = {
    # The base library reaches the four services through header-only
    # interfaces and its own pointers (axLib::common, ...); it never links them.
    ('lib', 'framework/Common.h'): 'the base library reports through axLib::common, declared header-only',
    ('lib', 'framework/CVarSystem.h'): 'the base library reads settings through axLib::cvarSystem, declared header-only',
    ('lib', 'framework/filesystem/FileSystem.h'): 'the base library reads files through axLib::fileSystem, declared header-only',
    ('lib', 'framework/filesystem/File.h'): 'the files axLib::fileSystem opens, declared header-only',
    ('lib', 'platform/Sys.h'): 'the SIMD selection and assertions ask the system object through axLib::sys, declared header-only',

    # The platform reports, reads settings and queues commands through the
    # framework's interfaces.
    ('platform', 'framework/Common.h'): 'the platform reports through the common object',
    ('platform', 'framework/CVarSystem.h'): 'the platform declares its sys_, in_ and net_ settings and reads the renderer\'s',
    ('platform', 'framework/CmdSystem.h'): 'a process started at exit queues "quit"; settings offer their completions',
    ('platform', 'framework/filesystem/FileSystem.h'): 'the system object reads its language tables through the file system',
    ('platform', 'framework/EditField.h'): 'the terminal console edits its line with the console\'s edit field',

    # The common object starts, runs and stops every service and the game
    # through the pointers they install (framework/ServicePointers.cpp); the
    # session draws through the render system and runs the game's tics.
    ('framework', 'renderer/RenderSystem.h'): 'the common object starts the renderer; the console and the session draw through it',
    ('framework', 'renderer/RenderWorld.h'): 'particle stages place their quads for a render entity and view; the session plays render demos',
    ('framework', 'renderer/Material.h'): 'materials are a declaration kind the renderer defines and installs; skins and particles name them',
    ('framework', 'renderer/ModelManager.h'): 'effects load their models; the session precaches and frees models between levels',
    ('framework', 'sound/SoundSystem.h'): 'the common object starts and updates sound; the session plays and captures through it',
    ('framework', 'gui/UserInterface.h'): 'the session runs the main menu and message boxes as user interfaces',
    ('framework', 'gui/ListGui.h'): 'the session fills the menu lists of saves, mods and notes',
    ('framework', 'game/Game.h'): 'the common object and the session enter the game module through the game interface',

    # The engine enters the game module only through its interfaces.
    ('renderer', 'game/Game.h'): 'the render world runs entities and GUIs on the game\'s time groups',
    ('gui', 'game/GameEdit.h'): 'the render window builds its entity and light from spawn arguments through the game-edit interface',
    ('network', 'game/Game.h'): 'the asynchronous server and client run the game through the game interface',
}

# The folders whose sources may call the GL.
GL_FOLDERS = ('renderer/backend/', 'platform/', 'port/')

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"')
GL_HEADER = re.compile(r'^\s*#\s*include\s*<(GL/[^>]+)>')
# glTF names a model format, not the GL.
GL_CALL = re.compile(r'\b(gl(?!TF)[A-Z][A-Za-z0-9]*)\s*\(')
SOURCES = ('.c', '.cpp', '.h', '.inl')


def source_lines(root):
    """Yields (area, file, line number, text) for every line of every source."""
    for area in sorted(RANKS):
        top = os.path.join(root, area)
        for directory, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding='utf-8', errors='replace') as source:
                    for number, text in enumerate(source, 1):
                        yield area, os.path.relpath(path, root), number, text


def upward_includes(root):
    """Yields (area, header, file, line) for every include of a higher area."""
    for area, path, number, text in source_lines(root):
        match = INCLUDE.match(text)
        if not match:
            continue
        target = match.group(1)
        if target in RANKS and RANKS[target] > RANKS[area]:
            yield area, match.group(1) + '/' + match.group(2), path, number


def gl_uses(root):
    """Yields (file, line, what) for every GL header and GL call outside the
    folders that may call the GL; comments after // do not count."""
    for _, path, number, text in source_lines(root):
        if path.replace(os.sep, '/').startswith(GL_FOLDERS):
            continue
        header = GL_HEADER.match(text)
        if header:
            yield path, number, 'the GL header ' + header.group(1)
        for call in GL_CALL.finditer(text.split('//', 1)[0]):
            yield path, number, 'the GL call ' + call.group(1)


def refusals(root, kept):
    """The lines that refuse the tree: upward includes not kept, and kept
    ones no source makes."""
    refused = []
    used = set()
    for area, header, path, number in upward_includes(root):
        if (area, header) in kept:
            used.add((area, header))
        else:
            refused.append('%s:%d: %s/ includes %s from a higher layer' % (path, number, area, header))
    for area, header in sorted(set(kept) - used):
        refused.append('kept include %s/ -> %s is no longer made: remove it from the list' % (area, header))
    for path, number, what in gl_uses(root):
        refused.append('%s:%d: %s outside the renderer\'s back end' % (path, number, what))
    return refused


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    refused = refusals(root, KEPT)
    for line in refused:
        print(line)
    if refused:
        print('check-layers: %d refused; include through an interface the lower layer owns, '
              'or keep it in scripts/check-layers.py with its reason; draw through renderer/backend/' % len(refused))
        return 1
    print('check-layers: %d kept upward includes, none new' % len(KEPT))
    return 0


if __name__ == '__main__':
    sys.exit(main())
