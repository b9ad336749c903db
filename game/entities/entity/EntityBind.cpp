// Binding to a master, the bind team's chain and its order, and the bind
// that the spawn arguments ask for.
#include "framework/Common.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/Entity.h"

// Keeps an entity attached to a master and keeps both in one team, a list linked by teamChain
// whose members point at the same teamMaster. The bind calls pass through InitBind, which drops
// the old bind and returns false for a null or world master, so binding to either one just
// unbinds. FinishBind then sets the bind fields and has JoinTeam link the entity in. Unbind runs
// the other way through QuitTeam. The chain keeps whatever is bound to an entity directly behind
// it, and both joining and quitting rely on that order.
bool axEntity::InitBind(axEntity *master) {
	if (master == this) {
		gameLocal.Error("Tried to bind an object to itself.");
	}
	if (this == gameLocal.entities[ENTITYNUM_WORLD]) {
		gameLocal.Error("Tried to bind world to another entity");
	}
	// A master that follows this entity would close a loop that every walk
	// up the masters and along the team would run round for ever.
	if (master && master->IsBoundTo(this)) {
		gameLocal.Error("Tried to bind '%s' to '%s', which is bound to it.", GetName(), master->GetName());
	}
	Unbind();
	if (master && IsType(axAFEntity_Base::Type)) {
		static_cast<axAFEntity_Base *>(this)->AddBindConstraints();
	}
	return master && master != gameLocal.entities[ENTITYNUM_WORLD];
}

// Expects a master that InitBind accepted. A joint or body of -1 means none.
void axEntity::FinishBind(axEntity *master, int joint, int body, bool orientateToMaster) {
	PreBind();
	bindJoint = joint;
	bindBody = body;
	// bindMaster has to be set before JoinTeam, which reads it to choose the entity's place in the
	// chain.
	bindMaster = master;
	flags.bindOrientated = orientateToMaster;
	physics->SetMaster(bindMaster, flags.bindOrientated);
	JoinTeam(bindMaster);
	cinematic = bindMaster->cinematic;
	// JoinTeam has just set teamMaster, which may be a different entity from the direct master.
	teamMaster->BecomeActive(THINK_PHYSICS);
	PostBind();
}

void axEntity::Bind(axEntity *master, bool orientateToMaster) {
	if (!InitBind(master)) {
		return;
	}
	FinishBind(master, -1, -1, orientateToMaster);
}

void axEntity::BindToJointHandle(axEntity *master, int jointnum, bool orientateToMaster) {
	if (!InitBind(master)) {
		return;
	}
	FinishBind(master, jointnum, -1, orientateToMaster);
}

// Joints are the animator's: a master without one takes no joint bind.
void axEntity::BindToJoint(axEntity *master, const char *jointname, bool orientateToMaster) {
	if (!InitBind(master)) {
		return;
	}
	axAnimator *masterAnimator = master->GetAnimator();
	if (!masterAnimator) {
		gameLocal.Warning("axEntity::BindToJoint: entity '%s' cannot support skeletal models.", master->GetName());
		return;
	}
	const int jointnum = masterAnimator->GetJointHandle(jointname);
	// An unknown joint only warns. The bind goes on with -1, which is the same as a plain Bind to
	// the master.
	if (jointnum == -1) {
		gameLocal.Warning("axEntity::BindToJoint: joint '%s' not found on entity '%s'.", jointname, master->GetName());
	}
	FinishBind(master, jointnum, -1, orientateToMaster);
}

void axEntity::BindToBody(axEntity *master, int bodyId, bool orientateToMaster) {
	if (!InitBind(master)) {
		return;
	}
	if (bodyId < 0) {
		gameLocal.Warning("axEntity::BindToBody: body '%d' not found.", bodyId);
	}
	FinishBind(master, -1, bodyId, orientateToMaster);
}

void axEntity::Unbind() {
	if (IsType(axAFEntity_Base::Type)) {
		static_cast<axAFEntity_Base *>(this)->RemoveBindConstraints();
	}
	if (!bindMaster) {
		return;
	}
	// Without a team there is no chain to mend, so clearing the pointer is enough.
	if (teamMaster) {
		QuitTeam();
	} else {
		bindMaster = nullptr;
	}
}

void axEntity::RemoveBinds() {
	// Each round starts again from teamChain, because Unbind rewires the chain and takes the
	// entity's own followers out with it. Only entities bound directly to this one are removed.
	for (axEntity *ent = teamChain; ent; ent = teamChain) {
		while (ent && ent->bindMaster != this) {
			ent = ent->teamChain;
		}
		if (!ent) {
			return;
		}
		ent->Unbind();
		ent->PostEventMS(&EV_Remove, 0);
	}
}

bool axEntity::IsBoundTo(const axEntity *master) const {
	for (const axEntity *ent = bindMaster; ent; ent = ent->bindMaster) {
		if (ent == master) {
			return true;
		}
	}
	return false;
}

void axEntity::JoinTeam(axEntity *teammember) {
	// A team this entity leads is kept and moves over with it. Only membership in someone else's
	// team is given up first.
	if (teamMaster && teamMaster != this) {
		LeaveTeam();
	}
	if (teammember == this) {
		teamMaster = this;
		return;
	}
	axEntity *master = teammember->teamMaster;
	if (master) {
		// Bound entities go after the member and what is bound to it; others at the end.
		axEntity *prev = teammember;
		axEntity *next = teammember->teamChain;
		// Example: the chain is M, A, B, C, with B bound to A and C bound to M. When X binds to A,
		// the walk passes B and stops at C, giving M, A, B, X, C.
		while (next && (!bindMaster || next->IsBoundTo(teammember))) {
			prev = next;
			next = next->teamChain;
		}
		// Followers this entity brings along are spliced in as one run, from this to last, and
		// take the new team master.
		axEntity *last = this;
		for (; last->teamChain; last = last->teamChain) {
			last->teamChain->teamMaster = master;
		}
		prev->teamChain = this;
		last->teamChain = next;
	} else {
		// The member had no team, so it becomes master of a new one with this entity and its
		// followers behind it.
		master = teammember;
		teammember->teamMaster = teammember;
		teammember->teamChain = this;
		for (axEntity *ent = teamChain; ent; ent = ent->teamChain) {
			ent->teamMaster = master;
		}
	}
	teamMaster = master;
	gameLocal.sortTeamMasters = true;
}

void axEntity::QuitTeam() {
	PreUnbind();
	physics->SetMaster(nullptr, flags.bindOrientated);

	axEntity *prev = nullptr;
	if (teamMaster != this) {
		for (prev = teamMaster; prev && prev->teamChain != this; prev = prev->teamChain) {
		}
	}
	// The entities bound to this one stay with it as its own team.
	axEntity *lastBound = this;
	// One unbroken run is enough here, since JoinTeam places bound entities right behind what they
	// are bound to. In M, A, B, C with B bound to A, A quitting leaves M, C and a second team A,
	// B.
	for (axEntity *ent = teamChain; ent && ent->IsBoundTo(this); ent = ent->teamChain) {
		ent->teamMaster = this;
		lastBound = ent;
	}
	axEntity *rest = lastBound->teamChain;
	lastBound->teamChain = nullptr;

	if (teamMaster == this) {
		for (axEntity *ent = rest; ent; ent = ent->teamChain) {
			ent->teamMaster = rest;
		}
	} else if (prev) {
		prev->teamChain = rest;
		// A master left with nobody behind it is no longer a team, so its teamMaster goes back to
		// null.
		if (!rest && prev == prev->teamMaster) {
			prev->teamMaster = nullptr;
		}
	}
	teamMaster = lastBound != this ? this : nullptr;
	bindJoint = -1;
	bindBody = -1;
	bindMaster = nullptr;
	PostUnbind();
}

// Takes out this entity alone. Unlike QuitTeam, it leaves those behind it in the old team, and it
// does not touch the bind fields.
void axEntity::LeaveTeam() {
	if (!teamMaster) {
		return;
	}
	if (teamMaster == this) {
		axEntity *newMaster = teamChain;
		for (axEntity *ent = newMaster; ent; ent = ent->teamChain) {
			ent->teamMaster = newMaster;
		}
		if (newMaster && !newMaster->teamChain) {
			newMaster->teamMaster = nullptr;
		}
	} else {
		axEntity *prev = teamMaster;
		while (prev && prev->teamChain != this) {
			prev = prev->teamChain;
		}
		if (prev) {
			prev->teamChain = teamChain;
		}
		if (teamMaster->teamMaster == teamMaster && !teamMaster->teamChain) {
			teamMaster->teamMaster = nullptr;
		}
	}
	teamMaster = nullptr;
	teamChain = nullptr;
}

namespace {

// A master that names a bind anim is posed at its first frame while the
// bind takes the joint's place, so that the entity sits where the level
// designer saw it.
void BindToJointFromSpawnArgs(axEntity *ent, axEntity *master, const char *joint, bool orientated) {
	axAnimator *masterAnimator = master->GetAnimator();
	if (!masterAnimator) {
		gameLocal.Error("Cannot bind to joint '%s' on '%s'.  Entity does not support skeletal models.", joint,
			master->GetName());
	}
	// Stricter than BindToJoint: a missing joint asked for by the level is an error here, not a
	// warning.
	if (masterAnimator->GetJointHandle(joint) == -1) {
		gameLocal.Error("Joint '%s' not found for bind on '%s'", joint, master->GetName());
	}
	const char *animName = master->spawnArgs.GetString("bindanim");
	if (!animName[0]) {
		animName = master->spawnArgs.GetString("anim");
	}
	if (!animName[0]) {
		ent->BindToJoint(master, joint, orientated);
		return;
	}
	const axAnim *anim = masterAnimator->GetAnim(masterAnimator->GetAnimByName(animName));
	if (!anim) {
		gameLocal.Error("Anim '%s' not found for bind on '%s'", animName, master->GetName());
	}
	// Held by reference, so numJoints and joints are read as they stand after CreateFrame.
	renderEntity_t &model = master->renderEntity;
	master->UpdateModelTransform();
	masterAnimator->CreateFrame(gameLocal.time, true);
	// Overwrites the joints CreateFrame produced, so it has to come after that call and before the
	// bind.
	gameEdit->ANIM_CreateAnimFrame(masterAnimator->ModelHandle(), anim->MD5Anim(0), model.numJoints, model.joints, 0,
		masterAnimator->ModelDef()->GetOffset(), masterAnimator->GetRemoveOriginOffset());
	ent->BindToJoint(master, joint, orientated);
	masterAnimator->ForceUpdate();
}

}

void axEntity::BindFromSpawnArgs() {
	const axKeyValue *bind = spawnArgs.FindKey("bind");
	if (!bind) {
		return;
	}
	axEntity *master;
	// Naming the world finds a valid master, but InitBind turns it down and the entity stays
	// unbound.
	if (bind->GetValue().CompareNoCase("worldspawn") == 0) {
		master = gameLocal.entities[ENTITYNUM_WORLD];
	} else {
		master = gameLocal.FindEntity(bind->GetValue().Text());
	}
	if (!master) {
		return;
	}
	const bool orientated = spawnArgs.GetInt("bindOrientated", "1") != 0;
	const char *joint = spawnArgs.GetString("bindToJoint");
	// A joint takes precedence: when both keys are given, bindToBody is not read.
	if (joint[0]) {
		BindToJointFromSpawnArgs(this, master, joint, orientated);
	} else if (spawnArgs.FindKey("bindToBody")) {
		BindToBody(master, spawnArgs.GetInt("bindToBody"), orientated);
	} else {
		Bind(master, orientated);
	}
}
