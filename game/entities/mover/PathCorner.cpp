// Path corners' random choice of the next corner and their debug drawing.
#include "game/entities/mover/PathCorner.h"

#include "game/GameWorld.h"
#include "game/script/Script_Thread.h"
#include "renderer/RenderWorld.h"

// Gathers the path corners among an entity's targets and draws one with the game's random
// generator, for scripts through the event and for C++ callers through the static function. The
// debug drawing is separate and walks the level's entity list.
const axEventDef EV_RandomPath("randomPath", nullptr, 'e');

CLASS_DECLARATION(axEntity, axPathCorner)
	EVENT(EV_RandomPath, axPathCorner::Event_RandomPath)
END_CLASS

axPathCorner *axPathCorner::RandomPath(const axEntity *source, const axEntity *ignore) {
	axList<axPathCorner *> corners;
	for (const axEntityPtr<axEntity> &target : source->targets) {
		axEntity *ent = target.GetEntity();
		if (ent && ent != ignore && ent->IsType(axPathCorner::Type)) {
			corners.Append(static_cast<axPathCorner *>(ent));
			if (corners.Num() >= MAX_GENTITIES) {
				break;
			}
		}
	}
	if (!corners.Num()) {
		return nullptr;
	}
	// The empty case has returned above, so the modulo cannot divide by zero. With 3 corners a
	// draw of 7 picks index 1; a corner listed twice among the targets is twice as likely.
	return corners[gameLocal.random.RandomInt() % corners.Num()];
}

void axPathCorner::Event_RandomPath() {
	axThread::ReturnEntity(RandomPath(this, nullptr));
}

void axPathCorner::DrawDebugInfo() {
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	const axBounds bounds(axVec3(-4.0f, -4.0f, -8.0f), axVec3(4.0f, 4.0f, 64.0f));
	for (const axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axPathCorner::Type)) {
			gameLocal.gameRenderWorld->DebugBounds(axVec4(1.0f, 0.0f, 0.0f, 1.0f), bounds, ent->GetPhysics()->GetOrigin(), 0);
		}
	}
}
