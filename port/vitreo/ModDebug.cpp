// The module's debug listing and the release of its memory.
#include <cstdio>
#include <cstdlib>

#include "port/system/Exec.h"
#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"

namespace vitreo {

namespace {

// Prints a loaded module's record to standard output and gives back the memory that the loader
// took for it. ModReleaseMemory does the freeing, both for FreeMemoryEGL and for a load that fails
// halfway. The two entry points that report take a null module as fatal and end the process with
// status 1.
const char equalsLine[] = "=========================================================";

[[noreturn]] void Failed(const char *line) {
	std::fprintf(stderr, "%s\n", line);
	std::exit(1);
}

}

void PrintDebug(const ModModule *module) {
	if (!module) {
		Failed("PrintDebug() failed");
	}
	std::printf("\n%s\n\n", equalsLine);
	std::printf("File size: <%7u>\n", module->fileSize);
	// The names are fixed arrays that need not end in a zero byte, so the precision stops the
	// reading at the array's size.
	std::printf("Name: <%-*.*s>\n", 20, 20, module->name);
	std::printf("Number of channels: <%1u>\n", module->channelCount);
	std::printf("\n");
	std::printf("%s\n", "Sample N. | Sample name | Sample length | Fine tune | Volume | Loop start | Loop length");
	std::printf("%s\n", "---------------------------------------------------------------------------------------");
	for (int i = 0; i < 31; i++) {
		const ModSample &sample = module->samples[i];
		// Samples are numbered from 1, as notes name them; 0 in a note means no sample.
		std::printf("<%02u> |", static_cast<unsigned>(i + 1));
		std::printf(" <%-*.*s> |", 22, 22, sample.name);
		std::printf(" <%6u> |", sample.length);
		std::printf(" <%2u> |", sample.finetune);
		std::printf(" <%2u> |", sample.volume);
		std::printf(" <%6u> |", sample.loopStart);
		std::printf(" <%6u>", sample.loopLength);
		std::printf("\n");
	}
	std::printf("\n");
	std::printf("Song length: <%3u>\n", module->songLength);
	std::printf("Number of patterns: <%3u>\n", module->patternCount);
	std::printf("\n");
	// All 128 orders are listed, including those past the song length, because the loader counts
	// the patterns from all of them.
	for (unsigned i = 0; i < 128; i++) {
		std::printf("Order[ <%3u> ]: <%3u>\n", i, module->orders[i]);
	}
	std::printf("\n%s\n\n", equalsLine);
	std::printf("%s\n", "PrintDebug() ................................................ [ OK ]");
}

// Works on a partly filled record, as null pointers are skipped. It needs patternCount intact, and
// a second call finds nothing left to free. PlayMOD stops the song when it finds patterns null.
void ModReleaseMemory(ModModule *module) {
	if (module->patterns) {
		for (uint16_t p = 0; p < module->patternCount; p++) {
			if (module->patterns[p]) {
				aos::IExec->FreeVec(module->patterns[p]);
				module->patterns[p] = nullptr;
			}
		}
		aos::IExec->FreeVec(module->patterns);
		module->patterns = nullptr;
	}
	for (ModSample &sample : module->samples) {
		if (sample.data) {
			aos::IExec->FreeVec(sample.data);
			sample.data = nullptr;
		}
	}
}

void FreeMemoryEGL(ModModule *module) {
	if (!module) {
		Failed("FreeMemoryEGL() failed");
	}
	ModReleaseMemory(module);
	if (audioDebug) {
		std::printf("%s\n", "FreeMemoryEGL() ................................................ [ OK ]");
	}
}

}
