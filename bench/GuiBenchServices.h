// The fonts, systems and GUI manager a GUI benchmark runs with.
#ifndef VORN3_BENCH_GUIBENCHSERVICES_H
#define VORN3_BENCH_GUIBENCHSERVICES_H

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "framework/services/RenderSystem.h"
#include "tests/support/GlyphFileWriter.h"
#include "tests/support/MemoryFileSystem.h"

// What a benchmark that loads GUIs needs around its runs: the three font
// sizes, then the command and variable systems, the declarations, a render
// system of its own and the GUI manager.
inline void AddBenchFonts(axMemoryFileSystem &files) {
	const int sizes[3] = {12, 24, 48};
	for (int i = 0; i < 3; i++) {
		files.AddFile(std::string("fonts/english/fontImage_") + std::to_string(sizes[i]) + ".dat",
			UniformGlyphFile(i, 4.0f / static_cast<float>(1 << i)));
	}
}

inline void StartGuiBenchServices(axRenderSystem *render) {
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	declManager->Init();
	renderSystem = render;
	uiManager->Init();
}

inline void StopGuiBenchServices() {
	uiManager->Shutdown();
	declManager->Shutdown();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

#endif
