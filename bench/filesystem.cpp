// The file system against the obvious alternatives: name lookups over many
// paks beside a hash map of the names that folds them as the file system
// does (and, labelled, one that matches them exactly), member reads beside zlib's inflate of
// the same bytes, and loading a pak beside minizip's bare directory walk.
#include <benchmark/benchmark.h>

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Lib.h"
#include "platform/Threads.h"
#include "tests/support/GameTree.h"
#include "tests/support/ZipWriter.h"

namespace {

constexpr int MEMBERS_PER_PAK = 5000;
constexpr int LOAD_MEMBERS = 20000;
const int pakCounts[] = {1, 5, 20};

std::string treeRoot;

std::string MemberName(int pak, int member) {
	char name[64];
	std::snprintf(name, sizeof(name), "models/set%02d/Part%05d.md5mesh", pak, member);
	return name;
}

// Game directories g1, g5 and g20 of 1, 5 and 20 paks, loose directories
// beside them, one member worth reading and a pak of 20,000 members.
void BuildTree() {
	treeRoot = MakeTempDirectory("vorn3-bench-fs");
	WriteDefaultConfig(treeRoot);
	for (int count : pakCounts) {
		const std::string game = treeRoot + "/g" + std::to_string(count);
		for (int pak = 0; pak < count; pak++) {
			std::vector<zipMember_t> members;
			for (int member = 0; member < MEMBERS_PER_PAK; member++) {
				members.push_back({MemberName(pak, member), "mesh " + std::to_string(member)});
			}
			char name[32];
			std::snprintf(name, sizeof(name), "/pak%03d.pk4", pak);
			WriteZip(game + name, members);
		}
		WriteTreeFile(game + "/models/loose.md5mesh", "loose");
	}
	std::string big(1 << 20, '\0');
	for (size_t i = 0; i < big.size(); i++) {
		big[i] = static_cast<char>("vorn3 texture data "[i % 19] + (i / 4096) % 7);
	}
	WriteZip(treeRoot + "/base/read.pk4", {{"textures/big.tga", big, true}});
	std::vector<zipMember_t> many;
	for (int member = 0; member < LOAD_MEMBERS; member++) {
		many.push_back({MemberName(99, member), "x"});
	}
	WriteZip(treeRoot + "/load/many.pk4", many);
}

void StartGame(int paks) {
	static int running = -1;
	if (running == paks) {
		return;
	}
	if (fileSystem->IsInitialized()) {
		fileSystem->Shutdown(false);
	}
	cvarSystem->SetCVarString("fs_game", ("g" + std::to_string(paks)).c_str());
	fileSystem->Init();
	running = paks;
}

void StartEngine() {
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	BuildTree();
	for (const char *path : {"fs_basepath", "fs_savepath", "fs_configpath"}) {
		cvarSystem->SetCVarString(path, treeRoot.c_str());
	}
}

// Names spread over every pak of the chain, or none of them.
std::vector<std::string> LookupNames(int paks, bool hit) {
	std::vector<std::string> names;
	for (int i = 0; i < 1024; i++) {
		const int pak = i % paks;
		const int member = (i * 2654435761u) % MEMBERS_PER_PAK;
		names.push_back(hit ? MemberName(pak, member) : MemberName(pak, member) + ".missing");
	}
	return names;
}

// Whether the lookup finds every name (hit) or none, so that both sides of
// a pair do the same work; the benchmark stops with an error otherwise.
template <class Lookup>
bool AnswersEveryName(benchmark::State &state, const std::vector<std::string> &names, bool hit, Lookup lookup) {
	for (const std::string &name : names) {
		if (lookup(name) != hit) {
			state.SkipWithError(("a wrong answer for " + name).c_str());
			return false;
		}
	}
	return true;
}

// How many of the names a pass found.
std::string Answers(const std::vector<std::string> &names, int found) {
	return std::to_string(found) + " of " + std::to_string(names.size()) + " names found";
}

// Names found in (second argument 1) or missing from every pak of a chain of 1, 5 or 20.
void BM_PakLookup(benchmark::State &state) {
	const int paks = static_cast<int>(state.range(0));
	StartGame(paks);
	const bool hit = state.range(1) != 0;
	const std::vector<std::string> names = LookupNames(paks, hit);
	const auto inPak = [](const std::string &name) { return fileSystem->FileIsInPAK(name.c_str()); };
	if (!AnswersEveryName(state, names, hit, inPak)) {
		return;
	}
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &name : names) {
			found += fileSystem->FileIsInPAK(name.c_str());
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_PakLookup/" + std::to_string(paks) + "/" + std::to_string(hit), Answers(names, found));
}
BENCHMARK(BM_PakLookup)->ArgsProduct({{1, 5, 20}, {1, 0}});

// A full search that misses: every loose directory is tried on disk, then every pak.
void BM_OpenMissWithLooseDirectories(benchmark::State &state) {
	StartGame(20);
	const std::vector<std::string> names = LookupNames(20, false);
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &name : names) {
			axFile *file = fileSystem->OpenFileRead(name.c_str());
			found += file != nullptr;
			if (file) {
				fileSystem->CloseFile(file);
			}
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_OpenMissWithLooseDirectories", Answers(names, found));
}
BENCHMARK(BM_OpenMissWithLooseDirectories);

// Names as FilenameCompare sees them: case and '\\' ':' against '/' do not count.
unsigned char FoldedChar(char c) {
	const unsigned char lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
	return lower == '\\' || lower == ':' ? '/' : lower;
}
struct foldedHash_t {
	size_t operator()(const std::string &name) const {
		size_t hash = 2166136261u;
		for (const char c : name) {
			hash = (hash ^ FoldedChar(c)) * 16777619u;
		}
		return hash;
	}
};
struct foldedEqual_t {
	bool operator()(const std::string &a, const std::string &b) const {
		if (a.size() != b.size()) {
			return false;
		}
		for (size_t i = 0; i < a.size(); i++) {
			if (FoldedChar(a[i]) != FoldedChar(b[i])) {
				return false;
			}
		}
		return true;
	}
};

// The alternative: one hash map of every name of the 20 paks.
template <class Map> void MapLookup(benchmark::State &state, const char *name) {
	const bool hit = state.range(0) != 0;
	Map map;
	for (int pak = 0; pak < 20; pak++) {
		for (int member = 0; member < MEMBERS_PER_PAK; member++) {
			map.emplace(MemberName(pak, member), pak);
		}
	}
	const std::vector<std::string> names = LookupNames(20, hit);
	if (!AnswersEveryName(state, names, hit, [&map](const std::string &name) { return map.count(name) != 0; })) {
		return;
	}
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &each : names) {
			found += map.count(each) != 0;
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
	benchmark::DoNotOptimize(found);
	axBenchRecord(std::string(name) + "/" + std::to_string(hit), Answers(names, found));
}

// Folding names as the file system does: the like-for-like peer.
void BM_FoldedMapLookup(benchmark::State &state) {
	MapLookup<std::unordered_map<std::string, int, foldedHash_t, foldedEqual_t>>(state, "BM_FoldedMapLookup");
}
BENCHMARK(BM_FoldedMapLookup)->Arg(1)->Arg(0);

// Matching names byte for byte, which the file system does not.
void BM_ExactMatchMapLookup(benchmark::State &state) {
	MapLookup<std::unordered_map<std::string, int>>(state, "BM_ExactMatchMapLookup");
}
BENCHMARK(BM_ExactMatchMapLookup)->Arg(1)->Arg(0);

void BM_ReadMember(benchmark::State &state) {
	StartGame(1);
	for (auto _ : state) {
		void *buffer = nullptr;
		const int length = fileSystem->ReadFile("textures/big.tga", &buffer);
		benchmark::DoNotOptimize(length);
		fileSystem->FreeFile(buffer);
	}
	void *buffer = nullptr;
	const int length = fileSystem->ReadFile("textures/big.tga", &buffer);
	axBenchRecord("BM_ReadMember", buffer ? axBenchDigest(buffer, static_cast<size_t>(length)) : "nothing read");
	fileSystem->FreeFile(buffer);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_ReadMember);

// The same member's compressed bytes inflated by zlib straight from memory.
void BM_InflateMember(benchmark::State &state) {
	unzFile archive = unzOpen64((treeRoot + "/base/read.pk4").c_str());
	unzGoToFirstFile(archive);
	unzOpenCurrentFile2(archive, nullptr, nullptr, 1);
	unz_file_info64 info;
	unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
	std::string packed(info.compressed_size, '\0');
	unzReadCurrentFile(archive, &packed[0], static_cast<unsigned>(packed.size()));
	unzCloseCurrentFile(archive);
	unzClose(archive);
	std::string out(info.uncompressed_size, '\0');
	for (auto _ : state) {
		z_stream stream = {};
		inflateInit2(&stream, -MAX_WBITS);
		stream.next_in = reinterpret_cast<Bytef *>(&packed[0]);
		stream.avail_in = static_cast<uInt>(packed.size());
		stream.next_out = reinterpret_cast<Bytef *>(&out[0]);
		stream.avail_out = static_cast<uInt>(out.size());
		inflate(&stream, Z_FINISH);
		inflateEnd(&stream);
		benchmark::DoNotOptimize(out.data());
	}
	axBenchRecord("BM_InflateMember", axBenchDigest(out.data(), out.size()));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_InflateMember);

void BM_LoadPak(benchmark::State &state) {
	StartGame(1);
	const std::string path = treeRoot + "/load/many.pk4";
	int members = 0;
	for (auto _ : state) {
		pakArchive_t *pak = fileSystemLocal.LoadPak(path.c_str());
		benchmark::DoNotOptimize(pak);
		members = pak ? pak->entries.Num() : -1;
		axFileSystemLocal::FreePak(pak);
	}
	axBenchRecord("BM_LoadPak", std::to_string(members) + " members");
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LOAD_MEMBERS);
}
BENCHMARK(BM_LoadPak)->Unit(benchmark::kMillisecond);

// The alternative: minizip's walk of the same directory, names read, nothing kept.
void BM_MinizipDirectoryWalk(benchmark::State &state) {
	const std::string path = treeRoot + "/load/many.pk4";
	char name[2048];
	int members = 0;
	for (auto _ : state) {
		unzFile archive = unzOpen64(path.c_str());
		members = 0;
		for (int more = unzGoToFirstFile(archive); more == UNZ_OK; more = unzGoToNextFile(archive)) {
			unz_file_info64 info;
			unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
			members++;
		}
		unzClose(archive);
		benchmark::DoNotOptimize(members);
	}
	axBenchRecord("BM_MinizipDirectoryWalk", std::to_string(members) + " members");
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LOAD_MEMBERS);
}
BENCHMARK(BM_MinizipDirectoryWalk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	// The file system stays up to the end: the library shuts down inside the run.
	const int result = axRunBenchmarks(argc, argv,
		{
			axRecordedPair("BM_PakLookup/20/1", "BM_FoldedMapLookup/1", "1024 names of 20 paks' 100,000 looked up, case and '\\' ':' folded to '/'; all found"),
			axRecordedPair("BM_PakLookup/20/0", "BM_FoldedMapLookup/0", "1024 names missing from 20 paks looked up, folded alike; none found"),
			axRecordedPair("BM_PakLookup/20/1", "BM_ExactMatchMapLookup/1", "the same 1024 hits; unfair, labelled: this map matches names byte for byte, ours folds them"),
			axRecordedPair("BM_PakLookup/20/0", "BM_ExactMatchMapLookup/0", "the same 1024 misses; unfair, labelled: this map matches names byte for byte, ours folds them"),
			axRecordedPair("BM_PakLookup/5/1", "BM_PakLookup/1/1", "1024 lookups that all hit, over a chain of 5 paks against one (the cost of the chain)"),
			axRecordedPair("BM_PakLookup/20/1", "BM_PakLookup/1/1", "1024 lookups that all hit, over a chain of 20 paks against one (the cost of the chain)"),
			axRecordedPair("BM_PakLookup/5/0", "BM_PakLookup/1/0", "1024 lookups that all miss, over a chain of 5 paks against one (the cost of the chain)"),
			axRecordedPair("BM_PakLookup/20/0", "BM_PakLookup/1/0", "1024 lookups that all miss, over a chain of 20 paks against one (the cost of the chain)"),
			axRecordedPair("BM_OpenMissWithLooseDirectories", "BM_FoldedMapLookup/0", "1024 misses answered; unfair, labelled: ours also tries every loose directory on disk"),
			axRecordedPair("BM_ReadMember", "BM_InflateMember", "the same 1 MB deflated member inflated, the bytes checked equal; ours also opens it in the pak"),
			axRecordedPair("BM_LoadPak", "BM_MinizipDirectoryWalk", "the 20,000-member directory of one pak walked, names read, the members counted alike; ours "
				"also keeps its table"),
		},
		StartEngine);
	RemoveTree(treeRoot);
	return result;
}
