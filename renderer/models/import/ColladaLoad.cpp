#include "framework/Common.h"
#include "platform/Sys.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ColladaParser.h"

// The document is read and timed; until Collada documents convert into
// surfaces the load fails to the default box.
bool axRenderModelStatic::LoadDAE(const char *fileName) {
	const unsigned int start = static_cast<unsigned int>(axLib::sys->GetMilliseconds());
	int32_t fileTimestamp = -1;
	const ColladaParser document(fileName, fileTimestamp);
	const unsigned int elapsed = static_cast<unsigned int>(axLib::sys->GetMilliseconds()) - start;
	axLib::common->Printf("...loaded '%s' in %5.2f seconds\n", fileName, elapsed * 0.001);
	return false;
}
