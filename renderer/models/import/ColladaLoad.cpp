// Loading a static model from a Collada document.
#include "framework/Common.h"
#include "platform/Sys.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ColladaParser.h"

// The document is read, converted and timed; it is freed also when an error
// passes through.
bool axRenderModelStatic::LoadDAE(const char *fileName) {
	const unsigned int start = static_cast<unsigned int>(axLib::sys->GetMilliseconds());
	int32_t fileTimestamp = -1;
	const ColladaParser document(fileName, fileTimestamp);
	const bool converted = ConvertDAEToModelSurfaces(&document);
	const unsigned int elapsed = static_cast<unsigned int>(axLib::sys->GetMilliseconds()) - start;
	axLib::common->Printf("...loaded '%s' in %5.2f seconds\n", fileName, elapsed * 0.001);
	return converted;
}
