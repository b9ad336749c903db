// The declaration manager's start-up registration and its parses of a
// realistic mix, beside the lexer's raw token rate on the same text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/BenchRatios.h"
#include "framework/Common.h"
#include "framework/DeclManager.h"
#include "framework/FileSystem.h"
#include "game/Game.h"
#include "lib/core/Lib.h"

namespace {

// About 10 MB of entity definitions, materials, tables, particles and
// effects, as a game's declaration folders hold them.
const std::string &DeclarationText() {
	static std::string text;
	if (text.empty()) {
		for (int i = 0; text.size() < 10u * 1024u * 1024u; i++) {
			const std::string n = std::to_string(i);
			text += "entityDef monster_" + n + " {\n\t\"inherit\"\t\"monster_" + std::to_string(i / 2) +
					"\"\n\t\"health\"\t\"" + n + "\"\n\t\"model\"\t\"models/monster_" + n +
					".md5mesh\"\n\t\"snd_sight\"\t\"monster_sight\"\n\t\"mass\"\t\"200\"\n}\n";
			text += "material textures/wall_" + n + "\n{\n\tqer_editorimage textures/wall_" + n +
					".tga\n\t{\n\t\tblend diffusemap\n\t\tmap textures/wall_" + n + "_d.tga\n\t}\n}\n";
			text += "table flicker_" + n + " { snap { 0, 0.5, 1, 0.25, 0.75 } }\n";
			text += "particle smoke_" + n + " {\n\t{\n\t\tcount 20\n\t\tmaterial textures/smoke\n\t\ttime 1.5\n"
					"\t\tdistribution cylinder 4 4 16\n\t\tsize 2 to 12\n\t\tfadeIn 0.2\n\t}\n}\n";
			text += "fx fx/burst_" + n + " {\n\t{\n\t\tdelay 0\n\t\tduration 0.5\n\t\tlight lights/round, 1, 0.5, 0.2, "
					"300\n\t}\n\t{\n\t\tsound sounds/burst\n\t}\n}\n";
		}
	}
	return text;
}

// Serves the one generated file to the manager, and nothing else.
class axBenchFileSystem : public axFileSystem {
public:
	void Init() override {}
	void Restart() override {}
	void Shutdown(bool) override {}
	bool IsInitialized() const override { return true; }
	bool IsCopyingFiles() const override { return false; }
	axFileListing *ListFiles(const char *relativePath, const char *, bool, bool, const char *) override {
		axFileListing *list = new axFileListing;
		if (!std::strcmp(relativePath, "def")) {
			list->files.Append("bench.def");
		}
		return list;
	}
	axFileListing *ListFilesTree(const char *, const char *, bool, const char *) override {
		return new axFileListing;
	}
	void FreeFileList(axFileListing *listing) override { delete listing; }
	const char *OSPathToRelativePath(const char *) override { return ""; }
	const char *RelativePathToOSPath(const char *relativePath, const char *) override { return relativePath; }
	const char *BuildOSPath(const char *, const char *, const char *relativePath) override { return relativePath; }
	void CreateOSPath(const char *) override {}
	bool FileIsInPAK(const char *) override { return false; }
	void RemoveEmptyDirs(const char *) override {}
	void UpdatePureServerChecksums() override {}
	fsPureResult_t SetPureServerChecksums(const int[], int missingChecksums[]) override {
		missingChecksums[0] = 0;
		return PURE_SET_OK;
	}
	void GetPureServerChecksums(int checksums[]) override { checksums[0] = 0; }
	void SetRestartChecksums(const int[]) override {}
	void ClearPureChecksums() override {}
	int GetOSMask() override { return -1; }
	int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) override {
		if (std::strcmp(relativePath, "def/bench.def")) {
			return -1;
		}
		const std::string &text = DeclarationText();
		if (timestamp) {
			*timestamp = 1;
		}
		if (buffer) {
			char *copy = new char[text.size() + 1];
			std::memcpy(copy, text.c_str(), text.size() + 1);
			*buffer = copy;
		}
		return static_cast<int>(text.size());
	}
	void FreeFile(void *buffer) override { delete[] static_cast<char *>(buffer); }
	int WriteFile(const char *, const void *, int, const char *) override { return -1; }
	void RemoveFile(const char *) override {}
	axFile *OpenFileRead(const char *, bool, const char *) override { return nullptr; }
	axFile *OpenFileReadFlags(const char *, int, pakArchive_t **, bool, const char *) override { return nullptr; }
	axFile *OpenFileWrite(const char *, const char *) override { return nullptr; }
	axFile *OpenFileAppend(const char *, bool, const char *) override { return nullptr; }
	axFile *OpenFileByMode(const char *, fsOpenMode_t) override { return nullptr; }
	axFile *OpenExplicitFileRead(const char *) override { return nullptr; }
	axFile *OpenExplicitFileWrite(const char *) override { return nullptr; }
	void CloseFile(axFile *) override {}
	void ResetReadCount() override {}
	int GetReadCount() override { return 0; }
	void AddToReadCount(int) override {}
	void FindDLL(const char *, char path[1024], bool) override { path[0] = '\0'; }
	void ClearDirCache() override {}
	bool HasExpansion() override { return false; }
	bool RunningExpansion() override { return false; }
	void CopyFile(const char *, const char *) override {}
	void CopyFile(axFile *, const char *) override {}
	int AddZipFile(const char *, int) override { return 0; }
	fsFindResult_t FindFile(const char *, bool) override { return FILE_NOT_FOUND; }
	int GetNumMaps() override { return 0; }
	const axDict *GetMapDecl(int) override { return nullptr; }
	void FindMapScreenshot(const char *, char *buffer, int) override { buffer[0] = '\0'; }
	int FilenameCompare(const char *a, const char *b) const override { return axStr::ComparePath(a, b) ? 1 : 0; }
	void StartBackgroundDownloadThread() override {}
};

axBenchFileSystem benchFileSystem;

void StartDecls() {
	declManager->Init();
	game->Init();
}

void BM_DeclRegistration(benchmark::State &state) {
	for (auto _ : state) {
		StartDecls();
		declManager->Shutdown();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DeclarationText().size()));
}
BENCHMARK(BM_DeclRegistration)->Unit(benchmark::kMillisecond);

// The raw token rate of the lexer over the same text.
void BM_LexerTokens(benchmark::State &state) {
	const std::string &text = DeclarationText();
	int64_t tokens = 0;
	for (auto _ : state) {
		axLexer src(text.c_str(), static_cast<int>(text.size()), "bench", DECL_LEXER_FLAGS);
		axToken token;
		while (src.ReadToken(&token)) {
			tokens++;
		}
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	benchmark::DoNotOptimize(tokens);
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

// Declarations of one kind of the mix parsed again from their coded text;
// a particle's parse samples its bounds over a thousand seeds.
void BM_DeclParses(benchmark::State &state) {
	StartDecls();
	const axDeclType type = static_cast<axDeclType>(state.range(0));
	const int count = declManager->GetNumDecls(type) < 500 ? declManager->GetNumDecls(type) : 500;
	int64_t parses = 0;
	for (auto _ : state) {
		for (int i = 0; i < count; i++) {
			const_cast<axDecl *>(declManager->DeclByIndex(type, i, false))->Invalidate();
			declManager->DeclByIndex(type, i, true);
			parses++;
		}
	}
	state.SetItemsProcessed(parses);
	declManager->Shutdown();
}
BENCHMARK(BM_DeclParses)
	->Arg(DECL_ENTITYDEF)
	->Arg(DECL_MATERIAL)
	->Arg(DECL_TABLE)
	->Arg(DECL_FX)
	->Arg(DECL_PARTICLE)
	->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::fileSystem = &benchFileSystem;
	return axRunBenchmarks(argc, argv, {{"BM_DeclRegistration", "BM_LexerTokens"}});
}
