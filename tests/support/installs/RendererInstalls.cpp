// A test or benchmark program made with the renderer has its model manager
// and its materials installed, as the program's composition installs them.
#include "framework/decl/DeclAllocators.h"
#include "framework/services/ModelManager.h"
#include "renderer/RendererLocal.h"
#include "renderer/material/Material.h"

namespace {

const bool installed = (renderModelManager = &renderModelManagerLocal,
	declMaterialAllocator = axDeclAllocatorOf<axMaterial>, true);

}
