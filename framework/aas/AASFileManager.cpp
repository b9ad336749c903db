// The file manager's one implementation: a loaded file per request.
#include "framework/aas/AASFileManager.h"

#include "framework/aas/AASFileLocal.h"

namespace {

// Gives each request an axAASFileLocal of its own, handed out only if Load accepts the file;
// otherwise it is deleted and the caller gets null. A null name is loaded as an empty one.
class axAASFileManagerLocal : public axAASFileManager {
public:
	axAASFile *LoadAAS(const char *fileName, uint32_t mapFileCRC) override {
		axAASFileLocal *file = new axAASFileLocal();
		if (!file->Load(axStr(fileName ? fileName : ""), mapFileCRC)) {
			delete file;
			return nullptr;
		}
		return file;
	}
	void FreeAAS(axAASFile *file) override { delete file; }
};

axAASFileManagerLocal aasFileManagerLocal;

} // namespace

axAASFileManager *aasFileManager = &aasFileManagerLocal;
