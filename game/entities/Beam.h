// axBeam, one end of a beam drawn between two entities.
#ifndef VORN3_GAME_ENTITIES_BEAM_H
#define VORN3_GAME_ENTITIES_BEAM_H

#include "game/entities/entity/Entity.h"

// One end of a beam pair: it draws the beam model from its origin to the
// beam it targets, which drags the end along when it moves.
class axBeam : public axEntity {
	CLASS_PROTOTYPE(axBeam);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Show() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	void SetMaster(axBeam *newMaster) { master = newMaster; }
	// The far end of the drawn beam, in shader parameters 8 to 10.
	void SetBeamTarget(const axVec3 &origin);
	axBeam *GetBeamTarget() const { return target.GetEntity(); }
	axBeam *GetMaster() const { return master.GetEntity(); }

private:
	axEntityPtr<axBeam> target;
	axEntityPtr<axBeam> master;

	void Event_MatchTarget();
	void Event_Activate(axEntity *activator);
};

#endif
