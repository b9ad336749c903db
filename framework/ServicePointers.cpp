// The pointers of the services above the framework that it drives: null
// until a service linked in installs its own, so the framework and its
// tests link without them.
#include "game/Game.h"
#include "gui/UserInterface.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderSystem.h"
#include "sound/SoundSystem.h"

axRenderSystem *renderSystem = nullptr;
axRenderModelManager *renderModelManager = nullptr;
axSoundSystem *soundSystem = nullptr;
axUserInterfaceManager *uiManager = nullptr;
axGame *game = nullptr;
