// A box physics for the tests that records what the push code asks.
#ifndef VORN3_TESTS_GAME_PHYSICS_TESTPHYSICS_H
#define VORN3_TESTS_GAME_PHYSICS_TESTPHYSICS_H

#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_Base.h"
#include "renderer/material/Material.h"

// A moving kind for the tests: one box clip model that Translate and Rotate
// move, traced against the clip world, with a kept state, a mass, an optional
// step per evaluation and a blocking entity the test names. It records the
// calls the push code and the bind-team run make.
class axTestBoxPhysics : public axPhysics_Base {
	// Every pose change ends in Link, so the linked clip model follows origin and axis. The fields
	// are public, and a test that writes origin or axis directly must call Link itself or traces
	// will still meet the model at its old place.
	CLASS_PROTOTYPE(axTestBoxPhysics);

public:
	~axTestBoxPhysics() override { delete clipModel; }

	// Takes over the given model and links it at the present pose. The old model is deleted only
	// when freeOld is set and it is a different one; handing in the same model again just relinks
	// it. With freeOld false the old model is left to the caller, since the destructor deletes
	// only the model held last.
	void SetClipModel(axClipModel *model, int, bool freeOld, float) override {
		if (clipModel && clipModel != model && freeOld) {
			delete clipModel;
		}
		clipModel = model;
		Link();
	}
	axClipModel *GetClipModel(int = 0) const override { return clipModel; }
	int GetNumClipModels() const override { return clipModel != nullptr; }
	void SetMass(float m, int = -1) override { mass = m; }
	float GetMass(int = -1) const override { return mass; }
	// Needs a clip model, as do the two bounds getters below. GetContents is the exception and
	// answers 0 without one.
	void SetContents(int contents, int = -1) override { clipModel->SetContents(contents); }
	int GetContents(int = -1) const override { return clipModel ? clipModel->GetContents() : 0; }
	const axBounds &GetBounds(int = -1) const override { return clipModel->GetBounds(); }
	const axBounds &GetAbsBounds(int = -1) const override { return clipModel->GetAbsBounds(); }

	// Moves by the whole step on each call, whatever the end time is: a step of (0, 0, 8) raises
	// the origin by 16 after two calls. The result tells whether the body moved, so the default
	// zero step gives false.
	bool Evaluate(int, int endTimeMSec) override {
		calls.push_back("evaluate " + std::to_string(endTimeMSec));
		if (step == axVec3::origin) {
			return false;
		}
		Translate(step);
		return true;
	}
	void UpdateTime(int endTimeMSec) override { calls.push_back("time " + std::to_string(endTimeMSec)); }
	void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) override {
		(void)id, (void)point;
		impulses.push_back(impulse);
	}
	// Keeps the pose alone; mass, step, contacts and the recorded calls are not brought back by
	// RestoreState.
	void SaveState() override {
		saved = origin;
		savedAxis = axis;
	}
	void RestoreState() override {
		calls.push_back("restore");
		origin = saved;
		axis = savedAxis;
		Link();
	}
	void SetOrigin(const axVec3 &newOrigin, int = -1) override {
		origin = newOrigin;
		Link();
	}
	void SetAxis(const axMat3 &newAxis, int = -1) override {
		axis = newAxis;
		Link();
	}
	void Translate(const axVec3 &translation, int = -1) override {
		origin += translation;
		Link();
	}
	void Rotate(const axRotation &rotation, int = -1) override {
		// Turns about the rotation's own origin: with that at (10, 0, 0) and the body at (12, 0,
		// 0), the offset (2, 0, 0) is turned and 10 added back to x.
		origin = (origin - rotation.origin) * rotation.ToMat3() + rotation.origin;
		axis *= rotation.ToMat3();
		Link();
	}
	const axVec3 &GetOrigin(int = 0) const override { return origin; }
	const axMat3 &GetAxis(int = 0) const override { return axis; }
	void ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const override {
		// A given model is traced alone, at its own origin and axis; without one the trace goes to
		// the whole clip world. Only results is filled, the body stays put.
		if (model) {
			gameLocal.clip.TranslationModel(results, origin, origin + translation, clipModel, axis, clipMask,
				model->Handle(), model->GetOrigin(), model->GetAxis());
		} else {
			gameLocal.clip.Translation(results, origin, origin + translation, clipModel, axis, clipMask, self);
		}
	}
	void ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const override {
		if (model) {
			gameLocal.clip.RotationModel(results, origin, rotation, clipModel, axis, clipMask, model->Handle(),
				model->GetOrigin(), model->GetAxis());
		} else {
			gameLocal.clip.Rotation(results, origin, rotation, clipModel, axis, clipMask, self);
		}
	}
	void DisableClip() override { clipModel->Disable(); }
	void EnableClip() override { clipModel->Enable(); }
	bool EvaluateContacts() override {
		// Cleared first, so that the count returned covers this call's contacts alone.
		ClearContacts();
		GatherGroundContacts(clipModel);
		RegisterWithContactEntities();
		return contacts.Num() != 0;
	}
	void SetPushed(int deltaTime) override { calls.push_back("pushed " + std::to_string(deltaTime)); }
	axEntity *GetBlockingEntity() const override { return blocking; }
	int GetLinearEndTime() const override { return linearEndTime; }

	// The kit's own.
	void Link() {
		if (clipModel) {
			clipModel->Link(gameLocal.clip, self, 0, origin, axis);
		}
	}
	using axPhysics_Base::contactEntities;
	using axPhysics_Base::contacts;
	using axPhysics_Base::GatherGroundContacts;
	using axPhysics_Base::IsOutsideWorldBounds;
	using axPhysics_Base::RegisterWithContactEntities;
	using axPhysics_Base::WakeContactEntities;

	axClipModel *clipModel = nullptr;
	axVec3 origin = axVec3(0, 0, 0);
	axMat3 axis = axMat3::identity;
	axVec3 saved = axVec3(0, 0, 0);
	axMat3 savedAxis = axMat3::identity;
	float mass = 0.0f;
	axVec3 step = axVec3(0, 0, 0);
	axEntity *blocking = nullptr;
	int linearEndTime = 0;
	std::vector<std::string> calls;
	std::vector<axVec3> impulses;
};

// Gives the entity a box physics at the origin, solid and stopped by solid.
inline axTestBoxPhysics *GiveBoxPhysics(std::vector<std::unique_ptr<axTestBoxPhysics>> &owner, axEntity *ent,
	const axBounds &bounds, const axVec3 &origin, float mass = 10.0f) {
	owner.push_back(std::make_unique<axTestBoxPhysics>());
	// The pointer stays good when owner grows, because only the unique_ptr moves, but owner must
	// outlive the entity's use of the body.
	axTestBoxPhysics *phys = owner.back().get();
	phys->SetSelf(ent);
	// Written before the box is set, so the model is placed here when it is first linked.
	// SetContents must follow SetClipBox because it reaches into the model.
	phys->origin = origin;
	phys->SetClipBox(bounds, 1.0f);
	phys->SetContents(CONTENTS_SOLID);
	phys->SetClipMask(CONTENTS_SOLID);
	phys->SetMass(mass);
	ent->SetPhysics(phys);
	return phys;
}

#endif
