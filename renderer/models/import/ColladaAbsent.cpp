// The self-contained build reads no Collada documents: they fail to the
// default box.
#include "renderer/models/ModelStatic.h"

bool axRenderModelStatic::LoadDAE(const char *) {
	return false;
}
