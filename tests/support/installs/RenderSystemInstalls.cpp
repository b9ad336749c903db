// A host program made with the renderer has its render system and image
// batch installed, as the program's composition installs them.
#include "framework/ImageBuild.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RendererLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"

namespace {

const bool installed = (renderSystem = &renderSystemLocal, imageBuild = &imageBuildLocal, true);

}
