// The drag tool's grab, pull and release of bodies under the crosshair, and
// the commands that act on the last selected entity.
#include "game/entities/DragTool.h"

#include <cstdio>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/Cursor3D.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/player/Player.h"
#include "game/entities/Worldspawn.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_AF.h"
#include "game/physics/Physics_Monster.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/core/Color.h"
#include "lib/geometry/Box.h"
#include "lib/text/CmdArgs.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Lets a player pull physics bodies about with the fire button. Update runs the cycle: Grab traces
// from the eye and records the hit point in view and body space, later updates move the cursor
// entity with the view and so steer its drag force, and letting go of fire calls StopDrag. Joint,
// body and selection outlive the drag, which lets the bind, unbind and delete commands act on the
// last entity held.
constexpr float MAX_DRAG_TRACE_DISTANCE = 2048.0f;
// The trailing blank belongs to the key, as in "bindConstraint bind1".
const char BIND_PREFIX[] = "bindConstraint ";

// The physics kinds a drag force can move.
bool Draggable(const axPhysics *physics) {
	return physics->IsType(axPhysics_AF::Type) || physics->IsType(axPhysics_RigidBody::Type) ||
		   physics->IsType(axPhysics_Monster::Type);
}

}

axDragTool::~axDragTool() {
	// Takes the physics away from the force while the cursor still exists.
	StopDrag();
	selectedEntity = nullptr;
	// Resolves only while the cursor is still in the entity table.
	delete cursor.GetEntity();
}

axCursor3D *axDragTool::GetCursor() const { return cursor.GetEntity(); }

void axDragTool::Clear() {
	draggedEntity = nullptr;
	draggedPhysics = nullptr;
	jointHandle = -1;
	bodyId = 0;
	grabPointLocal.Zero();
	grabPointView.Zero();
	bodyName.Empty();
	selectedEntity = nullptr;
}

// Leaves the selection, joint and body as they are, because BindSelected uses them after the
// release.
void axDragTool::StopDrag() {
	draggedEntity = nullptr;
	draggedPhysics = nullptr;
	if (axCursor3D *c = cursor.GetEntity()) {
		c->drag.SetPhysics(nullptr, 0, axVec3::origin);
		c->BecomeInactive(THINK_RUN);
	}
}

void axDragTool::Select(axEntity *ent) {
	selectedEntity = ent;
	StopDrag();
}

bool axDragTool::Grab(axPlayer *player, const axVec3 &viewPoint, const axMat3 &viewAxis) {
	axTraceResult trace;
	gameLocal.clip.Translation(trace, viewPoint, viewPoint + viewAxis[0] * MAX_DRAG_TRACE_DISTANCE, nullptr,
		axMat3::identity, CONTENTS_SOLID | CONTENTS_RENDERMODEL | CONTENTS_BODY, player);
	// A fraction of 1 means nothing was hit. The range check comes before the number is used as an
	// index into entities.
	if (trace.fraction >= 1.0f || trace.c.entityNum < 0 || trace.c.entityNum >= ENTITYNUM_NONE) {
		return false;
	}
	axEntity *ent = gameLocal.entities[trace.c.entityNum];
	if (!ent) {
		return false;
	}
	int id = trace.c.clipIdentifier;
	if (axEntity *master = ent->GetBindMaster()) {
		// A hit on a bound entity drags its master instead, at the joint or body it is bound to.
		// Joints are stored inverted to tell them from body numbers: joint 5 becomes -6, and ~(-6)
		// gives 5 again below.
		id = ent->GetBindJoint() >= 0 ? ~ent->GetBindJoint() : ent->GetBindBody();
		ent = master;
	}
	if (ent->IsType(axWorldspawn::Type)) {
		return false;
	}
	jointHandle = id < 0 ? ~id : -1;
	bodyName.Empty();
	if (ent->IsType(axAFEntity_Base::Type) && static_cast<axAFEntity_Base *>(ent)->IsActiveAF()) {
		axAFEntity_Base *figure = static_cast<axAFEntity_Base *>(ent);
		// For an active figure the clip model id, which may name a joint, is mapped to the body
		// the force must act on.
		id = figure->BodyForClipModelId(id);
		if (const axAFBody *body = figure->GetAFPhysics()->GetBody(id)) {
			bodyName = body->GetName();
		}
	}
	bodyId = id;
	draggedEntity = ent;
	selectedEntity = ent;
	axCursor3D *c = cursor.GetEntity();
	if (!c) {
		c = static_cast<axCursor3D *>(gameLocal.SpawnEntityType(axCursor3D::Type));
		if (!c) {
			// Without a cursor there is nothing to pull with, so the drag is taken back.
			draggedEntity = nullptr;
			return false;
		}
		cursor = c;
	}
	axPhysics *physics = ent->GetPhysics();
	draggedPhysics = physics;
	// Multiplying by the transposed axis turns the world offset into view space, and Update
	// reverses it. A point hit 100 units straight ahead is (100, 0, 0) and stays 100 units ahead
	// as the view turns.
	grabPointView = (trace.endpos - viewPoint) * viewAxis.Transpose();
	// The same point in the body's own space, so the force keeps its hold as the body moves and
	// rotates.
	grabPointLocal = (trace.endpos - physics->GetOrigin(bodyId)) * physics->GetAxis(bodyId).Transpose();
	c->drag.SetDamping(g_dragDamping.GetFloat());
	c->drag.SetPhysics(physics, bodyId, grabPointLocal);
	c->Show();
	// An entity with other physics is still grabbed and selected, but the force is not run on it.
	if (Draggable(physics)) {
		c->BecomeActive(THINK_RUN);
	} else {
		c->BecomeInactive(THINK_RUN);
	}
	return true;
}

void axDragTool::Update(axPlayer *player) {
	axVec3 viewPoint;
	axMat3 viewAxis;
	player->GetViewPos(viewPoint, viewAxis);
	const bool fire = (player->GetUserCmd().buttons & BUTTON_ATTACK) != 0;

	axEntity *dragged = draggedEntity.GetEntity();
	// A grabbed entity that is gone, or whose physics is another now (a
	// ragdoll that stood up again, a figure that was reloaded), is let go.
	if (dragged && (dragged->GetPhysics() != draggedPhysics ||
					   (dragged->IsType(axAFEntity_Base::Type) && !static_cast<axAFEntity_Base *>(dragged)->IsActiveAF()))) {
		StopDrag();
		dragged = nullptr;
	} else if (!dragged && draggedPhysics) {
		StopDrag();
	}
	if (!dragged) {
		if (fire) {
			// Retried on each update while fire is held, so sweeping the crosshair onto a body
			// picks it up. The pulling begins with the next update.
			Grab(player, viewPoint, viewAxis);
		}
	} else {
		if (!fire) {
			StopDrag();
			return;
		}
		axCursor3D *c = cursor.GetEntity();
		// The cursor sits where the grabbed point would be if it were fixed to the view; the force
		// pulls the body towards it.
		c->SetOrigin(viewPoint + grabPointView * viewAxis);
		c->SetAxis(viewAxis);
		c->drag.SetDragPosition(c->GetPhysics()->GetOrigin());
		axAnimator *animator = dragged->GetAnimator();
		const renderEntity_t *renderEntity = dragged->GetRenderEntity();
		const char *text;
		if (jointHandle >= 0 && renderEntity && animator) {
			axVec3 jointOrigin;
			axMat3 jointAxis;
			animator->GetJointTransform(jointHandle, gameLocal.time, jointOrigin, jointAxis);
			// The joint's place is relative to the model and is brought into the world with the
			// entity's axis and origin.
			c->draggedPosition = renderEntity->origin + jointOrigin * renderEntity->axis;
			text = axStr::FormatRotating("%s\n%s\n%s, %s", dragged->GetName(), dragged->GetClassname(),
				animator->GetJointName(jointHandle), bodyName.Text());
		} else {
			c->draggedPosition = c->GetPhysics()->GetOrigin();
			text = axStr::FormatRotating("%s\n%s\n%s", dragged->GetName(), dragged->GetClassname(), bodyName.Text());
		}
		if (gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->DebugText(text, c->GetPhysics()->GetOrigin(), 0.1f, kColorWhite, viewAxis, 1, 0,
				false);
		}
	}
	axEntity *selected = selectedEntity.GetEntity();
	if (g_dragShowSelection.GetBool() && selected && selected->GetRenderEntity() && gameLocal.gameRenderWorld) {
		const renderEntity_t *re = selected->GetRenderEntity();
		gameLocal.gameRenderWorld->DebugBox(kColorYellow, axBox(re->bounds, re->origin, re->axis), 0);
	}
}

axAFEntity_Base *axDragTool::SelectedFigure() const {
	axEntity *ent = selectedEntity.GetEntity();
	if (!ent || !ent->IsType(axAFEntity_Base::Type) || !static_cast<axAFEntity_Base *>(ent)->IsActiveAF()) {
		return nullptr;
	}
	return static_cast<axAFEntity_Base *>(ent);
}

void axDragTool::DeleteSelected() {
	delete selectedEntity.GetEntity();
	selectedEntity = nullptr;
	StopDrag();
}

void axDragTool::BindSelected() {
	axAFEntity_Base *figure = SelectedFigure();
	if (!figure) {
		return;
	}
	const axAFBody *body = figure->GetAFPhysics()->GetBody(bodyId);
	const axStr bodyOfBind = body ? body->GetName() : axStr();
	axDict &args = figure->spawnArgs;
	int next = 1;
	// Finds a free constraint number and drops older constraints on the same body. A key
	// "bindConstraint bind3" raises next to 4, and it does so even if that key is then deleted.
	const axKeyValue *kv = args.MatchPrefix(BIND_PREFIX);
	while (kv) {
		axStr rest = kv->GetKey();
		rest.StripLeadingText(BIND_PREFIX);
		rest.StripTrailingText(BIND_PREFIX);
		int num;
		if (std::sscanf(rest.Text(), "bind%d", &num) == 1 && num + 1 >= next) {
			next = num + 1;
		}
		const axCmdArgs words(kv->GetValue().Text(), true);
		// The second word of the value is the body, as in "ballAndSocket body joint".
		if (axStr::CompareNoCase(words.Argv(1), bodyOfBind.Text()) == 0) {
			args.Delete(kv->GetKey().Text());
			// Deleting may invalidate the position in the dictionary, so the search starts over.
			// Reading keys twice does no harm because next can only rise.
			kv = args.MatchPrefix(BIND_PREFIX);
		} else {
			kv = args.MatchPrefix(BIND_PREFIX, kv);
		}
	}
	// A figure selected without a grab has no joint.
	const char *jointName = jointHandle >= 0 ? figure->GetAnimator()->GetJointName(jointHandle) : "";
	args.Set(axStr::FormatRotating("bindConstraint bind%d", next),
		axStr::FormatRotating("ballAndSocket %s %s", bodyOfBind.Text(), jointName));
	// The spawn arguments are brought up to date along with the live binding made below, so both
	// describe the figure as bound to the world.
	args.Set("bind", "worldspawn");
	figure->Bind(gameLocal.entities[ENTITYNUM_WORLD], true);
}

void axDragTool::UnbindSelected() {
	axAFEntity_Base *figure = SelectedFigure();
	if (!figure) {
		return;
	}
	figure->Unbind();
	axDict &args = figure->spawnArgs;
	// Searches from the start each time, as the key just found has been deleted.
	while (const axKeyValue *kv = args.MatchPrefix(BIND_PREFIX)) {
		args.Delete(kv->GetKey().Text());
	}
	for (const char *key : {"bind", "bindToJoint", "bindToBody"}) {
		args.Delete(key);
	}
}

namespace {

// The local player's drag tool when a tool command may change the world.
axDragTool *CommandDragTool() {
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Null without a local player or when cheats are not allowed, which turns the commands into
	// no-ops.
	return player && gameLocal.CheatsOk() ? &player->dragEntity : nullptr;
}

}

void Cmd_DeleteSelected_f(const axCmdArgs &) {
	if (axDragTool *tool = CommandDragTool()) {
		tool->DeleteSelected();
	}
}

void Cmd_BindRagdoll_f(const axCmdArgs &) {
	if (axDragTool *tool = CommandDragTool()) {
		tool->BindSelected();
	}
}

void Cmd_UnbindRagdoll_f(const axCmdArgs &) {
	if (axDragTool *tool = CommandDragTool()) {
		tool->UnbindSelected();
	}
}
