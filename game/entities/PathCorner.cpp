/*
 * Picks a random path corner among an entity's targets. Game code calls the static function
 * directly, and scripts reach it through the randomPath event.
 */
#include "game/entities/PathCorner.h"

#include "game/GameLocal.h"
#include "game/script/Script_Thread.h"

const axEventDef EV_RandomPath("randomPath", nullptr, 'e');

CLASS_DECLARATION(axEntity, axPathCorner)
	EVENT(EV_RandomPath, axPathCorner::Event_RandomPath)
END_CLASS

axPathCorner *axPathCorner::RandomPath(const axEntity *source, const axEntity *ignore) {
	axList<axPathCorner *> corners;
	for (const axEntityPtr<axEntity> &target : source->targets) {
		axEntity *ent = target.GetEntity();
		// Dead references, the ignored entity and targets that aren't path corners don't count.
		if (ent && ent != ignore && ent->IsType(axPathCorner::Type)) {
			corners.Append(static_cast<axPathCorner *>(ent));
			if (corners.Num() >= MAX_GENTITIES) {
				break;
			}
		}
	}
	// Returning here also keeps the modulo below from dividing by zero.
	if (!corners.Num()) {
		return nullptr;
	}
	return corners[gameLocal.random.RandomInt() % corners.Num()];
}

void axPathCorner::Event_RandomPath() {
	axThread::ReturnEntity(RandomPath(this, nullptr));
}
