#!/usr/bin/env python3
"""check-layers.py over small trees made here: what it refuses and what it lets by."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('check_layers', os.path.join(HERE, '..', '..', 'scripts', 'check-layers.py'))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

KEPT = [('gui', 'renderer/backend/VidModes.h', 'the choice window lists the video modes', ('gui/ChoiceWindow.cpp',))]
KEPT_LINKS = [(('vorn3_framework', 'vorn3_platform'), 'the platform reports through the framework', ('platform/CMakeLists.txt',))]
KEPT_GL = [('bench/renderer_texture.cpp', 'the peer uploads through the GL')]
KEPT_GL_NUMBERS = [('renderer/image/ImageDDS.cpp', 'the record holds GL formats')]
# What every tree holds so that its kept rows are made.
BASE = {
    'gui/ChoiceWindow.cpp': '#include "renderer/backend/VidModes.h"\n',
    'platform/CMakeLists.txt': 'target_link_libraries(vorn3_platform PUBLIC vorn3_framework)\n'
                               'target_link_libraries(vorn3_framework PUBLIC vorn3_platform)\n',
    'bench/renderer_texture.cpp': 'glFinish();\n',
    'renderer/image/ImageDDS.cpp': 'int format = GL_RGBA8;\n',
}


def tree(root, files):
    for path, text in dict(BASE, **files).items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as out:
            out.write(text)


class CheckLayers(unittest.TestCase):
    CASES = [
        # (what, files, refusals expected)
        ('down, within an area and through the faces', {
            'game/Player.cpp': '#include "game/Player.h"\n#include "renderer/RenderWorld.h"\n#include "lib/core/Str.h"\n',
            'sound/SoundWorld.cpp': '#include "renderer/cinematic/Cinematic.h"\n#include <vector>\n#include "Beside.h"\n',
            'renderer/scene/View.cpp': '#include "renderer/backend/BackEnd.h"\n#include "renderer/Image.h"\n',
            'renderer/backend/Draw.cpp': '#include "renderer/frontend/RenderSystemLocal.h"\n',
            'engine/Start.cpp': '#include "tools/dmap/DmapCommand.h"\n',
        }, []),
        ('past a sibling\'s face, and upward', {
            'sound/SoundWorld.cpp': '#include "renderer/Image.h"\n',
            'platform/Input.cpp': '#include <SDL.h>\n\n  #  include "framework/Console.h"\n',
            'lib/core/Heap.h': '#include "renderer/RenderSystem.h"\n',
        }, ['sound/SoundWorld.cpp:1: sound/ may not include renderer/Image.h',
            'platform/Input.cpp:3: platform/ may not include framework/Console.h',
            'lib/core/Heap.h:1: lib/ may not include renderer/RenderSystem.h']),
        ('an area inside an area is reached through its face alone', {
            'renderer/RenderInit.cpp': '#include "renderer/backend/GLProbe.h"\n',
        }, ['renderer/RenderInit.cpp:1: renderer/ may not include renderer/backend/GLProbe.h']),
        ('a service\'s own implementation outside it, even for an area admitted whole', {
            'engine/Start.cpp': '#include "game/GameLocal.h"\n#include "renderer/RenderWorld.h"\n',
            'bench/game_hud.cpp': '#include "gui/UserInterfaceLocal.h"\n#include "game/GameLocal.h"\n',
        }, ['engine/Start.cpp:1: engine/ may not include game/GameLocal.h',
            'bench/game_hud.cpp:1: game/ may not include gui/UserInterfaceLocal.h']),
        ('the game object\'s internals, inside the game only in the files their row names', {
            'game/entities/Light.cpp': '#include "game/GameWorld.h"\n#include "game/GameLocal.h"\n',
            'game/GameLocalMap.cpp': '#include "game/GameLocal.h"\n',
            'game/MultiplayerVote.cpp': '#include "game/GameLocal.h"\n',
            'game/framework/RestoreGame.cpp': '#include "game/GameLocal.h"\n',
            'bench/game_network.cpp': '#include "game/GameLocal.h"\n',
        }, ['game/entities/Light.cpp:2: game/ may not include game/GameLocal.h']),
        ('a kept include made by a new file', {
            'gui/EditWindow.cpp': '#include "renderer/backend/VidModes.h"\n',
        }, ['gui/EditWindow.cpp:1: gui/ may not include renderer/backend/VidModes.h']),
        ('a kept include no longer made', {
            'gui/ChoiceWindow.cpp': '#include "framework/services/RenderSystem.h"\n',
        }, ['kept include gui/ChoiceWindow.cpp -> renderer/backend/VidModes.h is no longer made: remove it from the table']),
        ('benchmarks as the area they measure, and the tests\' support', {
            'bench/sound.cpp': '#include "bench/BenchRatios.h"\n#include "tests/support/NullSound.h"\n#include "sound/SoundSystemLocal.h"\n',
            'bench/collision.cpp': '#include "renderer/trisurf/TriSurf.h"\n',
            'bench/BenchMain.cpp': '#include "renderer/RenderSystemLocal.h"\n',
            'tests/support/Doubles.h': '#include "framework/services/Game.h"\n#include "game/Player.h"\n',
        }, ['bench/collision.cpp:1: collision/ may not include renderer/trisurf/TriSurf.h',
            'bench/BenchMain.cpp:1: bench/ may not include renderer/RenderSystemLocal.h',
            'tests/support/Doubles.h:2: tests/support/ may not include game/Player.h']),
        ('link cycles: kept, new, and one no longer made', {
            'network/CMakeLists.txt': 'target_link_libraries(vorn3_network PUBLIC vorn3_lib\n  vorn3_gui)  # a comment (vorn3_x)\n',
            'gui/CMakeLists.txt': 'target_link_libraries(vorn3_gui PUBLIC vorn3_network)\n',
        }, ['link cycle vorn3_gui <-> vorn3_network (gui/CMakeLists.txt, network/CMakeLists.txt) is not kept']),
        ('a kept link cycle no longer made', {
            'platform/CMakeLists.txt': 'target_link_libraries(vorn3_platform PUBLIC vorn3_framework)\n',
        }, ['kept link cycle vorn3_framework <-> vorn3_platform is no longer made: remove it from the table']),
        ('the GL in the back end, the platform, the port and their benchmarks', {
            'renderer/backend/DrawView.cpp': '#include <GL/gl.h>\n\tglEnable(GL_BLEND);\n',
            'platform/GLimp.cpp': '#include <GL/glx.h>\nglXSwapBuffers(display, window);\n',
            'port/gles/Calls.cpp': 'IOGLES2->glClear(mask);\n',
            'bench/port_window.cpp': 'glClear(mask);\n',
        }, []),
        ('the GL elsewhere', {
            'tools/bake/Draw.cpp': '#include <GL/gl.h>\n\tglBegin(GL_TRIANGLES); glVertex3f(x, y, z);\n',
            'renderer/view/View.cpp': 'int w = glConfig.vidWidth; // glFlush() once done\nglState.faceCulling = 0;\n',
            'game/Hud.cpp': 'GL_State(GLS_DEPTHFUNC_ALWAYS);\nRB_Set2DDrawing();\nLoadglTF(name);\nglTFRead(file);\n',
            'bench/renderer_images.cpp': 'glFinish();\n',
            'bench/renderer_texture.cpp': 'int x;\n',
        }, ['tools/bake/Draw.cpp:1: the GL header GL/gl.h outside the renderer\'s back end',
            'tools/bake/Draw.cpp:2: the GL call glBegin outside the renderer\'s back end',
            'tools/bake/Draw.cpp:2: the GL call glVertex3f outside the renderer\'s back end',
            'tools/bake/Draw.cpp:2: the GL number GL_TRIANGLES outside the renderer\'s back end',
            'bench/renderer_images.cpp:1: the GL call glFinish outside the renderer\'s back end',
            'kept GL file bench/renderer_texture.cpp calls the GL no more: remove it from the table']),
        ('GL numbers in the back end, strings and comments, and in a kept file', {
            'renderer/backend/gl/FormatsGL.cpp': 'return GL_RGBA8;\n',
            'renderer/image/ImageCVars.cpp': 'const char *names[] = {"GL_LINEAR", "say \\"GL_NEAREST\\""};\n',
            'renderer/GLConfig.h': '// GL_MAX_TEXTURE_SIZE; 0 while unknown\nint maxTextureSize;  // GL_MAX_TEXTURE_SIZE\n',
            'renderer/Framebuffer.h': 'void GL_CheckErrors(); int GLS_DEPTHFUNC_LESS; GL_State(GL_);\n',
            'bench/renderer_texture.cpp': 'glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8);\n',
        }, []),
        ('GL numbers elsewhere, and a kept file that names none', {
            'renderer/Framebuffer.cpp': 'Bind(GL_FRAMEBUFFER); // GL_RENDERBUFFER\n',
            'gui/Window.cpp': '#ifndef GL_FRONT\nPrintf("GL_FRONT"); int b = GL_BACK_LEFT2;\n',
            'renderer/image/ImageDDS.cpp': 'int format = IF_RGBA8;\n',
        }, ['renderer/Framebuffer.cpp:1: the GL number GL_FRAMEBUFFER outside the renderer\'s back end',
            'gui/Window.cpp:1: the GL number GL_FRONT outside the renderer\'s back end',
            'gui/Window.cpp:2: the GL number GL_BACK_LEFT2 outside the renderer\'s back end',
            'kept GL numbers file renderer/image/ImageDDS.cpp names no GL number: remove it from the table']),
    ]

    def test_cases(self):
        for what, files, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                tree(root, files)
                self.assertEqual(sorted(check_layers.refusals(root, KEPT, KEPT_LINKS, KEPT_GL, KEPT_GL_NUMBERS)), sorted(expected))

    def test_a_header_the_table_names_that_is_gone(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root, {'sound/SoundShader.h': '', 'framework/Common.h': ''})
            missing = check_layers.missing_headers(root)
            self.assertIn('renderer/RenderWorld.h', missing)
            self.assertNotIn('sound/SoundShader.h', missing)
            self.assertNotIn('framework/Common.h', missing)

    def test_the_listing_names_every_row_with_its_reason_and_files(self):
        lines = check_layers.listing()
        for area, header, why, files in check_layers.KEPT:
            self.assertIn('kept include %s/ -> %s: %s (%s)' % (area, header, why, ', '.join(files)), lines)
        for path, why in check_layers.KEPT_GL_NUMBERS:
            self.assertIn('kept GL numbers file %s: %s' % (path, why), lines)
        self.assertTrue(any(line.startswith('sound may include: ') for line in lines))
        self.assertTrue(any(line.startswith('internals game/GameLocal.h, included in its area only by ') for line in lines))


if __name__ == '__main__':
    unittest.main()
