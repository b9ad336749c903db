// The render window: a model, its animation, a light and a camera in a
// private render world, drawn into the window's rectangle.
#include "gui/RenderWindow.h"

#include <cmath>
#include <new>

#include "framework/Common.h"
#include "framework/services/GameEdit.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/core/Dict.h"
#include "lib/math/Angles.h"
#include "lib/math/JointTransform.h"
#include "lib/math/Math.h"
#include "lib/text/Parser.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {

// Joint arrays are read by the SIMD skinning code.
constexpr std::align_val_t jointAlignment{16};

// Only x, y and z are used as angles; the fourth component is ignored.
axMat3 RotationOf(const axWinVec4 &angles) {
	const axVec4 &a = angles.Value();
	return axAngles(a.x, a.y, a.z).ToMat3();
}

} // namespace

axRenderWindow::axRenderWindow(axUserInterfaceLocal *gui) : axWindow(gui) { CommonInit(); }

axRenderWindow::axRenderWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui) : axWindow(dc, gui) {
	CommonInit();
}

// The world goes first because the entity it was given carries a pointer to the joints, which this
// window allocates and frees itself.
axRenderWindow::~axRenderWindow() {
	renderSystem->FreeRenderWorld(world);
	FreeJoints();
}

// Both constructors pass through here. Setting needsRender makes the first Draw build the scene,
// and updateAnimation makes that same draw look up the animation. Light and camera start 128 units
// from the model's origin, on the negative x side.
void axRenderWindow::CommonInit() {
	world = renderSystem->AllocRenderWorld();
	needsRender.Assign(true);
	lightOrigin.Assign(axVec4(-128.0f, 0.0f, 0.0f, 1.0f));
	lightColor.Assign(axVec4(1.0f, 1.0f, 1.0f, 1.0f));
	modelOrigin.Assign(axVec4(0.0f, 0.0f, 0.0f, 0.0f));
	viewOffset.Assign(axVec4(-128.0f, 0.0f, 0.0f, 1.0f));
	modelAnim = nullptr;
	animLength = 0;
	animEndTime = -1;
	modelDef = -1;
	updateAnimation = true;
}

void axRenderWindow::FreeJoints() {
	// The array came from the aligned operator new and has to go back through the matching aligned
	// delete. Clearing the pointer makes a second call do nothing.
	if (worldEntity.joints) {
		::operator delete[](worldEntity.joints, jointAlignment);
		worldEntity.joints = nullptr;
	}
}

axWinVar *axRenderWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	struct {
		const char *name;
		axWinVar *var;
	} const own[] = {{"model", &modelName}, {"anim", &animName}, {"lightOrigin", &lightOrigin},
		{"lightColor", &lightColor}, {"modelOrigin", &modelOrigin}, {"modelRotate", &modelRotate},
		{"viewOffset", &viewOffset}, {"needsRender", &needsRender}};
	for (const auto &entry : own) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			// As for the base's variables: a script's assignment outlives
			// the expression the definition gave.
			if (fixup && varName[0] != '$') {
				// Disabling the register stops GetFromRegs from overwriting the script's value
				// with the expression result at the next evaluation.
				if (axRegister *reg = regList.FindRegister(varName)) {
					reg->enabled = false;
				}
			}
			if (owner) {
				*owner = parent ? parent->FindWindowByName(GetName()) : nullptr;
			}
			return entry.var;
		}
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

bool axRenderWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "animClass")) {
		// The animation class is a plain string, not a window variable, so GetWinVarByName does
		// not offer it and scripts cannot change it by name.
		ParseString(src, animClass);
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

// Builds the scene from nothing when needsRender is set; other draws return at once and leave the
// updating to Render. Model name and model origin are read only here, so changing them shows after
// needsRender is set again.
void axRenderWindow::PreRender() {
	if (!needsRender || !world) {
		return;
	}
	// Starting from an empty world drops the previous light and model, so the handles from earlier
	// calls are replaced below.
	world->InitFromMap(nullptr);
	axDict spawnArgs;
	const axVec4 &lo = lightOrigin.Value();
	const axVec4 &lc = lightColor.Value();
	spawnArgs.Set("classname", "light");
	spawnArgs.Set("name", "light_1");
	spawnArgs.Set("origin", axVec3(lo.x, lo.y, lo.z).ToString());
	spawnArgs.Set("_color", axVec3(lc.x, lc.y, lc.z).ToString());
	gameEdit->ParseSpawnArgsToRenderLight(&spawnArgs, &rLight);
	lightDef = world->AddLightDef(&rLight);
	if (!modelName.Length()) {
		axLib::common->Warning("Window '%s' in gui '%s': no model set", GetName(), gui->GetSourceFile());
	}
	// The entity's joints stay with the window: the parser clears the record.
	axJointMat *joints = worldEntity.joints;
	const int numJoints = worldEntity.numJoints;
	worldEntity = renderEntity_t{};
	spawnArgs.Clear();
	spawnArgs.Set("classname", "func_static");
	spawnArgs.Set("model", modelName.Text());
	spawnArgs.Set("origin", modelOrigin.Value().ToString());
	gameEdit->ParseSpawnArgsToRenderEntity(&spawnArgs, &worldEntity);
	worldEntity.joints = joints;
	worldEntity.numJoints = numJoints;
	// Without a model no entity is added and modelDef keeps its old value. Render tests hModel
	// before it uses that handle.
	if (worldEntity.hModel) {
		worldEntity.axis = RotationOf(modelRotate);
		for (int i = 0; i < 4; i++) {
			worldEntity.shaderParms[i] = 1.0f;
		}
		modelDef = world->AddEntityDef(&worldEntity);
	}
	// Cleared last, so the scene stays as built until something sets the variable again.
	needsRender.Assign(false);
}

// Expects worldEntity.hModel to be set, which Render checks before calling. Without both an
// animation name and a class nothing is allocated, modelAnim stays as it was, and the model is
// drawn unanimated.
void axRenderWindow::BuildAnimation(int time) {
	if (!updateAnimation) {
		return;
	}
	// Refreshes a name bound to the gui state before its length is tested.
	animName.Update();
	if (animName.Length() && animClass.Length()) {
		// The old array is released before its pointer is overwritten, and the new one is sized by
		// the model's joint count, which Render later passes along with it.
		FreeJoints();
		worldEntity.numJoints = worldEntity.hModel->NumJoints();
		worldEntity.joints = static_cast<axJointMat *>(
			::operator new[](sizeof(axJointMat) * static_cast<size_t>(worldEntity.numJoints), jointAlignment));
		modelAnim = gameEdit->ANIM_GetAnimFromEntityDef(animClass.Text(), animName.Text());
		if (modelAnim) {
			animLength = gameEdit->ANIM_GetLength(modelAnim);
			animEndTime = time + animLength;
		}
	}
	updateAnimation = false;
}

// Carries the current variables into the scene PreRender built. The light is updated even when
// there is no model.
void axRenderWindow::Render(int time) {
	if (!world) {
		return;
	}
	const axVec4 &lo = lightOrigin.Value();
	const axVec4 &lc = lightColor.Value();
	rLight.origin = axVec3(lo.x, lo.y, lo.z);
	rLight.shaderParms[0] = lc.x;
	rLight.shaderParms[1] = lc.y;
	rLight.shaderParms[2] = lc.z;
	world->UpdateLightDef(lightDef, &rLight);
	if (!worldEntity.hModel) {
		return;
	}
	if (updateAnimation) {
		BuildAnimation(time);
	}
	if (modelAnim) {
		int frameTime;
		// The animation loops. With a length of 1000 started at time 5000, the end is 6000: time
		// 5250 gives frame time 1000 + 5250 - 6000 = 250, time 6000 gives 1000, and time 6001
		// restarts at 0 with the end moved to 7001.
		if (animEndTime < time) {
			animEndTime = time + animLength;
			frameTime = 0;
		} else {
			frameTime = animLength + time - animEndTime;
		}
		gameEdit->ANIM_CreateAnimFrame(worldEntity.hModel, modelAnim, worldEntity.numJoints, worldEntity.joints,
			frameTime, axVec3(0.0f, 0.0f, 0.0f), false);
	}
	worldEntity.axis = RotationOf(modelRotate);
	world->UpdateEntityDef(modelDef, &worldEntity);
}

void axRenderWindow::Draw(int time, float, float) {
	// The scene must exist before Render updates its light and entity. Both calls come before the
	// area test, so the scene and animation keep up even while the rectangle shows nothing.
	PreRender();
	Render(time);
	// The field of view divides by the width; a rectangle without area
	// shows nothing.
	if (!world || drawRect.w <= 0.0f || drawRect.h <= 0.0f) {
		return;
	}
	view = renderView_t{};
	const axVec4 &vo = viewOffset.Value();
	view.viewOrigin = axVec3(vo.x, vo.y, vo.z);
	view.viewAxis.Identity();
	for (int i = 0; i < 4; i++) {
		view.shaderParms[i] = 1.0f;
	}
	float x = static_cast<float>(axMath::TruncateToInt(drawRect.x));
	float y = static_cast<float>(axMath::TruncateToInt(drawRect.y));
	float w = static_cast<float>(axMath::TruncateToInt(drawRect.w));
	float h = static_cast<float>(axMath::TruncateToInt(drawRect.h));
	// The rectangle is in gui coordinates; a non-zero aspect offset means it must be mapped to the
	// screen before it becomes the view's pixel rectangle. Scaling can bring back fractions, hence
	// the second truncation.
	if (dc->AspectOffsetX() != 0.0f || dc->AspectOffsetY() != 0.0f) {
		dc->ScaleToScreen(&x, &y, &w, &h);
	}
	view.x = axMath::TruncateToInt(x);
	view.y = axMath::TruncateToInt(y);
	view.width = axMath::TruncateToInt(w);
	view.height = axMath::TruncateToInt(h);
	view.fovX = 90.0f;
	// With 90 degrees across, half the width equals the viewing distance, so half the vertical
	// angle is atan(h / w); 57.2958 converts radians to degrees. A 640 by 480 rectangle gives 2 *
	// 36.87 = 73.74 degrees, and a square gives 90.
	view.fovY = 2.0f * std::atan(drawRect.h / drawRect.w) * 57.2958f;
	view.time = time;
	world->RenderScene(&view);
}
