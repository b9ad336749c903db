// The model manager: models by name and extension, level load purges and
// reloads, and the model commands.
#include "framework/services/ModelManager.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "platform/Sys.h"
#include "renderer/FrameData.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/RendererLocal.h"
#include "renderer/models/ModelBeam.h"
#include "renderer/models/ModelLiquid.h"
#include "renderer/models/ModelMD3.h"
#include "renderer/models/ModelMD5.h"
#include "renderer/models/ModelPrt.h"
#include "renderer/models/ModelSprite.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"

// Zero-initialised, so the hooks start out null until something installs them. The code here tests
// a hook before calling it, which lets the manager work while no render world code is attached.
renderWorldHooks_t renderWorldHooks = {};

namespace {

// The entities showing the model drop what they derived from it.
void ForgetModelInWorlds(axRenderModel *model) {
	if (renderWorldHooks.checkForEntityDefsUsingModel) {
		renderWorldHooks.checkForEntityDefsUsingModel(model);
	}
}

// Keeps the models in a list and finds them by name through a hash of list positions, so both must
// change together. Lookups load on demand and mark a model as referenced; the level load calls use
// those marks to decide what to purge and what to load.
class axRenderModelManagerLocal : public axRenderModelManager {
public:
	axRenderModelManagerLocal() : modelHash(1024, 1024) { models.SetGranularity(16); }

	void Init() override;
	void Shutdown() override;
	void BeginLevelLoad() override;
	void EndLevelLoad() override;
	// The new model is not in the list. Until AddModel is called, lookups by name do not find it
	// and Shutdown does not delete it.
	axRenderModel *AllocModel() override { return new axRenderModelStatic(); }
	void FreeModel(axRenderModel *model) override;
	axRenderModel *FindModel(const char *modelName) override { return GetModel(modelName, true); }
	// Unlike FindModel, a name that cannot be loaded gives null here and leaves nothing new in the
	// list.
	axRenderModel *CheckModel(const char *modelName) override { return GetModel(modelName, false); }
	axRenderModel *DefaultModel() override { return defaultModel; }
	void AddModel(axRenderModel *model) override;
	void RemoveModel(axRenderModel *model) override;
	void ReloadModels(bool forceAll) override;
	void WritePrecacheCommands(axFile *f) override;
	void FreeModelVertexCaches() override;
	void PrintMemInfo(axMemInfo *mi) override;

	static void ListModels_f(const axCmdArgs &args);
	static void PrintModel_f(const axCmdArgs &args);
	static void ReloadModels_f(const axCmdArgs &args);
	static void TouchModel_f(const axCmdArgs &args);

private:
	axRenderModel *GetModel(const char *modelName, bool createIfNotFound);

	// Shutdown deletes what is listed here. Positions matter: modelHash stores them, and
	// ReloadModels counts on the default model being at 0.
	axList<axRenderModel *> models;
	axHashIndex modelHash;
	// Also tells whether the manager is running: GetModel returns null while this is null.
	axRenderModel *defaultModel = nullptr;
	axRenderModel *beamModel = nullptr;
	axRenderModel *spriteModel = nullptr;
	// True from BeginLevelLoad to EndLevelLoad. It makes GetModel touch the data of models carried
	// over from the previous level.
	bool insideLevelLoad = false;
};

axRenderModelManagerLocal localModelManager;

// The models that a file of this extension loads as.
enum modelClass_t { MODEL_STATIC, MODEL_MD5, MODEL_PRT, MODEL_MD3, MODEL_LIQUID, MODEL_UNKNOWN };

// Compares the whole extension without regard to case, so "md5meshs" is static while "md5mesh" is
// an MD5 model. An empty extension ends up as MODEL_UNKNOWN.
modelClass_t ClassForExtension(const axStr &extension) {
	static const char *const staticExtensions[] = {
		"ase", "lwo", "flt", "ma", "obj", "dae", "md5meshs", "psk", "iqm", "smd", "gltf", "glb"};
	for (const char *candidate : staticExtensions) {
		if (extension.CompareNoCase(candidate) == 0) {
			return MODEL_STATIC;
		}
	}
	if (extension.CompareNoCase("md5mesh") == 0) {
		return MODEL_MD5;
	}
	if (extension.CompareNoCase("prt") == 0) {
		return MODEL_PRT;
	}
	if (extension.CompareNoCase("md3") == 0) {
		return MODEL_MD3;
	}
	if (extension.CompareNoCase("liquid") == 0) {
		return MODEL_LIQUID;
	}
	return MODEL_UNKNOWN;
}

}

void axRenderModelManager::CompleteModelName(const axCmdArgs &args, argCompletionCallback_t callback) {
	// The extension list is variadic and must end with nullptr. It is separate from
	// ClassForExtension, so a new format is not offered in completion until it is added here too.
	cmdSystem->ArgCompletionFolderExtension(args, callback, "models/", false, ".lwo", ".ase", ".md5mesh", ".ma",
		".md5meshs", ".obj", ".dae", ".psk", ".iqm", ".smd", ".gltf", ".glb", nullptr);
}

// Gives code outside this file access to the manager through its interface, as the class itself is
// hidden in the unnamed namespace.
axRenderModelManager &renderModelManagerLocal = localModelManager;

void axRenderModelManagerLocal::Init() {
	cmdSystem->AddCommand("listModels", ListModels_f, CMD_FL_RENDERER, "lists all models");
	cmdSystem->AddCommand("printModel", PrintModel_f, CMD_FL_RENDERER, "prints model info", CompleteModelName);
	cmdSystem->AddCommand("reloadModels", ReloadModels_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "reloads models");
	cmdSystem->AddCommand("touchModel", TouchModel_f, CMD_FL_RENDERER, "touches a model", CompleteModelName);

	insideLevelLoad = false;

	// The default box must be added first. That puts it at position 0, which ReloadModels skips,
	// and GetModel refuses requests until defaultModel is set.
	axRenderModelStatic *model = new axRenderModelStatic();
	model->InitEmpty("_DEFAULT");
	model->BuildDefaultBox();
	model->SetLevelLoadReferenced(true);
	defaultModel = model;
	AddModel(model);

	// The beam and sprite models build their geometry per entity and view.
	model = new axRenderModelBeam();
	model->InitEmpty("_BEAM");
	model->SetLevelLoadReferenced(true);
	beamModel = model;
	AddModel(model);

	model = new axRenderModelSprite();
	model->InitEmpty("_SPRITE");
	model->SetLevelLoadReferenced(true);
	spriteModel = model;
	AddModel(model);
}

void axRenderModelManagerLocal::Shutdown() {
	cmdSystem->RemoveCommand("listModels");
	cmdSystem->RemoveCommand("printModel");
	cmdSystem->RemoveCommand("reloadModels");
	cmdSystem->RemoveCommand("touchModel");
	// Deletes directly instead of through FreeModel, which would raise an error on the three
	// built-in models.
	for (int i = 0; i < models.Num(); i++) {
		delete models[i];
	}
	models.Clear();
	modelHash.Free();
	defaultModel = beamModel = spriteModel = nullptr;
}

// Looks for a listed model first and loads it if it was purged. Otherwise the extension picks a
// class, the file is read and the result is listed. The flag decides whether a failure yields a
// default box or null.
axRenderModel *axRenderModelManagerLocal::GetModel(const char *modelName, bool createIfNotFound) {
	// Before Init and after Shutdown there is no default model to fall back to.
	if (!modelName || !modelName[0] || !defaultModel) {
		return nullptr;
	}
	axStr canonical = modelName;
	canonical.ToLower();
	// AddModel must build its key with the same second argument, or a listed model would not be
	// found.
	const int key = modelHash.GenerateKey(canonical.Text(), false);
	for (int i = modelHash.First(key); i != -1; i = modelHash.Next(i)) {
		axRenderModel *model = models[i];
		// Different names can share a key, so the name itself has to be compared.
		if (canonical.CompareNoCase(model->Name()) != 0) {
			continue;
		}
		if (!model->IsLoaded()) {
			model->LoadModel();
		} else if (insideLevelLoad && !model->IsLevelLoadReferenced()) {
			// Reached once per model and level load, because the mark set below makes the next
			// request skip it.
			model->TouchData();
		}
		model->SetLevelLoadReferenced(true);
		// A hit ignores createIfNotFound, so a check request also gets a default box that an
		// earlier create request left under this name.
		return model;
	}

	axStr extension;
	canonical.ExtractFileExtension(extension);
	axRenderModel *model = nullptr;
	const modelClass_t modelClass = ClassForExtension(extension);
	switch (modelClass) {
	case MODEL_STATIC:
		model = new axRenderModelStatic();
		break;
	case MODEL_MD5:
		model = new axRenderModelMD5();
		break;
	case MODEL_PRT:
		model = new axRenderModelPrt();
		break;
	case MODEL_MD3:
		model = new axRenderModelMD3();
		break;
	case MODEL_LIQUID:
		model = new axRenderModelLiquid();
		break;
	// Keep this case last or give it braces: it declares an initialised local, and a later case
	// label that jumps past it would not compile. A name without an extension passes without a
	// message.
	case MODEL_UNKNOWN:
		if (extension.Length()) {
			axLib::common->Printf("unknown model type '%s'\n", canonical.Text());
		}
		if (!createIfNotFound) {
			return nullptr;
		}
		axRenderModelStatic *box = new axRenderModelStatic();
		box->InitEmpty(modelName);
		box->BuildDefaultBox();
		model = box;
		break;
	}
	if (modelClass != MODEL_UNKNOWN) {
		// A file refused by an error leaves its model (a default box, or one
		// without data) in the list for a create request, so that a repaired
		// file is read again on reload.
		try {
			model->InitFromFile(modelName);
		} catch (...) {
			if (createIfNotFound) {
				model->SetLevelLoadReferenced(true);
				AddModel(model);
			} else {
				// A check request lists nothing, so no one else would own the model.
				delete model;
			}
			throw;
		}
	}
	model->SetLevelLoadReferenced(true);
	// Reading a file can end in a default box without an error. For a check request that means not
	// found, so the box is dropped before it gets listed.
	if (!createIfNotFound && model->IsDefaultModel()) {
		delete model;
		return nullptr;
	}
	AddModel(model);
	return model;
}

void axRenderModelManagerLocal::AddModel(axRenderModel *model) {
	// Append returns the new position, which is what the hash stores. Names are not checked for
	// duplicates; GetModel looks before it adds.
	modelHash.Add(modelHash.GenerateKey(model->Name(), false), models.Append(model));
}

// Takes the model out of the lookup without deleting it; the caller still holds it. A model that
// is not listed is ignored.
void axRenderModelManagerLocal::RemoveModel(axRenderModel *model) {
	const int index = models.FindIndex(model);
	if (index == -1) {
		return;
	}
	modelHash.RemoveIndex(modelHash.GenerateKey(model->Name(), false), index);
	models.RemoveIndex(index);
}

// Null is ignored. The checks depend on axLib::Error not returning, since nothing else keeps a
// refused model from the delete at the end.
void axRenderModelManagerLocal::FreeModel(axRenderModel *model) {
	if (!model) {
		return;
	}
	if (!dynamic_cast<axRenderModelStatic *>(model)) {
		axLib::Error("axRenderModelManager::FreeModel: model '%s' is not a static model", model->Name());
	}
	if (model == defaultModel) {
		axLib::Error("axRenderModelManager::FreeModel: can't free the default model");
	}
	if (model == beamModel) {
		axLib::Error("axRenderModelManager::FreeModel: can't free the beam model");
	}
	if (model == spriteModel) {
		axLib::Error("axRenderModelManager::FreeModel: can't free the sprite model");
	}
	// Must come before the delete, while the pointer that the entities are compared with is still
	// valid.
	ForgetModelInWorlds(model);
	delete model;
}

// Clears the marks so that, by EndLevelLoad, a marked model is one requested during this load.
// With com_purgeAll set, reloadable models also lose their data now.
void axRenderModelManagerLocal::BeginLevelLoad() {
	insideLevelLoad = true;
	const bool purgeAll = axLib::cvarSystem->GetCVarBool("com_purgeAll");
	for (int i = 0; i < models.Num(); i++) {
		axRenderModel *model = models[i];
		if (purgeAll && model->IsReloadable()) {
			ForgetModelInWorlds(model);
			model->PurgeModel();
		}
		model->SetLevelLoadReferenced(false);
	}
	R_PurgeTriSurfData(frameData);
}

// Purges first and loads second, so old data is released before new data arrives. A loaded,
// reloadable model without a mark is purged; a marked one without data is loaded; a marked one
// with data stays.
void axRenderModelManagerLocal::EndLevelLoad() {
	axLib::common->Printf("----- axRenderModelManagerLocal::EndLevelLoad -----\n");
	const int start = static_cast<int>(axLib::sys->GetMilliseconds());
	insideLevelLoad = false;
	int purgeCount = 0;
	int keepCount = 0;
	int loadCount = 0;
	for (int i = 0; i < models.Num(); i++) {
		axRenderModel *model = models[i];
		if (!model->IsLevelLoadReferenced() && model->IsLoaded() && model->IsReloadable()) {
			purgeCount++;
			ForgetModelInWorlds(model);
			model->PurgeModel();
		} else {
			// Counts whatever was not purged, including models that have no data yet and are
			// loaded in the next loop.
			keepCount++;
		}
	}
	R_PurgeTriSurfData(frameData);
	for (int i = 0; i < models.Num(); i++) {
		axRenderModel *model = models[i];
		if (model->IsLevelLoadReferenced() && !model->IsLoaded() && model->IsReloadable()) {
			loadCount++;
			model->LoadModel();
			// True at every 16th load: 40 loads update the pacifier twice, at 16 and 32.
			if ((loadCount & 15) == 0) {
				session->PacifierUpdate();
			}
		}
	}
	const int end = static_cast<int>(axLib::sys->GetMilliseconds());
	axLib::common->Printf("%5i models purged from previous level, ", purgeCount);
	axLib::common->Printf("%5i models kept.\n", keepCount);
	if (loadCount) {
		// The time runs from before the purge loop, so purging is included. 2500 milliseconds
		// print as 2.5 seconds.
		axLib::common->Printf("%5i new models loaded in %5.1f seconds\n", loadCount, (end - start) * 0.001);
	}
}

void axRenderModelManagerLocal::ReloadModels(bool forceAll) {
	axLib::common->Printf(forceAll ? "Reloading all model files...\n" : "Checking for changed model files...\n");
	// Data derived from the models is dropped before their contents change, and the world
	// references are rebuilt once the loop is done.
	if (renderWorldHooks.freeDerivedData) {
		renderWorldHooks.freeDerivedData();
	}
	// Starts at 1 to pass over the default box that Init put at 0.
	for (int i = 1; i < models.Num(); i++) {
		axRenderModel *model = models[i];
		if (!model->IsReloadable()) {
			continue;
		}
		if (!forceAll) {
			int32_t current = 0;
			axLib::fileSystem->ReadFile(model->Name(), nullptr, &current);
			// Equal times count as unchanged: for a model stamped 100, a file time of 100 is
			// skipped and 101 is reloaded.
			if (current <= model->Timestamp()) {
				continue;
			}
		}
		axLib::common->DevPrintf("reloading %s.\n", model->Name());
		model->LoadModel();
	}
	if (renderWorldHooks.rebuildWorldReferences) {
		renderWorldHooks.rebuildWorldReferences();
	}
}

void axRenderModelManagerLocal::WritePrecacheCommands(axFile *f) {
	for (int i = 0; i < models.Num(); i++) {
		axRenderModel *model = models[i];
		if (!model || !model->IsReloadable()) {
			continue;
		}
		char line[1024];
		axStr::snPrintf(line, sizeof(line), "touchModel %s\n", model->Name());
		axLib::common->Printf("%s", line);
		// Printed through "%s" so that a percent sign in a model name is not taken as a format.
		// Each line is a command that TouchModel_f can run later.
		f->Printf("%s", line);
	}
}

void axRenderModelManagerLocal::FreeModelVertexCaches() {
	for (int i = 0; i < models.Num(); i++) {
		models[i]->FreeVertexCache();
	}
}

void axRenderModelManagerLocal::PrintMemInfo(axMemInfo *mi) {
	axStr fileName = mi->mapName;
	fileName += "_models.txt";
	axFile *f = axLib::fileSystem->OpenFileWrite(fileName.Text(), "fs_savepath");
	// On failure mi->modelBytes keeps whatever value the caller gave it.
	if (!f) {
		return;
	}
	const int count = models.Num();
	// Positions are sorted instead of the models themselves, because reordering the list would
	// break the positions in modelHash.
	axList<int> sorted;
	sorted.SetNum(count);
	for (int i = 0; i < count; i++) {
		sorted[i] = i;
	}
	// Exchange sort, largest first. Sizes 10, 30, 20 turn the order 0, 1, 2 into 1, 0, 2 and then
	// 1, 2, 0.
	for (int i = 0; i < count - 1; i++) {
		for (int j = i + 1; j < count; j++) {
			if (models[sorted[i]]->Memory() < models[sorted[j]]->Memory()) {
				const int swap = sorted[i];
				sorted[i] = sorted[j];
				sorted[j] = swap;
			}
		}
	}
	int totalMem = 0;
	for (int i = 0; i < count; i++) {
		axRenderModel *model = models[sorted[i]];
		if (!model->IsLoaded()) {
			continue;
		}
		const int mem = model->Memory();
		totalMem += mem;
		f->Printf("%s %s\n", axStr::FormatNumber(mem).Text(), model->Name());
	}
	mi->modelBytes = totalMem;
	f->Printf("\nTotal model bytes allocated: %s\n", axStr::FormatNumber(totalMem).Text());
	axLib::fileSystem->CloseFile(f);
}

void axRenderModelManagerLocal::ListModels_f(const axCmdArgs &) {
	axCommon *common = axLib::common;
	common->Printf(" mem   srf verts tris\n");
	common->Printf(" ---   --- ----- ----\n");
	int totalMem = 0;
	int inUse = 0;
	for (int i = 0; i < localModelManager.models.Num(); i++) {
		axRenderModel *model = localModelManager.models[i];
		if (!model->IsLoaded()) {
			continue;
		}
		model->List();
		totalMem += model->Memory();
		inUse++;
	}
	common->Printf(" ---   --- ----- ----\n");
	common->Printf(" mem   srf verts tris\n");
	common->Printf("%i loaded models\n", inUse);
	common->Printf("total memory: %4.1fM\n", static_cast<float>(totalMem) / (1024.0f * 1024.0f));
}

void axRenderModelManagerLocal::PrintModel_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("usage: printModel <modelName>\n");
		return;
	}
	// This may read the model from disk and add it to the list just to print it.
	axRenderModel *model = renderModelManager->CheckModel(args.Argv(1));
	if (!model) {
		axLib::common->Printf("model \"%s\" not found\n", args.Argv(1));
		return;
	}
	model->Print();
}

void axRenderModelManagerLocal::ReloadModels_f(const axCmdArgs &args) {
	// An argument other than "all" reloads just the models whose files are newer.
	renderModelManager->ReloadModels(axStr::CompareNoCase(args.Argv(1), "all") == 0);
}

void axRenderModelManagerLocal::TouchModel_f(const axCmdArgs &args) {
	const char *model = args.Argv(1);
	if (!model[0]) {
		axLib::common->Printf("usage: touchModel <modelName>\n");
		return;
	}
	axLib::common->Printf("touchModel %s\n", model);
	// Redraws before the lookup, which may spend time loading the file.
	session->UpdateScreen(true);
	if (!renderModelManager->CheckModel(model)) {
		axLib::common->Printf("...not found\n");
	}
}
