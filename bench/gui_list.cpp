// A list window's update and draw of 1,024 rows read from the GUI state,
// beside the same 1,024 key lookups in a std::unordered_map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/DeclManager.h"
#include "gui/GuiDrawContext.h"
#include "gui/ListWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "lib/core/Lib.h"
#include "renderer/RenderSystem.h"
#include "tests/support/GlyphFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingRenderSystem.h"

namespace {

// Taken from the list window's own limit, so the state holds as many rows as the window can show
// and no row is cut off.
constexpr int ROWS = axListWindow::MAX_LIST_ITEMS;

// Counts the quads and nothing else, so the drawing cost is the GUI's own.
class axCountingRenderSystem : public axRecordingRenderSystem {
public:
	// Goes to the real font loader, so the text is laid out with the glyph files that main adds.
	bool RegisterFont(const char *fontName, axGuiFont &out) override { return R_RegisterFont(fontName, out); }
	void SetColor4(float, float, float, float) override {}
	void DrawStretchPicVerts(const axDrawVert *, int, const int *, int, const axMaterial *, bool, float, float, float,
		float) override {
		// One for each call, however many vertices it brings.
		quads++;
	}
	int64_t quads = 0;
};

axCountingRenderSystem counter;
// Fonts are found in the language's directory.
axCVar sys_lang("sys_lang", "english", CVAR_SYSTEM, "");

// The listname is the prefix of the state keys, so row 3 is read from files_item_3. The second tab
// stop places the part of a row behind its tab.
const char *const listGui = "windowDef Desktop { rect 0, 0, 640, 480 "
							"listDef Files { rect 0, 0, 640, 480 textscale 0.2 listname \"files\" "
							"tabstops \"0, 300\" } }";

// Row 3 is "file3.txt", a tab and "51 bytes". Both benchmarks take their rows from here, so they
// handle the same text.
std::string RowText(int i) { return "file" + std::to_string(i) + ".txt\t" + std::to_string(i * 17) + " bytes"; }

void BM_ListUpdateDraw(benchmark::State &state) {
	axUserInterfaceLocal *gui = new axUserInterfaceLocal();
	gui->InitFromFile("guis/list.gui");
	for (int i = 0; i < ROWS; i++) {
		gui->SetStateString(axStr::FormatRotating("files_item_%i", i), RowText(i).c_str());
	}
	axListWindow *list = dynamic_cast<axListWindow *>(gui->GetDesktop()->FindWindowByName("Files")->win);
	counter.quads = 0;
	for (auto _ : state) {
		// The rows are read from the state again on each pass, so the lookups are timed together
		// with the drawing.
		list->UpdateList();
		list->Draw(0, 0, 0);
	}
	state.counters["rows"] = list->items.Num();
	state.counters["quads"] = static_cast<double>(counter.quads) / static_cast<double>(state.iterations());
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ROWS);
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_ListUpdateDraw)->Unit(benchmark::kMicrosecond);

// The same keys formatted and looked up, the rows copied out.
void BM_UnorderedMapLookups(benchmark::State &state) {
	std::unordered_map<std::string, std::string> rows;
	for (int i = 0; i < ROWS; i++) {
		rows["files_item_" + std::to_string(i)] = RowText(i);
	}
	std::vector<std::string> items;
	items.reserve(ROWS);
	char key[64];
	for (auto _ : state) {
		// Clearing keeps the reserved room, so the vector itself doesn't grow while timed; the
		// strings are still copied anew.
		items.clear();
		for (int i = 0; i < ROWS; i++) {
			std::snprintf(key, sizeof(key), "files_item_%i", i);
			const auto found = rows.find(key);
			if (found == rows.end()) {
				break;
			}
			items.push_back(found->second);
		}
		benchmark::DoNotOptimize(items.data());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ROWS);
}
BENCHMARK(BM_UnorderedMapLookups)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem files;
	files.AddFile("guis/list.gui", listGui);
	const int sizes[3] = {12, 24, 48};
	for (int i = 0; i < 3; i++) {
		// The directory has to match the value of sys_lang. The scale halves as the size doubles,
		// 4, 2 and 1 for 12, 24 and 48, so size times scale is 48 for all three.
		files.AddFile(std::string("fonts/english/fontImage_") + std::to_string(sizes[i]) + ".dat",
			UniformGlyphFile(i, 4.0f / static_cast<float>(1 << i)));
	}
	return axRunBenchmarks(argc, argv, {{"BM_ListUpdateDraw", "BM_UnorderedMapLookups"}},
		[] {
			axLib::cvarSystem = cvarSystem;
			cmdSystem->Init();
			cvarSystem->Init();
			axCVar *const cvars[] = {&gui_debug, &gui_edit, &gui_smallFontLimit, &gui_mediumFontLimit, &sys_lang};
			for (axCVar *cvar : cvars) {
				// The variables are registered once the system is up and before the declarations
				// and the GUI manager start.
				cvarSystem->Register(cvar);
			}
			declManager->Init();
			// Set before the GUI manager starts, so the drawing goes to the counter.
			renderSystem = &counter;
			uiManager->Init();
		},
		[] {
			// Shut down in the reverse of the order in which they were started.
			uiManager->Shutdown();
			declManager->Shutdown();
			cvarSystem->Shutdown();
			cmdSystem->Shutdown();
		});
}
