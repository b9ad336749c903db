#include "renderer/ModelManager.h"

// No model format is read yet, so no model can be found.
class axRenderModelManagerLocal : public axRenderModelManager {
public:
	axRenderModel *FindModel(const char *) override { return nullptr; }
};

static axRenderModelManagerLocal renderModelManagerLocal;
axRenderModelManager *renderModelManager = &renderModelManagerLocal;
