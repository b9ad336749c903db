// Articulated-figure files loaded onto the vorn and stepped, one input each.
#include "tests/fuzz/engine/AFFuzzHarness.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclAF.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/entities/af/AF.h"
#include "lib/core/Exception.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

const char *const FIGURE_FILE = "af/fuzz.af";

}

void axAFFuzzHarness::Start() {
	// Start-up as the common object runs it, as the game tests' environment does.
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	StartRoom();
}

void axAFFuzzHarness::Finish() {
	af.reset();
	TearDown();
}

void axAFFuzzHarness::StartRoom() {
	SetUp();
	AddDecls(FIGURE_FILE, "");
	figure = static_cast<axAnimatedEntity *>(SpawnArgs({{"classname", "vorn_animated"}, {"name", "figure"}}));
	levelSession.levelOwned = [this] { af.reset(); };
}

void axAFFuzzHarness::LoadFigures(const std::string &text) {
	static_cast<axMemoryFileSystem *>(axLib::fileSystem)->AddFile(FIGURE_FILE, text);
	declManager->ReloadFile(FIGURE_FILE, true);
	const int count = declManager->GetNumDecls(DECL_AF);
	for (int i = 0; i < count; i++) {
		const axDecl *decl = declManager->DeclByIndex(DECL_AF, i, false);
		if (!decl || axStr::CompareNoCase(decl->GetFileName(), FIGURE_FILE) != 0) {
			continue;
		}
		af = std::make_unique<axAF>();
		af->SetAnimator(figure->GetAnimator());
		try {
			if (!af->Load(figure, decl->GetName())) {
				continue;
			}
			// The figure falls as a started ragdoll would, colliding with the room.
			axPhysics_AF *phys = af->GetPhysics();
			phys->EnableClip();
			phys->Activate();
			for (int frame = 0; frame < 60; frame++) {
				phys->Evaluate(16, gameLocal.time + 16 * (frame + 1));
			}
			phys->DisableClip();
		} catch (const axException &) {
			// A game error (a body on a joint the model lacks) ends the level
			// and the figure before it: the next input meets a new room.
			TearDown();
			StartRoom();
			return;
		}
	}
	af.reset();
}
