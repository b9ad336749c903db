#!/usr/bin/env python3
"""Checks the program's dependencies against one table, for includes and links.

ALLOWED says, for each area, what its sources may include: a word naming an
area admits every header of it, a word naming a header admits that header
alone, so a sibling service is reached only through the faces spelt out.
An area is a folder; the longest folder that holds a source is its area
(renderer/backend/ is an area inside renderer/). A benchmark is checked as
the area it measures (bench/<area>_<name>.cpp, with bench/ and the tests'
support beside it); the tests' support is an area of its own.

An include the table does not admit is refused unless KEPT holds it: a row
names the area, the header, why, and every file that makes the include, so
a new file needs a new row. A row that no longer matches the tree (a file
gone or no longer including it) is refused too, so the table stays the truth.
A service's ...Local.h is never admitted by ALLOWED outside its own area.
An area's internals (INTERNALS) are refused inside the area too, but for the
files their row names.

The libraries' target_link_libraries lines make a graph; a link cycle is
refused unless KEPT_LINKS holds it with its reason.

The GL is called only by the renderer's back end and by the platform and
the port that make its context: a GL call or header anywhere else is
refused unless KEPT_GL names the file and why. The rest of the renderer keeps
its own values for targets, filters and formats, which the back end
translates: a GL number (GL_ and capitals) outside those folders is refused
unless KEPT_GL or KEPT_GL_NUMBERS names the file and why. Words in strings
and comments are names the program prints or explains, not numbers it passes.

Usage: check-layers.py [source root]
It prints the table and every kept include, link cycle, GL file and file of
GL numbers with its reason and files, then what it refuses.
"""

import fnmatch
import os
import re
import sys

LOW = 'lib platform framework'

# The services' interfaces the framework drives them through stand in
# framework/services/, below every service. Besides them a service shows its
# siblings these headers: the worlds, records and declarations they share.
RENDERER_FACE = ('renderer/RenderWorld.h renderer/RenderParms.h renderer/material/Material.h renderer/models/Model.h '
                 'renderer/trisurf/TriSurf.h renderer/cinematic/Cinematic.h renderer/GLConfig.h')
SOUND_FACE = 'sound/SoundShader.h'
COLLISION_FACE = 'collision/CollisionModel.h collision/CollisionModelManager.h'

# area: (what it may include, why)
ALLOWED = {
    'lib': ('lib framework/Common.h framework/CVarSystem.h framework/filesystem/FileSystem.h '
            'framework/filesystem/File.h platform/Sys.h',
            'the base library reports, reads settings and files and asks the system through its own '
            'pointers (axLib::common, ...) to interfaces declared header-only; it never links them'),
    'platform': ('lib platform framework/Common.h framework/CVarSystem.h framework/CmdSystem.h '
                 'framework/filesystem/FileSystem.h framework/EditField.h',
                 'the platform reports, declares its settings, queues commands, reads its language '
                 'tables and edits the terminal\'s line through the framework\'s interfaces'),
    'port': ('port platform/CPUReport.h platform/CPUInfo.h platform/GLLayerOptions.h platform/Paths.h',
             'the port\'s wrapper library stands beside the engine over the platform\'s processor '
             'report, GL layer options and paths'),
    'framework': (LOW + ' renderer/RenderWorld.h renderer/material/Material.h',
                  'particle stages place their quads for a render entity and view and the session plays '
                  'render demos; materials are a declaration kind the renderer defines, which skins and '
                  'particles name'),
    'renderer': (LOW + ' renderer renderer/backend/BackEnd.h renderer/backend/BackEndCVars.h',
                 'the front end hands its commands to the back end through its face'),
    'renderer/backend': (LOW + ' renderer renderer/backend',
                         'the back end executes what the front end built'),
    'sound': (LOW + ' sound renderer/RenderWorld.h renderer/cinematic/Cinematic.h renderer/material/Material.h',
              'sounds travel through the render world\'s portals, cinematics carry sound, '
              'sound shaders are declarations beside materials'),
    'gui': (LOW + ' gui ' + RENDERER_FACE + ' renderer/Font.h renderer/backend/BackEnd.h',
            'windows draw materials, fonts and a render window\'s world; the choice window lists the '
            'video modes the back end offers'),
    'collision': (LOW + ' collision renderer/material/Material.h renderer/RenderWorld.h',
                  'collision models take their surfaces\' materials and draw their debug lines'),
    'network': (LOW + ' network',
                'the asynchronous server and client reach the game, the GUIs, the renderer and sound '
                'through the framework\'s services'),
    'game': (LOW + ' game ' + RENDERER_FACE + ' ' + SOUND_FACE + ' ' + COLLISION_FACE +
             ' network/NetworkSystem.h',
             'the game module reaches every service through its face'),
    'tools': (LOW + ' tools renderer renderer/backend/BackEnd.h ' + COLLISION_FACE,
              'the offline tools stand over the services: they build the renderer\'s surfaces, shadow '
              'volumes and images with its front end, and load levels through the engine\'s faces'),
    'engine': ('lib platform framework renderer sound gui collision network game tools engine '
               'renderer/RendererLocal.h renderer/frontend/RenderSystemLocal.h sound/SoundSystemLocal.h '
               'network/NetworkFrontLocal.h gui/UserInterfaceLocal.h game/GameServicesLocal.h '
               'framework/ConsoleLocal.h framework/UsercmdGenLocal.h',
               'the program\'s start-up over every service and tool: its composition includes each '
               'service\'s face and the header of the object it installs in it'),
    'bench': ('lib platform framework renderer sound gui collision network game tools bench tests tests/support',
              'the benchmarks\' shared programs and peers set up any area through its headers, but no '
              'service\'s own implementation'),
    'tests/support': (LOW + ' tests/support ' + RENDERER_FACE + ' ' + SOUND_FACE + ' network/NetworkSystem.h',
                      'the tests\' doubles stand in for the services\' faces'),
}

# header: (the files of its area that may include it, why). Elsewhere in its
# area a source includes the face beside it.
INTERNALS = {
    'game/GameLocal.h': (('game/GameLocal*.cpp', 'game/Multiplayer*.cpp', 'game/GameAPI.cpp',
                          'game/framework/DiagnosticCommands.cpp', 'game/framework/GameCommands.cpp',
                          'game/framework/RestoreGame.cpp'),
                         'the game object\'s map load, save, snapshots and multiplayer internals are its own '
                         'files\', the multiplayer rules\', the module\'s entry\'s, and those of the commands that '
                         'save, shut the map down, restart it or cycle it and of the save\'s reader; the entities '
                         'reach the game through game/GameWorld.h'),
}

# (area, header, why, files that make the include)
KEPT = [
    # Past the renderer's faces.
    ('collision', 'renderer/models/Model.h', 'a collision model is built from a render model\'s surfaces',
     ('collision/CollisionModelRenderModel.cpp',)),
    ('collision', 'renderer/trisurf/TriSurf.h', 'the render model\'s triangles it is built from',
     ('collision/CollisionModelRenderModel.cpp',)),
    ('gui', 'renderer/image/Image.h', 'the marker window reads its background image\'s size',
     ('gui/MarkerWindow.cpp',)),
    ('gui', 'renderer/image/ImageReaders.h', 'the arcade board reads its level picture\'s pixels',
     ('gui/arcade/GameBustOutBoard.cpp',)),
    ('gui', 'renderer/RenderMemory.h', 'the pixels the image reader hands over are freed by the renderer\'s allocator',
     ('gui/arcade/GameBustOutBoard.cpp',)),
    ('gui', 'renderer/material/MaterialExpression.h', 'window registers are material expressions\' registers',
     ('gui/RegisterTable.h',)),
    ('renderer', 'framework/CommonLocal.h', 'reloadImages calls the hook the common object holds',
     ('renderer/image/ImageCommands.cpp',)),
    ('renderer/backend', 'framework/CommonLocal.h', 'vid_restart calls the hook the common object holds',
     ('renderer/backend/gl/VidRestart.cpp',)),
    # The renderer's start-up, the one place that composes the back end from its GL parts.
    ('renderer', 'renderer/backend/arb/ARBProgramDriverGL.h', 'the renderer\'s start-up composes the back end: the ARB program driver',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/FramebufferCallsGL.h', 'the renderer\'s start-up composes the back end: the framebuffer calls',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/debug/OptimizerViewGL.h', 'the renderer\'s start-up composes the back end: the map compiler\'s optimiser view',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/glsl/GLSLCallsGL.h', 'the renderer\'s start-up composes the back end: the GLSL calls',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/TextureUploadGL.h', 'the renderer\'s start-up composes the back end: the texture upload',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/VertexBufferGL.h', 'the renderer\'s start-up composes the back end: the vertex buffers',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/VidModes.h', 'the renderer\'s start-up composes the back end: the video mode it opens',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/GLProbe.h', 'the renderer\'s start-up composes the back end: the probe of what the GL offers',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/glsl/GLSLPrograms.h', 'the renderer\'s start-up composes the back end: the GLSL programs it builds and forgets',
     ('renderer/RenderInit.cpp',)),
    ('renderer', 'renderer/backend/gl/GammaRamp.h', 'the renderer\'s start-up composes the back end: the gamma settings it starts',
     ('renderer/RenderInit.cpp',)),
    # The tools into the renderer's and the navigation file's records.
    ('tools', 'renderer/RenderLightLocal.h', 'the map compiler builds the lights\' shadow volumes from the renderer\'s light record',
     ('tools/dmap/Dmap.h',)),
    ('tools', 'framework/aas/AASFileLocal.h', 'the navigation compiler fills the navigation file\'s record',
     ('bench/tools_aas.cpp', 'tools/aas/AASBuild.cpp', 'tools/aas/AASBuildStore.cpp', 'tools/aas/AASCluster.cpp',
      'tools/aas/AASReach.cpp')),
    # Benchmarks setting up what they measure.
    ('framework', 'game/GameLocal.h', 'the session benchmark runs the game object\'s frame', ('bench/framework_session.cpp',)),
    ('game', 'collision/CollisionModelManagerLocal.h', 'the movement benchmark loads its level into the collision manager',
     ('bench/game_movement.cpp',)),
    ('game', 'gui/UserInterfaceLocal.h', 'the HUD benchmark runs the GUI manager', ('bench/game_hud.cpp',)),
    ('game', 'renderer/image/ImageCVars.h', 'the slice benchmark sets the images\' settings', ('bench/game_slice.cpp',)),
    ('game', 'renderer/image/ImageManager.h', 'the slice benchmark starts the image manager', ('bench/game_slice.cpp',)),
    ('game', 'renderer/world/RenderWorldLocal.h', 'the slice benchmark reads the render world\'s areas', ('bench/game_slice.cpp',)),
    ('game', 'framework/aas/AASFileLocal.h', 'the navigation benchmark builds its file\'s record by hand', ('bench/game_aas.cpp',)),
    ('game', 'tools/aas/AasCompiler.h', 'the navigation benchmark compiles the level it routes over', ('bench/game_aas.cpp',)),
    ('bench', 'game/GameLocal.h', 'the benchmark levels are loaded by the game object',
     ('bench/BenchLevel.h',)),
    ('bench', 'collision/CollisionModelManagerLocal.h', 'the trace benchmarks\' level is loaded into the collision manager',
     ('bench/BulletLevel.h',)),
    ('bench', 'framework/aas/AASFileLocal.h', 'the route pairs build their navigation file by hand', ('bench/RoutePairs.h',)),
    ('bench', 'game/aas/AASLocal.h', 'the route pairs route over the navigation world', ('bench/RoutePairs.h',)),
    ('bench', 'framework/filesystem/FileSystemLocal.h', 'the file system benchmark mounts its packs', ('bench/filesystem.cpp',)),
    ('bench', 'framework/decl/DeclManagerLocal.h', 'the skeletal commands\' benchmark starts the declaration manager',
     ('bench/skeletal_commands.cpp',)),
    # The tests' doubles and checks shared by the tests of one area.
    ('tests/support', 'gui/arcade/SSDPools.h', 'the arcade game\'s slots shared by its tests', ('tests/support/SSDSlots.h',)),
    ('tests/support', 'network/AsyncNetwork.h', 'the scripted peers connect the real client and server',
     ('tests/support/ConnectingClient.h', 'tests/support/ScriptedPeer.h')),
    ('tests/support', 'renderer/Font.h', 'the GUI tests\' render system registers fonts', ('tests/support/GuiRenderSystem.h',)),
    ('tests/support', 'renderer/image/ImageCVars.h', 'the material tests\' settings', ('tests/support/MaterialCVars.h',)),
    ('tests/support', 'renderer/backend/BackEndCVars.h', 'the material tests\' settings', ('tests/support/MaterialCVars.h',)),
    ('tests/support', 'renderer/RenderCVars.h', 'the shadow tests\' checks', ('tests/support/ShadowVolumeChecks.h',)),
    ('tests/support', 'renderer/RenderLightLocal.h', 'the shadow tests\' checks', ('tests/support/ShadowVolumeChecks.h',)),
    ('tests/support', 'renderer/shadow/InteractionCull.h', 'the shadow tests\' checks', ('tests/support/ShadowVolumeChecks.h',)),
    ('tests/support', 'renderer/shadow/ShadowVolume.h', 'the shadow tests\' checks', ('tests/support/ShadowVolumeChecks.h',)),
    ('tests/support', 'renderer/VertexCache.h', 'the renderer tests\' cache without buffers', ('tests/support/NoVertexBuffers.h',)),
    ('tests/support', 'renderer/formats/GltfModel.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/GltfToMd5.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/IqmModel.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/IqmToMd5.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/PskModel.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/PskToMd5.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/SmdModel.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/SmdToMd5.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.cpp',)),
    ('tests/support', 'renderer/formats/Md5AnimFile.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.h',)),
    ('tests/support', 'renderer/formats/Md5MeshFile.h', 'the model conversions shared by the renderer\'s and tools\' tests', ('tests/support/SkeletalConversions.h',)),
    # The programs' composition outside the program.
    ('tests/support', 'framework/ConsoleLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/ConsoleInputInstalls.cpp',)),
    ('tests/support', 'framework/UsercmdGenLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/ConsoleInputInstalls.cpp',)),
    ('tests/support', 'engine/Composition.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/EngineInstalls.cpp',)),
    ('tests/support', 'game/GameServicesLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/GameInstalls.cpp',)),
    ('tests/support', 'gui/UserInterfaceLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/GuiInstalls.cpp',)),
    ('tests/support', 'gui/UserInterfaceNone.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/GuiNoneInstalls.cpp',)),
    ('tests/support', 'network/NetworkFrontLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/NetworkInstalls.cpp',)),
    ('tests/support', 'renderer/RendererLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/RenderSystemInstalls.cpp', 'tests/support/installs/RendererInstalls.cpp')),
    ('tests/support', 'renderer/frontend/RenderSystemLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/RenderSystemInstalls.cpp',)),
    ('tests/support', 'sound/SoundSystemLocal.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/SoundSystemInstalls.cpp',)),
    ('tests/support', 'sound/SoundSystemNoDevice.h', 'the test and benchmark programs\' composition installs the services they link as the program\'s does',
     ('tests/support/installs/SoundNoDeviceInstalls.cpp',)),
]

# (the libraries of a cycle, why, the CMake files that make it)
KEPT_LINKS = [
    (('vorn3_framework', 'vorn3_platform', 'vorn3_archive', 'vorn3_http'),
     'the framework runs on the platform: its common object, event loop, file system, console and input '
     'call 58 Sys_ functions (threads, critical sections, events, timers, files, the terminal), the system '
     'object sys, the ports and the render thread\'s start; the platform declares its settings and commands '
     'and reports through the framework (axCVar, cmdSystem, cvarSystem, common, fileSystem, axEditField). '
     'The file system opens paks through the zip reader (Zip_*, axFile_InZip), which reports through common '
     'and counts its reads in fileSystem; it downloads through Http_Download, whose thread prints a failed '
     'transfer with Sys_Printf',
     ('framework/CMakeLists.txt', 'platform/CMakeLists.txt')),
]

# (file, why): sources outside GL_FOLDERS that may call the GL.
KEPT_GL = [
    ('bench/renderer_texture.cpp', 'the texture benchmark\'s peer uploads through the GL, and both uploads are read back to compare them'),
]

# (file, why): sources outside GL_FOLDERS that may name GL numbers without
# calling the GL.
KEPT_GL_NUMBERS = [
]

# The folders whose sources may call the GL.
GL_FOLDERS = ('renderer/backend/', 'platform/', 'port/')

TREE = ('lib', 'platform', 'port', 'framework', 'renderer', 'sound', 'gui', 'collision', 'network',
        'game', 'tools', 'engine', 'bench', 'tests/support')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
GL_HEADER = re.compile(r'^\s*#\s*include\s*<(GL/[^>]+)>')
# glTF names a model format, not the GL.
GL_CALL = re.compile(r'\b(gl(?!TF)[A-Z][A-Za-z0-9]*)\s*\(')
GL_NUMBER = re.compile(r'\bGL_[A-Z][A-Z0-9_]*\b')
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')
SOURCES = ('.c', '.cpp', '.h', '.inl')
LINK = re.compile(r'target_link_libraries\s*\(([^)]*)\)', re.S)


def area_of(path):
    """The area a source belongs to: the longest area folder holding it; a
    benchmark belongs to the area it measures."""
    path = path.replace(os.sep, '/')
    if path.startswith('bench/'):
        name = path[len('bench/'):].split('/')[0]
        measured = re.split(r'[_.]', name)[0]
        return measured if measured in ALLOWED else 'bench'
    best = None
    for area in ALLOWED:
        if path.startswith(area + '/') and (best is None or len(area) > len(best)):
            best = area
    return best


def owner_of(header):
    """The area a header belongs to, or its top folder."""
    if header.startswith(('bench/', 'tests/')) and not header.startswith('tests/support/'):
        return header.split('/')[0]
    best = header.split('/')[0]
    for area in ALLOWED:
        if header.startswith(area + '/') and len(area) > len(best):
            best = area
    return best


def admitted(area, header, path):
    """Whether the table admits including `header` from `path` in `area`."""
    words = ALLOWED[area][0].split()
    if path.startswith('bench/'):
        words = words + ['lib', 'bench', 'tests', 'tests/support', area]
    if header.split('/')[0] not in TREE + ('tests',):
        return True  # a header beside the source or of a dependency
    owner = owner_of(header)
    if header in INTERNALS and path.startswith(owner + '/'):
        return any(fnmatch.fnmatchcase(path, pattern) for pattern in INTERNALS[header][0])
    if header in words:
        return True
    if os.path.basename(header).endswith('Local.h') and owner.split('/')[0] != area.split('/')[0]:
        return False
    # An area word admits its headers, but not those of an area inside it
    # that the table names on its own (renderer admits no renderer/backend/ header).
    return owner in words


def source_lines(root):
    """Yields (file, line number, text) for every line of every source."""
    for top in TREE:
        for directory, subdirs, names in sorted(os.walk(os.path.join(root, top))):
            subdirs.sort()
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding='utf-8', errors='replace') as source:
                    for number, text in enumerate(source, 1):
                        yield os.path.relpath(path, root).replace(os.sep, '/'), number, text


def includes(root):
    """Yields (area, header, file, line) for every include the table does not admit."""
    for path, number, text in source_lines(root):
        match = INCLUDE.match(text)
        area = area_of(path)
        if match and area and not admitted(area, match.group(1), path):
            yield area, match.group(1), path, number


def gl_lines(root):
    """Yields (file, line number, text) for every line outside the folders
    that may call the GL."""
    for path, number, text in source_lines(root):
        measured = area_of(path) if path.startswith('bench/') else None
        if path.startswith(GL_FOLDERS) or (measured and (measured + '/').startswith(GL_FOLDERS)):
            continue
        yield path, number, text


def gl_uses(root):
    """Yields (file, line, what) for every GL header and GL call outside the
    folders that may call the GL; comments after // do not count."""
    for path, number, text in gl_lines(root):
        header = GL_HEADER.match(text)
        if header:
            yield path, number, 'the GL header ' + header.group(1)
        for call in GL_CALL.finditer(text.split('//', 1)[0]):
            yield path, number, 'the GL call ' + call.group(1)


def gl_numbers(root):
    """Yields (file, line, name) for every GL number outside the folders that
    may call the GL; strings and comments after // do not count."""
    for path, number, text in gl_lines(root):
        code = STRING.sub('""', text).split('//', 1)[0]
        for name in GL_NUMBER.finditer(code):
            yield path, number, name.group(0)


def link_graph(root):
    """{library: {libraries it links}, ...} and {library: CMake files that link it} from
    the target_link_libraries lines outside the tests and benchmarks."""
    graph = {}
    where = {}
    for directory, subdirs, names in sorted(os.walk(root)):
        relative = os.path.relpath(directory, root).replace(os.sep, '/')
        if relative.split('/')[0] in ('tests', 'bench', 'build', '.git', 'data'):
            subdirs[:] = []
            continue
        if 'CMakeLists.txt' not in names:
            continue
        path = os.path.join(directory, 'CMakeLists.txt')
        with open(path, encoding='utf-8') as lists:
            text = re.sub(r'#[^\n]*', '', lists.read())
        for match in LINK.finditer(text):
            words = match.group(1).split()
            target, linked = words[0], [w for w in words[1:] if w.startswith('vorn3_')]
            graph.setdefault(target, set()).update(linked)
            where.setdefault(target, set()).add(os.path.relpath(path, root).replace(os.sep, '/'))
    return graph, where


def link_cycles(graph):
    """The strongly connected sets of more than one library (Tarjan's)."""
    index, low, stack, on, cycles = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on.add(node)
        for other in sorted(graph.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            members = set()
            while True:
                other = stack.pop()
                on.discard(other)
                members.add(other)
                if other == node:
                    break
            if len(members) > 1:
                cycles.append(frozenset(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return cycles


def refusals(root, kept=None, kept_links=None, kept_gl=None, kept_gl_numbers=None):
    """The lines that refuse the tree."""
    kept = KEPT if kept is None else kept
    kept_links = KEPT_LINKS if kept_links is None else kept_links
    kept_gl = KEPT_GL if kept_gl is None else kept_gl
    kept_gl_numbers = KEPT_GL_NUMBERS if kept_gl_numbers is None else kept_gl_numbers
    refused = []
    rows = {(area, header): set(files) for area, header, _, files in kept}
    made = set()
    for area, header, path, number in includes(root):
        if path in rows.get((area, header), ()):
            made.add((area, header, path))
        else:
            refused.append('%s:%d: %s/ may not include %s' % (path, number, area, header))
    for (area, header), files in sorted(rows.items()):
        for path in sorted(files):
            if (area, header, path) not in made:
                refused.append('kept include %s -> %s is no longer made: remove it from the table' % (path, header))
    graph, where = link_graph(root)
    kept_cycles = {frozenset(members): why for members, why, _ in kept_links}
    found = link_cycles(graph)
    for cycle in found:
        if cycle not in kept_cycles:
            files = sorted(set().union(*(where.get(member, set()) for member in cycle)))
            refused.append('link cycle %s (%s) is not kept' % (' <-> '.join(sorted(cycle)), ', '.join(files)))
    for cycle in sorted(set(kept_cycles) - set(found), key=sorted):
        refused.append('kept link cycle %s is no longer made: remove it from the table' % ' <-> '.join(sorted(cycle)))
    gl_files = {path for path, _ in kept_gl}
    seen_gl = set()
    for path, number, what in gl_uses(root):
        if path in gl_files:
            seen_gl.add(path)
        else:
            refused.append('%s:%d: %s outside the renderer\'s back end' % (path, number, what))
    for path in sorted(gl_files - seen_gl):
        refused.append('kept GL file %s calls the GL no more: remove it from the table' % path)
    number_files = {path for path, _ in kept_gl_numbers}
    seen_numbers = set()
    for path, number, name in gl_numbers(root):
        if path in number_files:
            seen_numbers.add(path)
        elif path not in gl_files:
            refused.append('%s:%d: the GL number %s outside the renderer\'s back end' % (path, number, name))
    for path in sorted(number_files - seen_numbers):
        refused.append('kept GL numbers file %s names no GL number: remove it from the table' % path)
    return refused


def missing_headers(root):
    """The headers the table names that no longer exist: a row kept for a
    header that moved admits nothing and hides the move."""
    named = set()
    for words, _ in ALLOWED.values():
        named.update(word for word in words.split() if word.endswith('.h'))
    named.update(header for _, header, _, _ in KEPT)
    named.update(INTERNALS)
    return sorted(header for header in named if not os.path.exists(os.path.join(root, header)))


def listing():
    """The table: what each area may include, and every exception with its
    reason and files."""
    lines = ['%s may include: %s (%s)' % (area, words, why) for area, (words, why) in ALLOWED.items()]
    for header, (files, why) in INTERNALS.items():
        lines.append('internals %s, included in its area only by %s: %s' % (header, ', '.join(files), why))
    for area, header, why, files in KEPT:
        lines.append('kept include %s/ -> %s: %s (%s)' % (area, header, why, ', '.join(files)))
    for members, why, files in KEPT_LINKS:
        lines.append('kept link cycle %s: %s (%s)' % (' <-> '.join(sorted(members)), why, ', '.join(files)))
    for path, why in KEPT_GL:
        lines.append('kept GL file %s: %s' % (path, why))
    for path, why in KEPT_GL_NUMBERS:
        lines.append('kept GL numbers file %s: %s' % (path, why))
    return lines


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    for line in listing():
        print(line)
    refused = refusals(root) + ['the table names %s, which does not exist' % header
                                for header in missing_headers(root)]
    for line in refused:
        print(line)
    if refused:
        print('check-layers: %d refused; include through the faces scripts/check-layers.py allows, '
              'or keep it there with its reason and files; draw through renderer/backend/' % len(refused))
        return 1
    print('check-layers: %d kept includes (%d files), %d kept link cycles, %d kept GL files, '
          '%d kept files of GL numbers, none new'
          % (len(KEPT), sum(len(files) for _, _, _, files in KEPT), len(KEPT_LINKS), len(KEPT_GL),
             len(KEPT_GL_NUMBERS)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
