#ifndef VORN3_RENDERER_MODELMANAGER_H
#define VORN3_RENDERER_MODELMANAGER_H

class axRenderModel;

// The render models by name, loaded on first use.
class axRenderModelManager {
public:
	virtual ~axRenderModelManager() = default;

	// The model of the name, loaded when it is not yet; null when it cannot be.
	virtual axRenderModel *FindModel(const char *modelName) = 0;
};

extern axRenderModelManager *renderModelManager;

#endif
