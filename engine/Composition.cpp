// The program's composition: what it is made of, service by service, in the
// order the common object starts them.
#include "engine/Composition.h"

#include "engine/EngineHooksLocal.h"
#include "framework/ConsoleLocal.h"
#include "framework/EngineHooks.h"
#include "framework/ImageBuild.h"
#include "framework/UsercmdGenLocal.h"
#include "framework/decl/DeclAllocators.h"
#include "framework/services/Game.h"
#include "framework/services/GameEdit.h"
#include "framework/services/ModelManager.h"
#include "framework/services/NetworkFront.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"
#include "framework/services/UserInterface.h"
#include "game/GameServicesLocal.h"
#include "gui/UserInterfaceLocal.h"
#include "network/NetworkFrontLocal.h"
#include "renderer/RendererLocal.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/material/Material.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"

void Engine_Compose() {
	// First the framework's own objects that run over the platform: the
	// console every print reaches, and the user-command generator the
	// session and the network take the player's commands from.
	console = &consoleLocal;
	usercmdGen = &usercmdGenLocal;
	// The tools' commands, added with the common object's settings, and the
	// hand-over of the services to the game module.
	engineHooks = &engineHooksLocal;
	// The declaration kinds the services define, registered when the
	// declaration manager starts.
	declMaterialAllocator = axDeclAllocatorOf<axMaterial>;
	declSoundAllocator = axDeclAllocatorOf<axSoundShader>;
	// The renderer: its models, the offline image batch, then the render
	// system over the window and the back end.
	renderModelManager = &renderModelManagerLocal;
	imageBuild = &imageBuildLocal;
	renderSystem = &renderSystemLocal;
	// The sound system over OpenAL.
	soundSystem = &soundSystemLocal;
	// The asynchronous client and server behind the framework's front.
	networkFront = &networkFrontLocal;
	// The GUI manager.
	uiManager = &uiManagerLocal;
	// The game and its editing calls; entering the game module hands the
	// game pointer over again, as a module apart would give it.
	game = &gameService;
	gameEdit = &gameEditService;
}
