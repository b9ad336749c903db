// The pointers of the services the framework drives: null until a
// program's composition installs its services, so the framework and its
// tests link without them. The console and the user-command generator are
// the framework's own but run on the platform, so they are installed too.
#include "framework/Console.h"
#include "framework/UsercmdGen.h"
#include "framework/services/Game.h"
#include "framework/services/GameEdit.h"
#include "framework/services/UserInterface.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

axConsole *console = nullptr;
axUsercmdGen *usercmdGen = nullptr;
axRenderSystem *renderSystem = nullptr;
axRenderModelManager *renderModelManager = nullptr;
axSoundSystem *soundSystem = nullptr;
axUserInterfaceManager *uiManager = nullptr;
axGame *game = nullptr;
axGameEdit *gameEdit = nullptr;
