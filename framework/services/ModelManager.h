// The render models by name, owned by the model manager.
#ifndef VORN3_FRAMEWORK_SERVICES_MODELMANAGER_H
#define VORN3_FRAMEWORK_SERVICES_MODELMANAGER_H

#include "framework/CmdSystem.h"

class axFile;
class axRenderModel;
struct axMemInfo;

// The render models by name: the first request for a name creates and loads
// the model its extension selects, later requests get the same object. The
// manager owns every model it hands out.
class axRenderModelManager {
public:
	virtual ~axRenderModelManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// Between the two, every lookup marks its model as used by the level.
	virtual void BeginLevelLoad() = 0;
	// Purges what the level does not use and loads what it does.
	virtual void EndLevelLoad() = 0;
	// An empty static model that is not in the list; the caller owns it
	// until it hands it to AddModel or FreeModel.
	virtual axRenderModel *AllocModel() = 0;
	virtual void FreeModel(axRenderModel *model) = 0;
	// The model of the name; a default box when its file cannot be read.
	virtual axRenderModel *FindModel(const char *modelName) = 0;
	// The same, but null when the model cannot be loaded.
	virtual axRenderModel *CheckModel(const char *modelName) = 0;
	virtual axRenderModel *DefaultModel() = 0;
	virtual void AddModel(axRenderModel *model) = 0;
	// Takes the model out of the list without deleting it.
	virtual void RemoveModel(axRenderModel *model) = 0;
	// Reloads the models whose files changed, or every reloadable one.
	virtual void ReloadModels(bool forceAll = false) = 0;
	// A "touchModel" line for every reloadable model.
	virtual void WritePrecacheCommands(axFile *f) = 0;
	virtual void FreeModelVertexCaches() = 0;
	// Writes the models' memory report and its total.
	virtual void PrintMemInfo(axMemInfo *mi) = 0;

	// Completes a command's argument with the model files under "models/".
	static void CompleteModelName(const axCmdArgs &args, argCompletionCallback_t callback);
};

extern axRenderModelManager *renderModelManager;

#endif
