// An entity's life: construction, the spawn step from its spawn arguments,
// naming, think flags and dormancy, its script object and its destruction.
#include "game/entities/entity/Entity.h"

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics_Actor.h"
#include "game/physics/Physics_Parametric.h"
#include "game/script/Script_Thread.h"
#include "lib/geometry/Curve_BSpline.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Curve_NURBS.h"
#include "lib/geometry/Curve_NonUniformBSpline.h"
#include "lib/core/BitMsg.h"
#include "lib/geometry/TraceModel.h"
#include "lib/text/LangDict.h"
#include "lib/text/Lexer.h"
#include "network/NetworkSystem.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {

// An entity outside every player's connected areas sleeps this long after
// it was last there.
const int DELAY_DORMANT_TIME = 3000;
// A spawned entity starts its count-down this far along, so that it sleeps
// 80 ms after spawning.
const int SPAWN_DORMANT_DELAY = 2920;

}

// The default physics is current from the start, so that an entity made
// without its spawn step still answers for its place.
axEntity::axEntity() : physics(&defaultPhysics) {
	defaultPhysics.SetSelf(this);
	// Each list node carries its owner, so that walking one of the game's lists leads back to the
	// entity.
	spawnedListNode.SetOwner(this);
	activeListNode.SetOwner(this);
	snapshotListNode.SetOwner(this);
	targets.SetGranularity(16);
	flags = entityFlags_s{};
	// Holds until Spawn reads the "neverDormant" key, so an entity made without its spawn step
	// does not fall asleep.
	flags.neverDormant = true;
	renderEntity = renderEntity_t{};
	refSound = axSoundRef{};
}

void axEntity::Spawn() {
	// Registration comes first: the steps below use entityNumber, and SetName enters the name just
	// for an entity that is in the game's table.
	gameLocal.RegisterEntity(this);

	const char *classname = spawnArgs.GetString("classname");
	if (const axDeclEntityDef *def = gameLocal.FindEntityDef(classname, false)) {
		entityDefNumber = def->Index();
	}

	// Must precede the parsing below, so that whatever reads the spawn arguments gets the
	// translated text.
	ResolveLocalizedSpawnArgs();

	gameEdit->ParseSpawnArgsToRenderEntity(&spawnArgs, &renderEntity);
	renderEntity.entityNum = entityNumber;
	const axVec3 origin = renderEntity.origin;
	const axMat3 axis = renderEntity.axis;

	// An entity spawned at 10000 starts from 7080, so at 10080 the difference reaches the 3000
	// that CheckDormant asks for.
	dormantStartTime = gameLocal.time - SPAWN_DORMANT_DELAY;

	gameEdit->ParseSpawnArgsToRefSound(&spawnArgs, &refSound);
	cameraTarget = nullptr;
	refSound.listenerId = entityNumber + 1;
	if (spawnArgs.GetString("cameraTarget")[0]) {
		// Posted rather than called, here and for hiding and binding below, so that it runs from
		// the event queue instead of in the middle of the spawn.
		PostEventMS(&EV_UpdateCameraTarget, 0);
	}
	for (axUserInterface *gui : renderEntity.gui) {
		UpdateGuiParms(gui, &spawnArgs);
	}

	flags.solidForTeam = spawnArgs.GetInt("solidForTeam") != 0;
	flags.neverDormant = spawnArgs.GetInt("neverDormant") != 0;
	flags.hidden = spawnArgs.GetInt("hide") != 0;
	if (flags.hidden) {
		PostEventMS(&EV_Hide, 0);
	}
	cinematic = spawnArgs.GetInt("cinematic") != 0;
	// Without the key the flag keeps the value it had before Spawn, unlike the flags above, which
	// are overwritten in any case.
	if (spawnArgs.FindKey("networkSync")) {
		flags.networkSync = spawnArgs.GetInt("networkSync") != 0;
	}

	axStr newName;
	if (const axKeyValue *key = spawnArgs.FindKey("name")) {
		newName = key->GetValue();
	} else {
		// The slot number keeps generated names apart: class axMover, definition "func_mover" and
		// slot 214 give "axMover_func_mover_214".
		axStr::Format(newName, "%s_%s_%d", GetClassname(), classname, entityNumber);
	}
	SetName(newName.Text());

	if (spawnArgs.MatchPrefix("target") || spawnArgs.MatchPrefix("guiTarget")) {
		// During startup a target may not have spawned yet, so the search waits for an event;
		// later it can run at once.
		if (gameLocal.GameState() == GAMESTATE_STARTUP) {
			PostEventMS(&EV_FindTargets, 0);
		} else {
			FindTargets();
		}
	}

	health = spawnArgs.GetInt("health");

	InitDefaultPhysics(origin, axis);
	SetOrigin(origin);
	SetAxis(axis);

	const char *model = spawnArgs.GetString("model");
	if (model[0]) {
		SetModel(model);
	}

	if (spawnArgs.FindKey("bind")) {
		PostEventMS(&EV_SpawnBind, 0);
	}

	if (refSound.shader && !refSound.waitfortrigger && gameLocal.isNewFrame) {
		StartSoundShaderNoChecks(refSound.shader, SCHANNEL_ANY, 0, false, nullptr);
	}

	// A subclass that returns false here leaves the script object unset by this step.
	if (!ConstructScriptObjectAtSpawn()) {
		return;
	}
	if (const axKeyValue *scriptObjectName = spawnArgs.FindKey("scriptobject")) {
		if (!scriptObject.SetType(scriptObjectName->GetValue().Text())) {
			gameLocal.Error("Script object '%s' not found on entity '%s'.", scriptObjectName->GetValue().Text(),
				GetName());
		}
		ConstructScriptObject();
	}
}

void axEntity::ResolveLocalizedSpawnArgs() {
	const axLangDict *language = axLib::common->GetLanguageDict();
	for (int i = 0; i < spawnArgs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = spawnArgs.GetKeyVal(i);
		if (kv->GetValue().CompareN("#str_", 5) == 0) {
			// The key is copied because Set changes the very pair that kv points to.
			const axStr key = kv->GetKey();
			spawnArgs.Set(key.Text(), language->GetString(kv->GetValue().Text()));
		}
	}
}

void axEntity::InitDefaultPhysics(const axVec3 &origin, const axMat3 &axis) {
	axClipModel *clipModel = nullptr;
	const char *clipModelName = spawnArgs.GetString("clipmodel");
	// The shape comes from the first source that yields one: "clipmodel", "mins" with "maxs",
	// "size", then the visible model. "noclipmodel" rules out all but the first.
	if (clipModelName[0] && axClipModel::CheckModel(clipModelName)) {
		clipModel = new axClipModel(clipModelName);
	}
	if (!clipModel && !spawnArgs.GetInt("noclipmodel")) {
		axBounds bounds;
		bool setClipModel = false;
		if (spawnArgs.FindKey("mins") && spawnArgs.FindKey("maxs")) {
			bounds[0] = spawnArgs.GetVector("mins");
			bounds[1] = spawnArgs.GetVector("maxs");
			setClipModel = true;
			if (bounds[0][0] > bounds[1][0] || bounds[0][1] > bounds[1][1] || bounds[0][2] > bounds[1][2]) {
				gameLocal.Error("Invalid bounds '%s'-'%s' on entity '%s'", bounds[0].ToString(2), bounds[1].ToString(2),
					GetName());
			}
		} else if (spawnArgs.FindKey("size")) {
			const axVec3 size = spawnArgs.GetVector("size");
			if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
				gameLocal.Error("Invalid size '%s' on entity '%s'", size.ToString(2), GetName());
			}
			// The box is centred on the origin sideways and stands on it: size 32 32 72 gives (-16
			// -16 0) to (16 16 72).
			bounds[0].Set(size.x * -0.5f, size.y * -0.5f, 0.0f);
			bounds[1].Set(size.x * 0.5f, size.y * 0.5f, size.z);
			setClipModel = true;
		}
		if (setClipModel) {
			axTraceModel trm;
			const int numCylinderSides = spawnArgs.GetInt("cylinder");
			const int numConeSides = spawnArgs.GetInt("cone");
			// A cylinder wins over a cone when both keys are set. Fewer than 3 sides cannot
			// enclose a volume, so 1 or 2 become 3.
			if (numCylinderSides > 0) {
				trm.SetupCylinder(bounds, numCylinderSides < 3 ? 3 : numCylinderSides);
			} else if (numConeSides > 0) {
				trm.SetupCone(bounds, numConeSides < 3 ? 3 : numConeSides);
			} else {
				trm.SetupBox(bounds);
			}
			clipModel = new axClipModel(trm);
		} else {
			const char *model = spawnArgs.GetString("model");
			if (model[0] && axClipModel::CheckModel(model)) {
				clipModel = new axClipModel(model);
			}
		}
	}
	defaultPhysics.SetSelf(this);
	// clipModel is still null when no source gave a shape.
	defaultPhysics.SetClipModel(clipModel, 0, true, 1.0f);
	defaultPhysics.SetOrigin(origin);
	defaultPhysics.SetAxis(axis);
	physics = &defaultPhysics;
}

bool axEntity::InEntityTable() const {
	// The range is tested before the table is indexed. The slot must hold this very entity, since
	// a number alone could point at another one's slot.
	return entityNumber >= 0 && entityNumber < MAX_GENTITIES && gameLocal.entities[entityNumber] == this;
}

const char *axEntity::GetEntityDefName() const {
	if (entityDefNumber < 0) {
		return "*unknown*";
	}
	return declManager->DeclByIndex(DECL_ENTITYDEF, entityDefNumber, false)->GetName();
}

// Only an entity in the game's table is found by its name.
void axEntity::SetName(const char *newname) {
	const bool inTable = InEntityTable();
	// The old name has to leave the hash and the script program before it is overwritten, as both
	// are addressed by that name.
	if (name.Length() && inTable) {
		gameLocal.RemoveEntityFromHash(name.Text(), this);
		gameLocal.program.SetEntity(name.Text(), nullptr);
	}
	name = newname;
	if (name.Length()) {
		if (name == "NULL" || name == "null_entity") {
			gameLocal.Error("Cannot name entity '%s'.  '%s' is reserved for script.", name.Text(), name.Text());
		}
		if (inTable) {
			gameLocal.AddEntityToHash(name.Text(), this);
			gameLocal.program.SetEntity(name.Text(), this);
		}
	}
}

void axEntity::BecomeActive(int newFlags) {
	if (newFlags & THINK_PHYSICS) {
		// The team master runs the physics for its whole bind team, so it must be awake as well;
		// this entity still gets the flag itself below.
		if (teamMaster && teamMaster != this) {
			teamMaster->BecomeActive(THINK_PHYSICS);
		} else if (!(thinkFlags & THINK_PHYSICS) && physics &&
				   (physics->IsType(axPhysics_Parametric::Type) || physics->IsType(axPhysics_Actor::Type))) {
			gameLocal.sortPushers = true;
		}
	}
	const int oldFlags = thinkFlags;
	thinkFlags |= newFlags;
	if (!thinkFlags) {
		return;
	}
	// An entity without flags may still be on the active list, waiting to be taken off. So list
	// membership, not the old flags, decides whether it is added.
	if (!IsActive()) {
		activeListNode.AddToEnd(gameLocal.activeEntities);
	} else if (!oldFlags) {
		// It was due to leave the list at the frame's end, and stays.
		gameLocal.numEntitiesToDeactivate--;
	}
}

void axEntity::BecomeInactive(int clearFlags) {
	if ((clearFlags & THINK_PHYSICS) && teamMaster == this) {
		// The master must keep running physics while a member thinks physics or is bound to one of
		// its joints. Clearing THINK_PHYSICS and THINK_VISUALS together (10) then clears just
		// THINK_VISUALS (8).
		for (const axEntity *ent = teamChain; ent; ent = ent->teamChain) {
			if ((ent->thinkFlags & THINK_PHYSICS) || (ent->bindMaster == this && ent->bindJoint != -1)) {
				clearFlags &= ~THINK_PHYSICS;
				break;
			}
		}
	}
	// Without this return, a second call would count the same entity for deactivation twice.
	if (!thinkFlags) {
		return;
	}
	thinkFlags &= ~clearFlags;
	if (!thinkFlags && IsActive()) {
		// The entity stays linked and is merely counted, so the active list does not change under
		// a loop that is walking it.
		gameLocal.numEntitiesToDeactivate++;
	}
	// A member coming to rest may have been the last one keeping its master awake, so the master
	// gets its chance to stop too.
	if ((clearFlags & THINK_PHYSICS) && teamMaster && teamMaster != this && teamMaster->IsAtRest()) {
		teamMaster->BecomeInactive(THINK_PHYSICS);
	}
}

void axEntity::Think() {
	RunPhysics();
	Present();
}

void axEntity::ClientPredictionThink() {
	Think();
}

bool axEntity::CheckDormant() {
	if (flags.neverDormant) {
		return false;
	}
	bool dormant;
	if (gameLocal.InPlayerConnectedArea(this)) {
		// Until it has first awakened, an entity in a connected area also needs to be in a
		// player's PVS to wake; afterwards the connected area is enough.
		dormant = !flags.hasAwakened && !gameLocal.InPlayerPVS(this);
		if (!dormant) {
			dormantStartTime = 0;
			flags.hasAwakened = true;
		}
	} else {
		// Zero means that no count-down is running. An entity that was awake and is first found
		// outside at 5000 sleeps from 8000 on.
		if (dormantStartTime == 0) {
			dormantStartTime = gameLocal.time;
		}
		dormant = gameLocal.time - dormantStartTime >= DELAY_DORMANT_TIME;
	}
	// The hooks run on a change of state, not on each call.
	if (dormant && !flags.isDormant) {
		flags.isDormant = true;
		DormantBegin();
	} else if (!dormant && flags.isDormant) {
		flags.isDormant = false;
		DormantEnd();
	}
	return dormant;
}

renderView_t *axEntity::GetRenderView() {
	// The view is allocated once, refilled by each call and freed by the destructor. Callers get
	// the entity's own copy, whose contents the next call replaces.
	if (!renderView) {
		renderView = new renderView_t;
	}
	*renderView = renderView_t{};
	renderView->viewOrigin = physics->GetOrigin();
	renderView->fovX = 120.0f;
	renderView->fovY = 120.0f;
	renderView->viewAxis = physics->GetAxis();
	for (int i = 0; i < MAX_GLOBAL_SHADER_PARMS; i++) {
		renderView->shaderParms[i] = gameLocal.globalShaderParms[i];
	}
	renderView->viewMaterial = gameLocal.globalMaterial;
	renderView->time = gameLocal.time;
	return renderView;
}

axThread *axEntity::ConstructScriptObject() {
	scriptObject.ClearObject();
	axThread *thread = nullptr;
	if (const axScriptFunction *constructor = scriptObject.GetConstructor()) {
		thread = new axThread();
		thread->SetThreadName(name.Text());
		thread->CallFunction(this, constructor, true);
		// The constructor is merely scheduled here, and the thread is returned to the caller; the
		// result is null when the script type has no constructor.
		thread->DelayedStart(0);
	}
	scriptObject.ClearObject();
	return thread;
}

void axEntity::DeconstructScriptObject() {
	if (gameLocal.GameState() == GAMESTATE_SHUTDOWN) {
		return;
	}
	if (const axScriptFunction *destructor = scriptObject.GetDestructor()) {
		axThread *thread = new axThread();
		thread->SetThreadName(name.Text());
		thread->CallFunction(this, destructor, true);
		// The script destructor runs to its end right here, because the entity's destructor frees
		// the script object straight afterwards.
		thread->Execute();
		delete thread;
	}
}

axCurve_Spline<axVec3> *axEntity::GetSpline() const {
	const axKeyValue *kv = spawnArgs.MatchPrefix("curve_");
	if (!kv) {
		return nullptr;
	}
	// Six is the length of "curve_", so "curve_nurbs" leaves "nurbs". A kind not named below
	// becomes a plain B-spline.
	const axStr kind = kv->GetKey().Mid(6, kv->GetKey().Length() - 6);
	axCurve_Spline<axVec3> *spline;
	if (kind.CompareNoCase("CatmullRomSpline") == 0) {
		spline = new axCurve_CatmullRomSpline<axVec3>();
	} else if (kind.CompareNoCase("nubs") == 0) {
		spline = new axCurve_NonUniformBSpline<axVec3>();
	} else if (kind.CompareNoCase("nurbs") == 0) {
		spline = new axCurve_NURBS<axVec3>();
	} else {
		spline = new axCurve_BSpline<axVec3>();
	}
	spline->SetBoundaryType(BOUNDARY_CLAMPED);

	// A count below 1, or above the points the text holds, gives no curve.
	const axStr &text = kv->GetValue();
	// The text is a count, then the points in brackets: "2 ( 0 0 0 64 0 0 )" puts (0 0 0) at time
	// 0 and (64 0 0) at time 100.
	axLexer lex(text.Text(), text.Length(), kv->GetKey().Text(), LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS);
	bool error = false;
	const int numPoints = lex.ParseInt();
	if (numPoints < 1 || !lex.ExpectTokenString("(")) {
		error = true;
	}
	for (int i = 0; !error && i < numPoints; i++) {
		axVec3 v;
		for (int j = 0; j < 3 && !error; j++) {
			v[j] = lex.ParseFloat(&error);
		}
		if (!error) {
			spline->AddValue(static_cast<float>(i) * 100.0f, v);
		}
	}
	if (error || !lex.ExpectTokenString(")")) {
		gameLocal.Printf("WARNING: invalid curve '%s' on entity '%s'\n", kv->GetKey().Text(), GetName());
		delete spline;
		return nullptr;
	}
	return spline;
}

axEntity::~axEntity() {
	// A server tells its clients while the entity still has its slot, since the message names it
	// by its handle. Player slots, below MAX_CLIENTS, are left out.
	if (flags.networkSync && entityNumber >= MAX_CLIENTS && gameLocal.GameState() != GAMESTATE_SHUTDOWN &&
		!gameLocal.isClient && gameLocal.isServer) {
		unsigned char buffer[8];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(GM_DELETE_ENTITY);
		msg.WriteLong(gameLocal.EntityHandle(this));
		networkSystem->ServerSendReliableMessage(-1, msg);
	}
	// The script destructor comes before the teardown, so that it still finds the entity with its
	// name, physics and team.
	DeconstructScriptObject();
	scriptObject.Free();

	if (thinkFlags) {
		BecomeInactive(thinkFlags);
	}
	activeListNode.Remove();

	Signal(SIG_REMOVED);

	// The default physics takes over, still following the master, so that
	// the team below sees a consistent entity while it comes apart.
	if (physics) {
		physics->ClearContacts();
	}
	physics = &defaultPhysics;
	defaultPhysics.UpdateTime(gameLocal.time);
	defaultPhysics.SetMaster(bindMaster, flags.bindOrientated);

	// Entities bound to this one go with it.
	for (axEntity *ent = teamChain; ent; ent = teamChain) {
		while (ent && ent->bindMaster != this) {
			ent = ent->teamChain;
		}
		if (!ent) {
			break;
		}
		ent->Unbind();
		// Removal is posted, so the bound entity is not deleted inside this destructor.
		ent->PostEventMS(&EV_Remove, 0);
	}
	bindMaster = nullptr;
	bindJoint = -1;
	bindBody = -1;
	LeaveTeam();

	// Must come before UnregisterEntity, as InEntityTable needs the slot to still hold this
	// entity.
	if (name.Length() && InEntityTable()) {
		gameLocal.RemoveEntityFromHash(name.Text(), this);
	}

	ReleaseCameraScreens();
	delete renderView;
	renderView = nullptr;
	delete signals;
	signals = nullptr;
	FreeModelDef();
	FreeSoundEmitter(false);

	gameLocal.UnregisterEntity(this);
	gameLocal.ForgetSpawning(this);
	// The physics and its clip model leave with the entity.
	defaultPhysics.SetSelf(nullptr);
	physics = nullptr;
}
