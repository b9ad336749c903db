// axMover_Binary, the two-position mover and its team, under doors and
// plats.
#ifndef VORN3_GAME_ENTITIES_MOVER_MOVERBINARY_H
#define VORN3_GAME_ENTITIES_MOVER_MOVERBINARY_H

#include "game/entities/mover/Mover.h"

extern const axEventDef EV_ReturnToPos1;
extern const axEventDef EV_MatchTeam;
extern const axEventDef EV_Mover_Enable;
extern const axEventDef EV_Mover_Disable;

enum axBinaryMoverState {
	BINARY_POS1,
	BINARY_POS2,
	BINARY_1TO2,
	BINARY_2TO1,
};

// A brush that travels back and forth between two positions, with the
// members of its "team": the first spawned is the master, uses go to it and
// it sets every member to the same state at once. It opens its area portal
// while it is away from position 1.
class axMover_Binary : public axEntity {
	CLASS_PROTOTYPE(axMover_Binary);

public:
	~axMover_Binary() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void ForgetRestoredLinks() override;
	void PreBind() override;
	void PostBind() override;
	bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	void InitBySpeed(const axVec3 &mpos1, const axVec3 &mpos2, float mspeed, float maccelTime, float mdecelTime);
	void InitByTime(const axVec3 &mpos1, const axVec3 &mpos2, float mtime, float maccelTime, float mdecelTime);
	void UseMover(axEntity *activator);
	void MoveToPos1();
	void MoveToPos2();
	void EnterState(int state, int time);
	void MatchTeamState(int state, int time);
	void MarkTeamBlocked(bool isBlocked);
	// "movestate" on the GUI targets of the mover and of every member.
	void SetGuiMoveState(const char *state);

	int GetMoverState() const { return moverState; }
	bool IsBlocked() const { return blocked; }
	bool IsEnabled() const { return enabled; }
	axMover_Binary *GetMoverMaster() const { return moverMaster; }
	axMover_Binary *GetNextInTeam() const { return nextInTeam; }
	axEntity *GetActivator() const { return activatedBy.GetEntity(); }
	int GetTravelDuration() const { return travelDuration; }
	int GetAccelTime() const { return accelTime; }
	int GetDecelTime() const { return decelTime; }
	const axVec3 &GetPosition1() const { return pos1; }
	const axVec3 &GetPosition2() const { return pos2; }
	int GetPortalHandle() const { return portalHandle; }

	// The arrival step of a travel.
	void Event_Reached_BinaryMover();

protected:
	axVec3 pos1 = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 pos2 = axVec3(0.0f, 0.0f, 0.0f);
	int moverState = BINARY_POS1;
	axMover_Binary *moverMaster = nullptr;
	axMover_Binary *nextInTeam = nullptr;
	float wait = 0.0f;
	float damage = 0.0f;
	int travelDuration = 0;
	int accelTime = 0;
	int decelTime = 0;
	axEntityPtr<axEntity> activatedBy;
	int stateStartTime = 0;
	axStr team;
	bool enabled = false;
	int moveThread = 0;
	int updateStatus = 0;
	axStrList buddies;
	axPhysics_Parametric physics;
	int portalHandle = 0;
	bool blocked = false;
	axList<axEntityPtr<axEntity>> guiTargetList;

	// Gathers the GUI targets now, or after the level's start.
	void FindGuiTargetsSoon();
	// Sets shader parameter 7 of every buddy that exists and updates it.
	void SetBuddiesParm(float value);
	void Event_OpenPortal();
	void Event_ClosePortal();

private:
	// Both positions, a travel of the duration in whole frames (at least
	// 1 ms), standing at position 1.
	void InitTravel(const axVec3 &mpos1, const axVec3 &mpos2, int duration, float maccelTime, float mdecelTime);
	// Turns the team's travel round into the state, from where it stands.
	void Reverse(int state);

	void Event_Use_BinaryMover(axEntity *activator);
	void Event_ReturnToPos1();
	void Event_MatchActivateTeam(int newstate, int time);
	void Event_Enable();
	void Event_Disable();
	void Event_InitGuiTargets();
	void Event_FindGuiTargets();
	void Event_SetCallback();
};

#endif
