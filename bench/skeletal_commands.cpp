// The converters' commands whole, on a generated figure of 50,000 triangles
// and 100 joints with five animations of 100 frames: each format's driver
// writing the md5mesh and the five md5anims beside assimp's import of the
// same source (the md5 version-6 conversion beside the import of its
// version-10 twin, which assimp reads), and each OBJ export beside assimp's
// import and OBJ export of the same source. The IQM and glTF files hold one
// animation, converted five times. Then "convertMd5AllDefs" over twenty
// definitions of the figure beside the same twenty conversions called
// directly.
#include <assimp/cexport.h>
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManagerLocal.h"
#include "game/framework/GameCVars.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/models/import/Md5FileHelpers.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Each converter run must therefore report six files: the mesh and these five.
const int NUM_ANIMS = 5;

// Points to a local of main, so it is valid only while main runs. diskFolder ends in a slash, and
// file names are appended to it directly.
axMemoryFileSystem *files;
std::string diskFolder;

// The same bytes go to both places: the converters read the memory files, assimp reads the disk.
// The temporary stream is flushed and closed at the end of its statement.
void AddFile(const std::string &name, const std::string &bytes) {
	files->AddFile("models/" + name, bytes);
	std::ofstream(diskFolder + name, std::ios::binary) << bytes;
}

// Each benchmark body calls this, so a run filtered to one benchmark still finds its sources. The
// presence of figure.psk marks the work as done, so DropFiles must not be given a pattern that
// matches it.
void Prepare() {
	if (files->files.count("models/figure.psk")) {
		return;
	}
	const axSkeletalFigure figure = GeneratedFigure(50000, 100, 100);
	for (const auto &file : SkeletalFixtures(figure)) {
		AddFile(file.first, file.second);
	}
	AddFile("figure.md5mesh", files->files.at("models/figure.md5meshs").bytes);
	for (const auto &file : SkeletalV6Fixtures(figure)) {
		AddFile(file.first, file.second);
	}
	// Copies under five names let the drivers be handed five separate animation files, though the
	// motion is the same in each.
	for (int i = 0; i < NUM_ANIMS; i++) {
		const std::string n = std::to_string(i);
		AddFile("walk" + n + ".psa", files->files.at("models/walk.psa").bytes);
		AddFile("walk" + n + ".smd", files->files.at("models/walk.smd").bytes);
		AddFile("walk" + n + "_v6.md5anim", files->files.at("models/walk_v6.md5anim").bytes);
	}
}

// The five animation files of a name's pattern, or five entries of index 0.
axStrList Animations(const char *pattern) {
	axStrList list;
	for (int i = 0; i < NUM_ANIMS; i++) {
		// A null pattern leaves "0" in each entry, as there is no '#' to replace. With
		// "models/walk#.smd" the entry for i = 3 becomes "models/walk3.smd".
		std::string name = pattern ? pattern : "0";
		const size_t at = name.find('#');
		if (at != std::string::npos) {
			name.replace(at, 1, std::to_string(i));
		}
		list.Append(name.c_str());
	}
	return list;
}

// The memory files whose names start and end so, dropped before a side's
// run so that what it leaves is its own.
void DropFiles(const std::string &prefix, const std::string &suffix) {
	for (auto it = files->files.begin(); it != files->files.end();) {
		const std::string &name = it->first;
		// The size test must come before the subtraction, which would wrap round for a name
		// shorter than the suffix.
		const bool match = name.compare(0, prefix.size(), prefix) == 0 && name.size() >= suffix.size() &&
			name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
		// erase gives the iterator after the removed entry; the old one is no longer valid.
		it = match ? files->files.erase(it) : std::next(it);
	}
}

// The sum of the numbers after each word in a text.
long SumAfterWord(const std::string &text, const std::string &word) {
	long sum = 0;
	for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
		sum += std::strtol(text.c_str() + at + word.size(), nullptr, 10);
	}
	return sum;
}

// The faces of an OBJ text: its lines that start with "f ".
long ObjFaces(const std::string &text) {
	// The first line has no line break before it, so the search below would miss it: "f 1 2 3\nf 1
	// 3 4\n" counts one here and one in the loop.
	long faces = text.compare(0, 2, "f ") == 0;
	for (size_t at = text.find("\nf "); at != std::string::npos; at = text.find("\nf ", at + 1)) {
		faces++;
	}
	return faces;
}

// Both sides of a triangle pair build their record here, so equal counts give equal text.
void RecordTriangles(const char *benchmark, long triangles) {
	axBenchRecord(benchmark, std::to_string(triangles) + " triangles");
}

// Times one driver on a model and its five animations, then reads the triangle count back from the
// md5mesh it wrote. A wrong number of files ends the benchmark with an error and without a record.
void Command(benchmark::State &state, const char *benchmarkName, md5ConvertDriver_t driver, const char *model, const char *pattern) {
	Prepare();
	const axStrList animations = Animations(pattern);
	const std::string output = R_Md5OutputPath(model, ".md5mesh", "out").Text();
	// A mesh left by an earlier run must not be counted as this one's; if the driver writes none
	// at this path, 0 triangles are recorded.
	files->files.erase(output);
	for (auto _ : state) {
		if (driver(model, true, &animations, 0, nullptr, nullptr, "out", -1.0f) != NUM_ANIMS + 1) {
			state.SkipWithError("conversion failed");
			return;
		}
	}
	const auto mesh = files->files.find(output);
	RecordTriangles(benchmarkName, mesh == files->files.end() ? 0 : SumAfterWord(mesh->second.bytes, "numtris "));
	state.SetItemsProcessed(state.iterations());
}

// Triangulation splits larger polygons, so a face count can stand beside a triangle count. The
// result is null on failure; otherwise the caller must hand it to aiReleaseImport.
const aiScene *Import(const std::string &name) {
	return aiImportFile((diskFolder + name).c_str(),
		aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights);
}

// Imports and releases all the named files in each iteration, but counts triangles in a further
// import after the timing. The list must not be empty, as its first entry is read as the model.
void AssimpInfo(benchmark::State &state, const char *benchmarkName, std::initializer_list<const char *> names) {
	Prepare();
	for (auto _ : state) {
		for (const char *name : names) {
			const aiScene *scene = Import(name);
			if (!scene) {
				state.SkipWithError(aiGetErrorString());
				return;
			}
			aiReleaseImport(scene);
		}
	}
	// The model's triangles: the first file (assimp draws an SMD animation's skeleton as a mesh of its own).
	long triangles = 0;
	if (const aiScene *scene = Import(*names.begin())) {
		for (unsigned i = 0; i < scene->mNumMeshes; i++) {
			triangles += scene->mMeshes[i]->mNumFaces;
		}
		aiReleaseImport(scene);
	}
	RecordTriangles(benchmarkName, triangles);
	state.SetItemsProcessed(state.iterations());
}

// The command returns nothing, so a failed export shows only in the recorded face count.
void ObjExport(benchmark::State &state, const char *benchmarkName, void (*command)(const axCmdArgs &), const char *model) {
	Prepare();
	// The commands take their arguments as typed at a console, with the command's own name as the
	// first token and the model as the second.
	const axCmdArgs args((std::string("toObj ") + model).c_str(), false);
	// All OBJ files in memory are summed below, so those of earlier exports have to go first; the
	// sum then needs no knowledge of the output's name.
	DropFiles("", ".obj");
	for (auto _ : state) {
		command(args);
	}
	long faces = 0;
	for (const auto &file : files->files) {
		if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".obj") == 0) {
			faces += ObjFaces(file.second.bytes);
		}
	}
	RecordTriangles(benchmarkName, faces);
	state.SetItemsProcessed(state.iterations());
}

void AssimpExport(benchmark::State &state, const char *benchmarkName, const char *name) {
	Prepare();
	for (auto _ : state) {
		const aiScene *scene = Import(name);
		// The export is tried only if the import gave a scene. Either failure ends here, and the
		// error text is passed on before the scene is released.
		if (!scene || aiExportScene(scene, "obj", (diskFolder + "export.obj").c_str(), 0) != AI_SUCCESS) {
			state.SkipWithError(aiGetErrorString());
			if (scene) {
				aiReleaseImport(scene);
			}
			return;
		}
		aiReleaseImport(scene);
	}
	// Each iteration writes over the same file, so this reads the last export.
	std::ifstream exported(diskFolder + "export.obj", std::ios::binary);
	RecordTriangles(benchmarkName, ObjFaces(std::string(std::istreambuf_iterator<char>(exported), {})));
	state.SetItemsProcessed(state.iterations());
}

void BM_GltfToMd5(benchmark::State &state) {
	// __func__ equals the name that BENCHMARK registers, and the pairs in main look records up by
	// it. Renaming a function means changing its string there too.
	Command(state, __func__, R_Md5ConvertGLTF, "models/figure.gltf", nullptr);
}
void BM_AssimpInfoGltf(benchmark::State &state) {
	AssimpInfo(state, __func__, {"figure.gltf"});
}
void BM_IqmToMd5(benchmark::State &state) {
	Command(state, __func__, R_Md5ConvertIQM, "models/figure.iqm", nullptr);
}
void BM_AssimpInfoIqm(benchmark::State &state) {
	AssimpInfo(state, __func__, {"figure.iqm"});
}
void BM_SmdToMd5(benchmark::State &state) {
	Command(state, __func__, R_Md5ConvertSMD, "models/figure.smd", "models/walk#.smd");
}
void BM_AssimpInfoSmd(benchmark::State &state) {
	// The mesh and the five animations, the same six sources that the SMD driver is given.
	AssimpInfo(state, __func__, {"figure.smd", "walk0.smd", "walk1.smd", "walk2.smd", "walk3.smd", "walk4.smd"});
}
void BM_PskPsaToMd5(benchmark::State &state) {
	Command(state, __func__, R_Md5ConvertPSK, "models/figure.psk", "models/walk#.psa");
}
void BM_AssimpInfoPskTwin(benchmark::State &state) {
	// assimp reads no PSK: its IQM twin stands in.
	AssimpInfo(state, __func__, {"figure.iqm"});
}
void BM_Md5V6ToV10(benchmark::State &state) {
	Command(state, __func__, R_ConvertMd5V6Files, "models/figure_v6.md5mesh", "models/walk#_v6.md5anim");
}
void BM_AssimpInfoMd5(benchmark::State &state) {
	AssimpInfo(state, __func__, {"figure.md5mesh"});
}
void BM_GltfToObj(benchmark::State &state) {
	ObjExport(state, __func__, GltfToObj_f, "models/figure.gltf");
}
void BM_AssimpExportGltf(benchmark::State &state) {
	AssimpExport(state, __func__, "figure.gltf");
}
void BM_IqmToObj(benchmark::State &state) {
	ObjExport(state, __func__, IqmToObj_f, "models/figure.iqm");
}
void BM_AssimpExportIqm(benchmark::State &state) {
	AssimpExport(state, __func__, "figure.iqm");
}
void BM_SmdToObj(benchmark::State &state) {
	ObjExport(state, __func__, SmdToObj_f, "models/figure.smd");
}
void BM_AssimpExportSmd(benchmark::State &state) {
	AssimpExport(state, __func__, "figure.smd");
}

// Twenty definitions, four of each source format, each writing its mesh and
// one animation into a folder of its own.
std::string Definitions() {
	// Each row holds the mesh, an extra key line and the animation. glTF and IQM name an animation
	// inside the model file, the others a file of its own. The row order must match the handlers
	// in BM_DefinitionsDirect.
	static const char *const sources[5][3] = {
		{"models/figure.gltf", "", "walk"},
		{"models/figure.iqm", "", "walk"},
		{"models/figure.psk", "", "models/walk0.psa"},
		{"models/figure.smd", "", "models/walk0.smd"},
		{"models/figure_v6.md5mesh", "\"type\" \"md5meshv6\"\n", "models/walk0_v6.md5anim"},
	};
	std::string text;
	for (int i = 0; i < 20; i++) {
		// Definition 7 takes row 7 % 5 = 2, the PSK source, and saves under "defs/7", so no two
		// definitions share an output folder.
		const char *const *source = sources[i % 5];
		text += "entityDef md5convert/bench" + std::to_string(i) + " {\n\"md5convert\" \"1\"\n\"mesh\" \"" +
				source[0] + "\"\n" + source[1] + "\"savePath\" \"defs/" + std::to_string(i) + "\"\n\"anim walk\" \"" +
				source[2] + "\"\n}\n";
	}
	return text;
}

// Both definition benchmarks call this, and the flag lets the systems start only once whichever
// runs first.
void StartDefinitions() {
	static bool started = false;
	if (started) {
		return;
	}
	started = true;
	Prepare();
	// The definitions are in place before the declaration folder is registered, so that they can
	// be found there.
	files->AddFile("def/bench.def", Definitions());
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	cvarSystem->Register(&decl_show);
	cvarSystem->Register(&developer);
	declManager->Init();
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	R_AddModelConvertCommands();
}

// The files the twenty definitions wrote, for the pair's check.
void RecordDefinitionFiles(const char *benchmark) {
	std::string written;
	for (const auto &file : files->files) {
		if (file.first.compare(0, 5, "defs/") == 0) {
			// The path goes into the digest with the bytes, so a right file in the wrong folder
			// also breaks the match.
			written += file.first + "\n" + file.second.bytes;
		}
	}
	axBenchRecord(benchmark, axBenchDigest(written.data(), written.size()));
}

void BM_ConvertMd5AllDefs(benchmark::State &state) {
	StartDefinitions();
	// Clears what the other side of the pair wrote, as both save into the same folders.
	DropFiles("defs/", "");
	for (auto _ : state) {
		// CMD_EXEC_NOW runs the command before the call returns, so the conversions fall inside
		// the timed iteration.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "convertMd5AllDefs");
	}
	RecordDefinitionFiles(__func__);
	// An iteration converts twenty definitions, so the item rate is per definition.
	state.SetItemsProcessed(state.iterations() * 20);
}
void BM_DefinitionsDirect(benchmark::State &state) {
	StartDefinitions();
	// Parsed once before the timing, so the loop below measures the conversions alone.
	axMd5ConvertOptions options[20];
	for (int i = 0; i < 20; i++) {
		R_ParseMd5ConvertDef(options[i],
			static_cast<const axDeclEntityDef *>(
				declManager->FindType(DECL_ENTITYDEF, ("md5convert/bench" + std::to_string(i)).c_str(), false)),
			true);
	}
	// Indexed by i % 5 like the rows of Definitions: definition 8 has row 3, an SMD source, and
	// goes to R_Md5ConvertSMDDef.
	bool (*const handlers[5])(const axMd5ConvertOptions &) = {R_Md5ConvertGLTFDef, R_Md5ConvertIQMDef,
		R_Md5ConvertPSKDef, R_Md5ConvertSMDDef, R_ConvertMd5V6Def};
	DropFiles("defs/", "");
	for (auto _ : state) {
		for (int i = 0; i < 20; i++) {
			if (!handlers[i % 5](options[i])) {
				state.SkipWithError("conversion failed");
				return;
			}
		}
	}
	RecordDefinitionFiles(__func__);
	state.SetItemsProcessed(state.iterations() * 20);
}

BENCHMARK(BM_GltfToMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpInfoGltf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IqmToMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpInfoIqm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmdToMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpInfoSmd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PskPsaToMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpInfoPskTwin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5V6ToV10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpInfoMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GltfToObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpExportGltf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IqmToObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpExportIqm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmdToObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpExportSmd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertMd5AllDefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinitionsDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	// mkdtemp writes the folder's final name over the X's, so this must be a writable array and
	// not a pointer to a literal.
	char folder[] = "/tmp/vorn3_skeletal_commands_XXXXXX";
	diskFolder = std::string(mkdtemp(folder)) + "/";
	const int result = axRunBenchmarks(argc, argv,
		{axRecordedPair("BM_GltfToMd5", "BM_AssimpInfoGltf",
			 "read the same glTF model, as many triangles (ours in the md5mesh it wrote); ours also writes MD5"),
			axRecordedPair("BM_IqmToMd5", "BM_AssimpInfoIqm",
				"read the same IQM model, as many triangles (ours in the md5mesh it wrote); ours also writes MD5"),
			axRecordedPair("BM_SmdToMd5", "BM_AssimpInfoSmd",
				"read the same SMD model, as many triangles (ours in the md5mesh it wrote); ours also writes MD5"),
			axRecordedPair("BM_PskPsaToMd5", "BM_AssimpInfoPskTwin",
				"read the same figure (assimp its IQM twin), as many triangles; ours also writes MD5"),
			axRecordedPair("BM_Md5V6ToV10", "BM_AssimpInfoMd5",
				"read the same MD5 model, as many triangles; ours also writes it anew"),
			axRecordedPair("BM_GltfToObj", "BM_AssimpExportGltf",
				"the same glTF model read and written as OBJ, as many faces written"),
			axRecordedPair("BM_IqmToObj", "BM_AssimpExportIqm",
				"the same IQM model read and written as OBJ, as many faces written"),
			axRecordedPair("BM_SmdToObj", "BM_AssimpExportSmd",
				"the same SMD model read and written as OBJ, as many faces written"),
			axRecordedPair("BM_ConvertMd5AllDefs", "BM_DefinitionsDirect",
				"the same definitions converted, the same files written")});
	// The folder goes only after the last benchmark, since Prepare fills it once for all of them.
	std::system(("rm -rf " + diskFolder).c_str());
	return result;
}
