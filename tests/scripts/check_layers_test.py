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

KEPT = {('framework', 'renderer/RenderSystem.h'): 'the session draws through the render system'}


def tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as out:
            out.write(text)


class CheckLayers(unittest.TestCase):
    CASES = [
        # (what, files, refusals expected)
        ('down and within an area', {
            'game/Player.cpp': '#include "game/Player.h"\n#include "renderer/RenderWorld.h"\n#include "lib/core/Str.h"\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, []),
        ('services side by side', {
            'gui/Window.cpp': '#include "renderer/Material.h"\n#include "sound/SoundSystem.h"\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, []),
        ('a new upward include', {
            'platform/Input.cpp': '#include <SDL.h>\n\n  #  include "framework/Console.h"\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, ['platform/Input.cpp:3: platform/ includes framework/Console.h from a higher layer']),
        ('a kept header from another area', {
            'renderer/View.cpp': '#include "game/Game.h"\n',
            'lib/core/Heap.h': '#include "renderer/RenderSystem.h"\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, ['lib/core/Heap.h:1: lib/ includes renderer/RenderSystem.h from a higher layer',
            'renderer/View.cpp:1: renderer/ includes game/Game.h from a higher layer']),
        ('a kept include no longer made', {
            'framework/Session.cpp': '#include "framework/Session.h"\n',
        }, ['kept include framework/ -> renderer/RenderSystem.h is no longer made: remove it from the list']),
        ('the GL in the back end, the platform and the port', {
            'renderer/backend/DrawView.cpp': '#include <GL/gl.h>\n\tglEnable(GL_BLEND);\n',
            'platform/GLimp.cpp': '#include <GL/glx.h>\nglXSwapBuffers(display, window);\n',
            'port/gles/Calls.cpp': 'IOGLES2->glClear(mask);\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, []),
        ('the GL elsewhere', {
            'tools/bake/Draw.cpp': '#include <GL/gl.h>\n\tglBegin(GL_TRIANGLES); glVertex3f(x, y, z);\n',
            'renderer/view/View.cpp': 'int w = glConfig.vidWidth; // glFlush() once done\nglState.faceCulling = 0;\n',
            'game/Hud.cpp': 'GL_State(GLS_DEPTHFUNC_ALWAYS);\nRB_Set2DDrawing();\nLoadglTF(name);\nglTFRead(file);\n',
            'framework/Session.cpp': '#include "renderer/RenderSystem.h"\n',
        }, ['tools/bake/Draw.cpp:1: the GL header GL/gl.h outside the renderer\'s back end',
            'tools/bake/Draw.cpp:2: the GL call glBegin outside the renderer\'s back end',
            'tools/bake/Draw.cpp:2: the GL call glVertex3f outside the renderer\'s back end']),
    ]

    def test_cases(self):
        for what, files, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                tree(root, files)
                self.assertEqual(sorted(check_layers.refusals(root, KEPT)), sorted(expected))


if __name__ == '__main__':
    unittest.main()
