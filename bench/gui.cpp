// GUI parsing, redrawing and register refreshes over a generated 2,000-window
// GUI, beside the lexer's token rate on its text, a plain loop emitting the
// same quads, and a plain loop of the same arithmetic; save and restore of a
// 1,000-window GUI beside a memcpy of its bytes; a list window's update and
// draw of 1,024 rows beside the same lookups in a std::unordered_map; the
// parse of GUIs whose window count doubles beside the lexer on their text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CountingRenderSystem.h"
#include "bench/GuiArcadeBench.h"
#include "bench/GuiBenchServices.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "gui/GuiDrawContext.h"
#include "gui/ListWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "lib/core/Lib.h"
#include "lib/geometry/DrawVert.h"
#include "lib/text/Lexer.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "tests/support/GlyphFileWriter.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Times GUI work on generated guis held in memory, each job beside a plainer one of comparable
// size. Both sides of a pair record what they did, as a count, a digest or a list of numbers, and
// main lists which records belong together. The redraw and save benchmarks also leave a size in a
// global that their plain partners read, so they have to run first, and they are registered first.
// main adds the texts to the memory file system before the benchmarks run, and the GUI side loads
// them from there by name.
axCountingRenderSystem &counter = guiBenchCounter;
// Fonts are found in the language's directory.
axCVar sys_lang("sys_lang", "english", CVAR_SYSTEM, "");

// Lays the windows out in rows of 40, in cells of 16 by 9: window 83 is a label at x 48, y 18.
// 2,000 windows end at y 449, inside the desktop; from window 2,160 on they start below its 480,
// in texts that are only parsed or tokenised. The desktop is one definition more, so 2,000 windows
// give 2,001.
std::string MakeGuiText(int windows) {
	std::string text = "windowDef Desktop {\n\trect 0, 0, 640, 480\n\tbackcolor 0, 0, 0, 1\n";
	{
		for (int i = 0; i < windows; i++) {
			const std::string n = std::to_string(i);
			const std::string x = std::to_string(i % 40 * 16);
			const std::string y = std::to_string(i / 40 * 9);
			// One window in four is a button with two event scripts and the rest are bordered
			// labels, so the parser meets windows with scripts and without.
			if (i % 4 == 0) {
				text += "\twindowDef Button" + n + " {\n\t\trect " + x + ", " + y + ", 15, 8\n\t\tbackcolor 0.2, 0.2, "
						"0.3, 1\n\t\tforecolor 1, 1, 1, 1\n\t\ttext \"button " + n +
						"\"\n\t\ttextscale 0.2\n\t\tonMouseEnter { set \"backcolor\" \"0.4 0.4 0.6 1\" ; }\n"
						"\t\tonAction { set \"cmd\" \"play " + n + "\" ; }\n\t}\n";
			} else {
				text += "\twindowDef Label" + n + " {\n\t\trect " + x + ", " + y + ", 15, 8\n\t\tbordersize 1\n"
						"\t\tbordercolor 1, 1, 1, 0.5\n\t\ttext \"" + n + "\"\n\t\ttextscale 0.2\n\t}\n";
			}
		}
		text += "}\n";
	}
	return text;
}

// Built on the first call and kept, so the reference stays valid, and the lexer reads the same
// text that main adds as the file.
const std::string &GuiText() {
	static const std::string text = MakeGuiText(2000);
	return text;
}

// The caller owns the gui and hands it back through uiManager->DeAlloc.
axUserInterfaceLocal *LoadGui(const char *name) {
	axUserInterfaceLocal *gui = new axUserInterfaceLocal();
	gui->InitFromFile(name);
	return gui;
}

// The windows of a tree, the window itself among them: full windows and the
// simple ones drawn in their place.
int CountWindows(const axWindow *window) {
	int count = 1;
	for (int i = 0; i < window->drawWindows.Num(); i++) {
		// An entry without a win is a simple window, which counts as one and has nothing to
		// descend into. A desktop with two childless full windows and one simple one gives 1 + 1 +
		// 1 + 1 = 4.
		count += window->drawWindows[i].win ? CountWindows(window->drawWindows[i].win) : 1;
	}
	return count;
}

// The windows a gui built from its file, for the parse pairs' checks.
void RecordGuiWindows(const std::string &benchmark, const char *name) {
	// A gui loaded just for the count, after the timed loop, so the walk over its windows is not
	// measured.
	axUserInterfaceLocal *gui = LoadGui(name);
	axBenchRecord(benchmark, std::to_string(CountWindows(gui->GetDesktop())) + " windows");
	uiManager->DeAlloc(gui);
}

// The window definitions among a text's tokens, for the same checks.
void RecordTokenWindows(const std::string &benchmark, const std::string &text) {
	axLexer src(text.c_str(), static_cast<int>(text.size()), "bench",
		LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN | LEXER_LONG_LITERALS);
	axToken token;
	int windows = 0;
	while (src.ReadToken(&token)) {
		// The desktop's own windowDef is counted too, as CountWindows counts the desktop itself,
		// so the 2,000-window text comes to 2,001 here.
		windows += token == "windowDef" || token == "listDef" ? 1 : 0;
	}
	axBenchRecord(benchmark, std::to_string(windows) + " windows");
}

void BM_GuiParse(benchmark::State &state) {
	for (auto _ : state) {
		axUserInterfaceLocal *gui = LoadGui("guis/bench.gui");
		uiManager->DeAlloc(gui);
	}
	RecordGuiWindows("BM_GuiParse", "guis/bench.gui");
	// Bytes of source text, as in BM_LexerTokens, so the two rates can be read side by side. The
	// time includes freeing each gui.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GuiText().size()));
}
BENCHMARK(BM_GuiParse)->Unit(benchmark::kMillisecond);

// The tokens of the text, read with the lexer flags of a GUI load.
int64_t LexTokens(const std::string &text) {
	// A lexer goes through its text once, so each pass makes a new one. The count is returned and
	// summed by the callers, which gives the reading a result that is used.
	axLexer src(text.c_str(), static_cast<int>(text.size()), "bench",
		LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN | LEXER_LONG_LITERALS);
	axToken token;
	int64_t tokens = 0;
	while (src.ReadToken(&token)) {
		tokens++;
	}
	return tokens;
}

void BM_LexerTokens(benchmark::State &state) {
	const std::string &text = GuiText();
	int64_t tokens = 0;
	for (auto _ : state) {
		tokens += LexTokens(text);
	}
	RecordTokenWindows("BM_LexerTokens", text);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	benchmark::DoNotOptimize(tokens);
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

// Zero until BM_GuiRedraw has run.
int64_t quadsPerRedraw = 0;

void BM_GuiRedraw(benchmark::State &state) {
	axUserInterfaceLocal *gui = LoadGui("guis/bench.gui");
	int time = 0;
	// The counter is shared between benchmarks, so it is cleared here, after the load and before
	// the first redraw.
	counter.quads = 0;
	for (auto _ : state) {
		gui->Redraw(time += 16);
	}
	// Whole-number division: if passes draw different numbers of quads, this is their average
	// rounded down.
	quadsPerRedraw = counter.quads / static_cast<int64_t>(state.iterations());
	axBenchRecord("BM_GuiRedraw", std::to_string(quadsPerRedraw) + " quads a pass");
	state.SetItemsProcessed(counter.quads);
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_GuiRedraw)->Unit(benchmark::kMillisecond);

// The same number of quads built and handed over by a plain loop.
void BM_PlainQuads(benchmark::State &state) {
	// When the redraw was filtered out of the run there is no count to match, and 10,000 lets this
	// one run alone.
	const int64_t count = quadsPerRedraw ? quadsPerRedraw : 10000;
	counter.quads = 0;
	for (auto _ : state) {
		for (int64_t i = 0; i < count; i++) {
			// The corner wraps at the screen's size, so quad 700 starts at 60, 220. A quad is 8 by
			// 8, its corners going round from the one at x, y.
			const float x = static_cast<float>(i % 640);
			const float y = static_cast<float>(i % 480);
			const float xs[4] = {x, x + 8, x + 8, x};
			const float ys[4] = {y, y, y + 8, y + 8};
			BenchPlainQuad(xs, ys);
		}
	}
	axBenchRecord("BM_PlainQuads", std::to_string(counter.quads / static_cast<int64_t>(state.iterations())) + " quads a pass");
	state.SetItemsProcessed(counter.quads);
}
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond);

// A window of 100 ops: a chain of products and sums over the time.
const char *const registerGui = "windowDef Desktop { rect 0, 0, 640, 480 "
								"float f0 time * 0.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f1 time * 1.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f2 time * 2.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f3 time * 3.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f4 time * 4.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f5 time * 5.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f6 time * 6.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f7 time * 7.5 + 1 * 2 - 3 / 4 + 5 * 6 - 7 / 8 + 9 * 10 - 11 / 12 "
								"float f8 (time + 1) * (time + 2) * (time + 3) * (time + 4) "
								"}";

// The time both sides' registers are read at, for the pair's check.
constexpr int CHECKED_TIME = 1000;

void BM_RegisterRefresh(benchmark::State &state) {
	axUserInterfaceLocal *gui = LoadGui("guis/registers.gui");
	axWindow *desktop = gui->GetDesktop();
	int time = 0;
	for (auto _ : state) {
		// The time changes on each pass, so the expressions never see the same input twice in a
		// row.
		gui->SetTime(time++);
		benchmark::DoNotOptimize(desktop->RefreshRegisters(-1, true));
	}
	// The loop ends at a time that depends on the iteration count, so the registers are worked out
	// once more at a fixed time before they are read.
	gui->SetTime(CHECKED_TIME);
	desktop->RefreshRegisters(-1, true);
	std::vector<double> values;
	// f0 to f8 in order, the same order as the array in BM_PlainArithmetic, as the two lists have
	// to line up.
	for (int i = 0; i < 9; i++) {
		values.push_back(desktop->GetWinVarByName(("f" + std::to_string(i)).c_str())->GetFloat());
	}
	axBenchRecordNumbers("BM_RegisterRefresh", values);
	state.counters["ops"] = desktop->NumOps();
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_RegisterRefresh);

// The same arithmetic written out, its constants read as the registers are
// and grouped as the gui groups them: operators of one precedence from the
// right.
void BM_PlainArithmetic(benchmark::State &state) {
	float k[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
	// Hides the constants from the compiler, which could otherwise work out the constant part
	// beforehand. The loop repeats it so that they are read again on each pass.
	benchmark::DoNotOptimize(k);
	int time = 0;
	float f[9];
	auto evaluate = [&](float t) {
		for (int i = 0; i < 8; i++) {
			// The brackets carry the gui's grouping and change the result. At time 1000 f0 is 500
			// + (2 - (0.75 + (30 - (0.875 + (90 - 0.9167))))), about 561.21; grouped from the
			// left, it would be about 619.46.
			f[i] = t * (k[i] + 0.5f) +
				(k[1] * k[2] - (k[3] / k[4] + (k[5] * k[6] - (k[7] / k[8] + (k[9] * k[10] - k[11] / k[12])))));
		}
		// At time 1000 the product is about 1.01e12, beyond the whole numbers a float holds
		// exactly, so the order of the multiplications can change the last digits.
		f[8] = (t + k[1]) * ((t + k[2]) * ((t + k[3]) * (t + k[4])));
	};
	for (auto _ : state) {
		benchmark::DoNotOptimize(k);
		evaluate(static_cast<float>(time++));
		benchmark::DoNotOptimize(f);
	}
	evaluate(static_cast<float>(CHECKED_TIME));
	axBenchRecordNumbers("BM_PlainArithmetic", std::vector<double>(f, f + 9));
}
BENCHMARK(BM_PlainArithmetic);

// Zero until BM_GuiSaveRestore has saved once; BM_SaveMemcpy then copies as many bytes.
size_t savedBytes = 0;

void BM_GuiSaveRestore(benchmark::State &state) {
	axUserInterfaceLocal *gui = LoadGui("guis/save.gui");
	// The restore goes into a second gui built from the same file, so it has the same windows and
	// the gui being saved is not overwritten between passes.
	axUserInterfaceLocal *copy = LoadGui("guis/save.gui");
	gui->Redraw(16);
	// The buffer is kept from one save to the next, as the file system's
	// growth is not the GUI's cost.
	axFile_Memory out("save");
	axFile_Memory in("restore");
	for (auto _ : state) {
		out.Clear(false);
		gui->WriteToSaveGame(&out);
		savedBytes = static_cast<size_t>(out.Length());
		in.SetData(out.GetDataPtr(), out.Length());
		// Marking the run as failed does not leave the loop by itself, so the break has to follow.
		if (!copy->ReadFromSaveGame(&in)) {
			state.SkipWithError("restore refused");
			break;
		}
	}
	axBenchRecord("BM_GuiSaveRestore", std::to_string(savedBytes) + " bytes out and back");
	// A save and its restore count their bytes once, and BM_SaveMemcpy counts its two copies the
	// same way, so the rates compare.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * savedBytes));
	uiManager->DeAlloc(copy);
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_GuiSaveRestore)->Unit(benchmark::kMicrosecond);

// The same bytes copied out and back.
void BM_SaveMemcpy(benchmark::State &state) {
	const size_t size = savedBytes ? savedBytes : 200000;
	std::vector<char> tree(size, 1), stream(size);
	for (auto _ : state) {
		std::memcpy(stream.data(), tree.data(), size);
		// Makes the compiler treat the memory as used, so that it cannot drop this copy or the one
		// back.
		benchmark::ClobberMemory();
		std::memcpy(tree.data(), stream.data(), size);
		benchmark::ClobberMemory();
	}
	axBenchRecord("BM_SaveMemcpy", std::to_string(size) + " bytes out and back");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SaveMemcpy)->Unit(benchmark::kMicrosecond);

// The list window's own limit, so the list is measured full.
constexpr int LIST_ROWS = axListWindow::MAX_LIST_ITEMS;

// The listname is the front of the state keys, which are set as files_item_0, files_item_1 and so
// on. The two tab stops serve the two columns that RowText divides with a tab.
const char *const listGui = "windowDef Desktop { rect 0, 0, 640, 480 "
							"listDef Files { rect 0, 0, 640, 480 textscale 0.2 listname \"files\" "
							"tabstops \"0, 300\" } }";

// Row 3 is file3.txt, a tab, then 51 bytes.
std::string RowText(int i) { return "file" + std::to_string(i) + ".txt\t" + std::to_string(i * 17) + " bytes"; }

void BM_ListUpdateDraw(benchmark::State &state) {
	axUserInterfaceLocal *gui = LoadGui("guis/list.gui");
	for (int i = 0; i < LIST_ROWS; i++) {
		gui->SetStateString(axStr::FormatRotating("files_item_%i", i), RowText(i).c_str());
	}
	// The list is updated and drawn directly, which leaves the rest of a gui redraw out of the
	// time. The name has to be the one listGui gives it.
	axListWindow *list = dynamic_cast<axListWindow *>(gui->GetDesktop()->FindWindowByName("Files")->win);
	counter.quads = 0;
	for (auto _ : state) {
		list->UpdateList();
		list->Draw(0, 0, 0);
	}
	// Each row is followed by a newline, as in BM_UnorderedMapLookups, so equal rows in equal
	// order give equal digests.
	std::string rows;
	for (int i = 0; i < list->items.Num(); i++) {
		rows += list->items[i].Text();
		rows += '\n';
	}
	axBenchRecord("BM_ListUpdateDraw", axBenchDigest(rows.data(), rows.size()));
	state.counters["rows"] = list->items.Num();
	state.counters["quads"] = static_cast<double>(counter.quads) / static_cast<double>(state.iterations());
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LIST_ROWS);
	uiManager->DeAlloc(gui);
}
BENCHMARK(BM_ListUpdateDraw)->Unit(benchmark::kMicrosecond);

// The same keys formatted and looked up, the rows copied out.
void BM_UnorderedMapLookups(benchmark::State &state) {
	std::unordered_map<std::string, std::string> rows;
	for (int i = 0; i < LIST_ROWS; i++) {
		rows["files_item_" + std::to_string(i)] = RowText(i);
	}
	std::vector<std::string> items;
	items.reserve(LIST_ROWS);
	char key[64];
	for (auto _ : state) {
		// Clearing keeps the reserved room, so the vector never grows in the loop, but the row
		// strings are copied afresh on each pass.
		items.clear();
		for (int i = 0; i < LIST_ROWS; i++) {
			std::snprintf(key, sizeof(key), "files_item_%i", i);
			// The map's keys are std::string, so each lookup also builds one from the buffer
			// before hashing it.
			const auto found = rows.find(key);
			if (found == rows.end()) {
				break;
			}
			items.push_back(found->second);
		}
		benchmark::DoNotOptimize(items.data());
	}
	std::string found;
	for (const std::string &item : items) {
		found += item + '\n';
	}
	axBenchRecord("BM_UnorderedMapLookups", axBenchDigest(found.data(), found.size()));
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LIST_ROWS);
}
BENCHMARK(BM_UnorderedMapLookups)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Inputs that double: each time should double with them (the fitted
// complexity is N).
// ---------------------------------------------------------------------------

constexpr int DOUBLING_FROM = 10000;
// Gives four sizes: 10,000, 20,000, 40,000 and 80,000. main adds the files with the same loop but
// names the pairs one by one, so a change of range has to be made there too.
constexpr int DOUBLING_TO = 80000;

void DoublingWindows(benchmark::internal::Benchmark *bench) {
	for (int windows = DOUBLING_FROM; windows <= DOUBLING_TO; windows *= 2) {
		bench->Arg(windows);
	}
}

// The fit uses the N that each function sets with SetComplexityN. The macro leaves the chain open,
// so that a unit can be added behind it.
#define DOUBLING(name) BENCHMARK(name)->Apply(DoublingWindows)->Complexity(benchmark::oN)

std::string DoublingName(int64_t windows) { return "guis/doubling" + std::to_string(windows) + ".gui"; }

void BM_GuiParseDoubling(benchmark::State &state) {
	const std::string name = DoublingName(state.range(0));
	for (auto _ : state) {
		axUserInterfaceLocal *gui = LoadGui(name.c_str());
		uiManager->DeAlloc(gui);
	}
	// The size is part of the recorded name, as in BM_GuiParseDoubling/10000, which is how main's
	// pairs refer to it.
	RecordGuiWindows("BM_GuiParseDoubling/" + std::to_string(state.range(0)), name.c_str());
	state.SetComplexityN(state.range(0));
}
DOUBLING(BM_GuiParseDoubling)->Unit(benchmark::kMillisecond);

void BM_LexerTokensDoubling(benchmark::State &state) {
	// Made before the timing starts, and the same text that main puts in the file for this size.
	const std::string text = MakeGuiText(static_cast<int>(state.range(0)));
	int64_t tokens = 0;
	for (auto _ : state) {
		tokens += LexTokens(text);
	}
	RecordTokenWindows("BM_LexerTokensDoubling/" + std::to_string(state.range(0)), text);
	benchmark::DoNotOptimize(tokens);
	state.SetComplexityN(state.range(0));
}
DOUBLING(BM_LexerTokensDoubling)->Unit(benchmark::kMillisecond);

} // namespace

// Defined outside the unnamed namespace, to match the global name used above. The reference
// counter is bound to it before this point, which is allowed as long as nothing is used through it
// until the object is constructed.
axCountingRenderSystem guiBenchCounter;

int main(int argc, char **argv) {
	axLib::common = common;
	// Lives in main's frame, so the texts remain available until the last benchmark has run.
	axMemoryFileSystem files;
	files.AddFile("guis/bench.gui", GuiText());
	files.AddFile("guis/registers.gui", registerGui);
	files.AddFile("guis/list.gui", listGui);
	files.AddFile("guis/save.gui", MakeGuiText(1000));
	for (int windows = DOUBLING_FROM; windows <= DOUBLING_TO; windows *= 2) {
		files.AddFile(DoublingName(windows), MakeGuiText(windows));
	}
	AddArcadeBenchFiles(files);
	AddBenchFonts(files);
	// Of the pairs written out here, the registers' alone has a tolerance, as it compares
	// floating-point values; the others record texts. The start function is wrapped in a lambda so
	// that it can be given the counter.
	return axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_GuiParse", "BM_LexerTokens",
			 "the same gui text tokenised, as many window definitions read; ours also builds the gui"),
			axRecordedPair("BM_GuiRedraw", "BM_PlainQuads", "as many quads drawn a pass; ours also evaluates the gui's windows"),
			axNearPair("BM_RegisterRefresh", "BM_PlainArithmetic",
				"the gui's registers' expressions evaluated, grouped as the gui groups them: the same values at one time within 1e-6", 1e-6),
			axRecordedPair("BM_GuiSaveRestore", "BM_SaveMemcpy", "as many bytes of the gui's state out and back"),
			axRecordedPair("BM_ListUpdateDraw", "BM_UnorderedMapLookups",
				"the list's items looked up, the same rows' text; ours also draws them"),
			axRecordedPair("BM_GuiParseDoubling/10000", "BM_LexerTokensDoubling/10000",
				"a gui of 10000 windows tokenised, as many window definitions read; ours also builds it"),
			axRecordedPair("BM_GuiParseDoubling/20000", "BM_LexerTokensDoubling/20000",
				"a gui of 20000 windows tokenised, as many window definitions read; ours also builds it"),
			axRecordedPair("BM_GuiParseDoubling/40000", "BM_LexerTokensDoubling/40000",
				"a gui of 40000 windows tokenised, as many window definitions read; ours also builds it"),
			axRecordedPair("BM_GuiParseDoubling/80000", "BM_LexerTokensDoubling/80000",
				"a gui of 80000 windows tokenised, as many window definitions read; ours also builds it"), ARCADE_BENCH_RATIOS},
		[] { StartGuiBenchServices(&counter); }, StopGuiBenchServices);
}
