// axMultiModelAF and axChain: bodies drawn each with its own render model,
// and the hanging chain of identical links built from spawn keys.
#include "game/entities/af/AFMultiModel.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_UniversalJoint.h"
#include "lib/geometry/TraceModel.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"

CLASS_DECLARATION(axEntity, axMultiModelAF)
END_CLASS

CLASS_DECLARATION(axMultiModelAF, axChain)
END_CLASS

namespace {

const int MODEL_LIST_GRANULARITY = 16;
const float LINK_JOINT_FRICTION = 0.9f;
const float LINK_CONE_ANGLE = 60.0f;
const float CHAIN_NO_MOVE_TIME = 1.0f;
const float CHAIN_NO_MOVE_TRANSLATION = 1.0f;
const float CHAIN_NO_MOVE_ROTATION = 0.5f;
const axVec2 CHAIN_SUSPEND_VELOCITY(2.0f, 2.0f);
const axVec2 CHAIN_SUSPEND_ACCELERATION(20.0f, 20.0f);

bool IsPositive(float f) {
	return std::isfinite(f) && f > 0.0f;
}

}  // namespace

axMultiModelAF::~axMultiModelAF() {
	FreeBodyDefs();
}

void axMultiModelAF::FreeBodyDefs() {
	for (int &handle : modelDefHandles) {
		if (handle != -1) {
			if (gameLocal.gameRenderWorld) {
				gameLocal.gameRenderWorld->FreeEntityDef(handle);
			}
			handle = -1;
		}
	}
}

void axMultiModelAF::Spawn() {
	modelHandles.SetGranularity(MODEL_LIST_GRANULARITY);
	modelDefHandles.SetGranularity(MODEL_LIST_GRANULARITY);
	physicsObj.SetSelf(this);
}

void axMultiModelAF::Save(axSaveGame *) const {}

void axMultiModelAF::Restore(axRestoreGame *) {
	modelHandles.SetGranularity(MODEL_LIST_GRANULARITY);
	modelDefHandles.SetGranularity(MODEL_LIST_GRANULARITY);
	physicsObj.SetSelf(this);
}

void axMultiModelAF::SetModelForId(int id, const char *modelName) {
	if (id < 0) {
		return;
	}
	while (modelHandles.Num() <= id) {
		modelHandles.Append(nullptr);
		modelDefHandles.Append(-1);
	}
	modelHandles[id] = renderModelManager->FindModel(modelName);
}

void axMultiModelAF::Think() {
	RunPhysics();
	Present();
}

void axMultiModelAF::Present() {
	if (!(thinkFlags & THINK_VISUALS)) {
		return;
	}
	BecomeInactive(THINK_VISUALS);
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	for (int i = 0; i < modelHandles.Num(); i++) {
		if (!modelHandles[i] || i >= physicsObj.GetNumBodies()) {
			continue;
		}
		renderEntity.origin = physicsObj.GetOrigin(i);
		renderEntity.axis = physicsObj.GetAxis(i);
		renderEntity.hModel = modelHandles[i];
		renderEntity.bodyId = i;
		if (modelDefHandles[i] == -1) {
			modelDefHandles[i] = gameLocal.gameRenderWorld->AddEntityDef(&renderEntity);
		} else {
			gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandles[i], &renderEntity);
		}
	}
}

void axChain::Spawn() {
	const bool drop = spawnArgs.GetBool("drop", "0");
	const int links = spawnArgs.GetInt("links", "3");
	// The default length gives links of 32, in the digits a mapper writes.
	axStr defaultLength = axStr::FormatRotating("%f", static_cast<float>(links) * 32.0f);
	defaultLength.StripTrailing('0');
	defaultLength.StripTrailing('.');
	const float length = spawnArgs.GetFloat("length", defaultLength.Text());
	const float width = spawnArgs.GetFloat("width", "8");
	const float density = spawnArgs.GetFloat("density", "0.2");

	// Each link is a body of the figure; a count the figure cannot hold, or
	// a size no body can have, builds nothing.
	if (links <= 0 || links > MAX_AF_BODIES) {
		gameLocal.Printf("axChain '%s' at (%s): %d links; a chain has 1 to %d, none built\n", GetName(),
			GetPhysics()->GetOrigin().ToString(0), links, MAX_AF_BODIES);
		return;
	}
	if (!IsPositive(length) || !IsPositive(width) || !IsPositive(density)) {
		gameLocal.Printf("axChain '%s' at (%s): length %g, width %g, density %g must be above 0, none built\n",
			GetName(), GetPhysics()->GetOrigin().ToString(0), length, width, density);
		return;
	}
	const axVec3 origin = GetPhysics()->GetOrigin();
	SetupPhysics();
	SetPhysics(&physicsObj);
	BuildChain("link", origin, length / static_cast<float>(links), width, density, links, !drop);
	// Woken with the links' weight: a figure woken before it had bodies
	// starts without gravity and rests at its first step, a free chain
	// hanging in the air.
	physicsObj.PutToRest();
	physicsObj.Activate();
}

void axChain::SetupPhysics() {
	physicsObj.SetSelf(this);
	physicsObj.SetGravity(gameLocal.GetGravity());
	physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_BODY);
	// Rest only once the links have nearly stopped: with a figure's usual
	// tolerances a chain swinging a few degrees froze mid-swing.
	physicsObj.SetSuspendTolerance(CHAIN_NO_MOVE_TIME, CHAIN_NO_MOVE_TRANSLATION, CHAIN_NO_MOVE_ROTATION);
	physicsObj.SetSuspendSpeed(CHAIN_SUSPEND_VELOCITY, CHAIN_SUSPEND_ACCELERATION);
}

void axChain::BuildChain(const axStr &name, const axVec3 &origin, float linkLen, float linkW, float density,
	int links, bool bindToWorld) {
	buildOrigin = origin;
	linkLength = linkLen;
	linkWidth = linkW;
	linkDensity = density;
	numLinks = links;
	boundToWorld = bindToWorld;

	const float halfLinkLength = linkLen * 0.5f;
	axTraceModel trm;
	trm.SetupBone(linkLen, linkW);
	trm.Translate(-trm.offset);

	axVec3 position = origin - axVec3(0.0f, 0.0f, halfLinkLength);
	axAFBody *lastBody = nullptr;
	for (int i = 0; i < links; i++) {
		axClipModel *clip = new axClipModel(trm);
		clip->SetContents(CONTENTS_SOLID);
		clip->Link(gameLocal.clip, this, 0, position, axMat3::identity);
		const axStr linkName = axStr::FormatRotating("%s%d", name.Text(), i);
		axAFBody *body = new axAFBody(linkName, clip, density);
		const int id = physicsObj.AddBody(body);
		SetModelForId(id, spawnArgs.GetString("model"));

		const axVec3 anchor = position + axVec3(0.0f, 0.0f, halfLinkLength);
		if (bindToWorld) {
			axAFConstraint_UniversalJoint *uj;
			if (!lastBody) {
				uj = new axAFConstraint_UniversalJoint(linkName, body, nullptr);
				uj->SetShafts(axVec3(0.0f, 0.0f, -1.0f), axVec3(0.0f, 0.0f, 1.0f));
			} else {
				uj = new axAFConstraint_UniversalJoint(linkName, lastBody, body);
				uj->SetShafts(axVec3(0.0f, 0.0f, 1.0f), axVec3(0.0f, 0.0f, -1.0f));
			}
			uj->SetAnchor(anchor);
			uj->SetFriction(LINK_JOINT_FRICTION);
			physicsObj.AddConstraint(uj);
		} else if (lastBody) {
			axAFConstraint_BallAndSocketJoint *bsj =
				new axAFConstraint_BallAndSocketJoint(axStr::FormatRotating("joint%d", i), lastBody, body);
			bsj->SetAnchor(anchor);
			bsj->SetConeLimit(axVec3(0.0f, 0.0f, 1.0f), LINK_CONE_ANGLE, axVec3(0.0f, 0.0f, 1.0f));
			physicsObj.AddConstraint(bsj);
		}
		position.z -= linkLen;
		lastBody = body;
	}
}

void axChain::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(buildOrigin);
	savefile->WriteFloat(linkLength);
	savefile->WriteFloat(linkWidth);
	savefile->WriteFloat(linkDensity);
	savefile->WriteInt(numLinks);
	savefile->WriteBool(boundToWorld);
	savefile->WriteStaticObject(physicsObj);
}

void axChain::Restore(axRestoreGame *savefile) {
	axVec3 origin;
	float length, width, density;
	int links;
	bool bound;
	savefile->ReadVec3(origin);
	savefile->ReadFloat(length);
	savefile->ReadFloat(width);
	savefile->ReadFloat(density);
	savefile->ReadInt(links);
	savefile->ReadBool(bound);
	// A chain refused at its spawn has no links and keeps the default physics.
	if (links == 0) {
		savefile->ReadStaticObject(physicsObj);
		return;
	}
	if (links < 0 || links > MAX_AF_BODIES || !IsPositive(length) || !IsPositive(width) || !IsPositive(density) ||
		!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
		savefile->Error("axChain::Restore: '%s' has %d links of %g by %g", GetName(), links, length, width);
	}
	// The links are built again where they were first built; the saved
	// figure then puts each where it was.
	SetupPhysics();
	BuildChain("link", origin, length, width, density, links, bound);
	savefile->ReadStaticObject(physicsObj);
	SetPhysicsPointer(&physicsObj);
}
