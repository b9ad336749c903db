// The pointers of the services above the framework that it drives: null
// until a program's composition installs its services, so the framework
// and its tests link without them.
#include "framework/services/Game.h"
#include "framework/services/GameEdit.h"
#include "framework/services/UserInterface.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

axRenderSystem *renderSystem = nullptr;
axRenderModelManager *renderModelManager = nullptr;
axSoundSystem *soundSystem = nullptr;
axUserInterfaceManager *uiManager = nullptr;
axGame *game = nullptr;
axGameEdit *gameEdit = nullptr;
