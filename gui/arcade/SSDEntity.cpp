// The space shooter's projection, random sequence and entity base.
#include "gui/arcade/SSDEntity.h"

#include <cmath>

#include "gui/GuiDrawContext.h"
#include "gui/GuiSaveStream.h"
#include "gui/WindowShared.h"
#include "gui/arcade/GameSSDWindow.h"
#include "lib/math/Math.h"

// Projects playfield points onto the screen, yields numbers from one shared seed, and gives
// entities their common reset, tick, drawing, hit test and save record. Tick takes the window's
// clock and hands the elapsed time to the kind's Advance through step. Draw and HitTest repeat the
// arithmetic of ProjectToScreen, so a change to the focal length or centre must reach all three,
// or shots would miss what is seen.
const float SSD_FOCAL_LENGTH = 320.0f * std::tan(45.0f * axMath::DEG2RAD);

// The focal length is about 320, so depth 0 is drawn at scale 1. At z = 320 the scale is 320 /
// 640, and x = 100 lands on 50 + 319.5 = 369.5. A z of minus the focal length would divide by
// zero.
axVec3 ProjectToScreen(const axVec3 &p) {
	const float d = SSD_FOCAL_LENGTH + p.z;
	return axVec3(SSD_FOCAL_LENGTH * p.x / d + 319.5f, -SSD_FOCAL_LENGTH * p.y / d + 239.5f, d);
}

axBounds ProjectBoundsToScreen(const axBounds &bounds) {
	return axBounds(ProjectToScreen(bounds[0]), ProjectToScreen(bounds[1]));
}

axVec3 ScreenToPlayfield(const axVec3 &p) { return axVec3(p.x - 320.0f, 240.0f - p.y, p.z); }

SSDRandom ssdRandom;

int SSDRandom::Draw() {
	// Unsigned arithmetic wraps at 32 bits. From seed 0 the first two draws are 1 and 3534, the
	// latter being 69070 & 0x7fff.
	seed = seed * 69069u + 1u;
	return static_cast<int>(seed & 0x7fff);
}

int SSDRandom::RandomInt(int n) { return n == 0 ? 0 : Draw() % n; }

float SSDRandom::RandomFloat() { return static_cast<float>(Draw()) / 32768.0f; }

// Clears kind and allocated too, so a kind's Init calls this first and sets its kind afterwards,
// and the pool marks the slot allocated only once Init is done.
void SSDEntity::Reset() {
	allocated = false;
	kind = SSD_ENTITY;
	materialName.Empty();
	material = nullptr;
	clock = 0;
	lastClock = 0;
	expired = false;
	unhittable = false;
	inert = false;
	position = axVec3(0, 0, 0);
	size = axVec2(0, 0);
	radius = 0.0f;
	hitRadius = 0.0f;
	angle = 0.0f;
	color = axVec4(1, 1, 1, 1);
	text.Empty();
	textScale = 1.0f;
	textColor = axVec4(1, 1, 1, 1);
}

void SSDEntity::SetMaterial(const char *name) {
	materialName = name;
	material = name[0] ? GUI_FindMaterial(name) : nullptr;
}

void SSDEntity::Tick() {
	clock = window->gameClock;
	// A lastClock of 0 means not ticked since Reset. Without an earlier time to subtract, the
	// first tick only records the clock.
	if (lastClock != 0) {
		step = GUI_WrapSub(clock, lastClock);
		Advance();
	}
	lastClock = clock;
}

void SSDEntity::Draw(axGuiDrawContext *dc) {
	const float f = SSD_FOCAL_LENGTH;
	const float d = f + position.z;
	if (!(d > 0.0f)) {
		return;
	}
	const float left = 319.5f + f * (position.x - size.x / 2) / d;
	const float right = 319.5f + f * (position.x + size.x / 2) / d;
	const float top = 239.5f - f * (position.y + size.y / 2) / d;
	if (material) {
		dc->DrawMaterialRotated(left, top, std::fabs(right - left), std::fabs(f * size.y / d), material, color, 1.0f,
			1.0f, angle * axMath::DEG2RAD);
	}
	if (text.Length()) {
		dc->DrawTextInRect(text.Text(), textScale, 0, textColor, axRectangle(left, top, 640, 480), false, -1);
	}
}

bool SSDEntity::HitTest(const axVec2 &point) const {
	const float f = SSD_FOCAL_LENGTH;
	const float d = f + position.z;
	if (unhittable || !(d > 0.0f)) {
		return false;
	}
	const float dx = (319.5f - point.x) + f * position.x / d;
	const float dy = (239.5f - point.y) - f * position.y / d;
	// The hit radius is in screen pixels and shrinks linearly with depth, not by the projection:
	// full at d = 100, and about 0.17 of that at d = 3320.
	const float r = (1.0f + (100.0f - d) * 0.00025641025f) * hitRadius;
	return dx * dx + dy * dy < r * r;
}

void SSDEntity::WriteToSaveGame(axFile *file) {
	GuiSaveInt(file, kind);
	axWindow::WriteSaveGameString(materialName.Text(), file);
	axGuiSaveBlock block;
	block.PutVec3(position);
	block.PutVec2(size);
	block.PutFloat(radius);
	block.PutFloat(hitRadius);
	block.PutFloat(angle);
	block.PutVec4(color);
	block.Write(file);
	axWindow::WriteSaveGameString(text.Text(), file);
	axGuiSaveBlock tail;
	tail.PutFloat(textScale);
	tail.PutVec4(textColor);
	tail.PutInt(clock);
	tail.PutInt(lastClock);
	tail.PutInt(step);
	tail.PutByte(expired);
	tail.PutByte(unhittable);
	tail.PutByte(inert);
	tail.PutByte(allocated);
	tail.Write(file);
}

bool SSDEntity::ReadFromSaveGame(axFile *file, axGameSSDWindow *w) {
	axStr name;
	axGuiSaveBlock block;
	if (!GuiRestoreInt(file, kind) || !axWindow::ReadSaveGameString(name, file) || !block.Read(file, 48)) {
		return false;
	}
	// Only the name is saved; the pointer is looked up anew.
	SetMaterial(name.Text());
	position = block.GetVec3();
	size = block.GetVec2();
	radius = block.GetFloat();
	hitRadius = block.GetFloat();
	angle = block.GetFloat();
	color = block.GetVec4();
	if (!axWindow::ReadSaveGameString(text, file) || !block.Read(file, 36)) {
		return false;
	}
	textScale = block.GetFloat();
	textColor = block.GetVec4();
	clock = block.GetInt();
	lastClock = block.GetInt();
	step = block.GetInt();
	expired = block.GetByte() != 0;
	unhittable = block.GetByte() != 0;
	inert = block.GetByte() != 0;
	allocated = block.GetByte() != 0;
	window = w;
	return true;
}
