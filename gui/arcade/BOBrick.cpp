// The brick-breaker's collision rectangles: side hit tests and their save.
#include "gui/arcade/BOBrick.h"

#include <cmath>

#include "gui/GuiSaveStream.h"
#include "gui/arcade/BOEntity.h"
#include "gui/arcade/GameBustOutWindow.h"

namespace {

// Implements the rectangles that a moving ball or power-up is tested against, each tied to a
// sprite that shows it. The rectangle decides collisions and the sprite only follows it at
// construction, so moving one later does not move the other. Saves link the two by the sprite's
// index in the window's list.
constexpr float HIT_RADIUS = 12.0f;

bool WithinRadius(float dx, float dy) { return BO_Length(axVec2(dx, dy)) < HIT_RADIUS; }

} // namespace

// The sprite and its owner must not be null. The brick only points at the sprite, and the owner's
// list is what keeps it.
BOBrick::BOBrick(BOEntity *sprite, float left, float top, float w, float h)
	: x(left), y(top), width(w), height(h), entity(sprite) {
	sprite->position = axVec2(left, top);
	sprite->SetSize(w, h);
	sprite->SetMaterial("game/bustout/brick");
	sprite->owner->entityList.Append(sprite);
}

void BOBrick::SetColor(const axVec4 &color) {
	if (entity) {
		entity->color = color;
	}
}

// A side counts only when the point is beyond it and moving towards it, with above and below tried
// first. For a brick at (100, 50) sized 40 by 20, a point at (120, 78) moving up is 8 under the
// bottom edge, so HIT_BELOW.
int BOBrick::HitTest(const axVec2 &p, const axVec2 &v) const {
	if (broken) {
		return HIT_NONE;
	}
	const float left = x;
	const float top = y;
	const float right = x + width;
	const float bottom = y + height;
	// Signed distance to the nearer edge for a point outside the span; between the edges the
	// corner tests do not use it.
	const float cornerX = p.x <= left ? p.x - left : p.x - right;
	const float cornerY = p.y <= top ? p.y - top : p.y - bottom;
	if (v.y < 0.0f && p.y > bottom) {
		if (left < p.x && p.x < right ? p.y - bottom < HIT_RADIUS
									  : std::fabs(cornerX) < std::fabs(p.y - bottom) && WithinRadius(cornerX, p.y - bottom)) {
			return HIT_BELOW;
		}
	}
	if (v.y > 0.0f && p.y < top) {
		if (left < p.x && p.x < right ? top - p.y < HIT_RADIUS
									  : std::fabs(cornerX) < std::fabs(p.y - top) && WithinRadius(cornerX, p.y - top)) {
			return HIT_ABOVE;
		}
	}
	if (v.x > 0.0f && p.x < left) {
		// Equal corner distances go to the side, since this test uses <= where the vertical ones
		// use <. With that same brick, (145, 75) moving up and left is 5 off both edges and
		// answers HIT_SIDE.
		if (top < p.y && p.y < bottom ? left - p.x < HIT_RADIUS
									  : std::fabs(cornerY) <= std::fabs(p.x - left) && WithinRadius(p.x - left, cornerY)) {
			return HIT_SIDE;
		}
	}
	if (v.x < 0.0f && p.x > right) {
		if (top < p.y && p.y < bottom ? p.x - right < HIT_RADIUS
									  : std::fabs(cornerY) <= std::fabs(p.x - right) && WithinRadius(p.x - right, cornerY)) {
			return HIT_SIDE;
		}
	}
	return HIT_NONE;
}

void BOBrick::WriteToSaveGame(axFile *file) {
	axGuiSaveBlock block;
	block.PutFloat(x);
	block.PutFloat(y);
	block.PutFloat(width);
	block.PutFloat(height);
	block.PutInt(powerup);
	block.PutByte(broken);
	block.PutInt(entity && entity->owner ? GUI_IndexIn(entity->owner->entityList, entity) : -1);
	block.Write(file);
}

bool BOBrick::ReadFromSaveGame(axFile *file, axGameBustOutWindow *owner) {
	axGuiSaveBlock block;
	// The 25 bytes are five floats or ints, one byte and the index. They are read before any field
	// is set, so failure leaves the brick unchanged.
	if (!block.Read(file, SAVE_BYTES)) {
		return false;
	}
	x = block.GetFloat();
	y = block.GetFloat();
	width = block.GetFloat();
	height = block.GetFloat();
	powerup = block.GetInt();
	broken = block.GetByte() != 0;
	const int32_t index = block.GetInt();
	// The owner's sprites must be restored first, in their saved order, or the index finds the
	// wrong sprite or none.
	entity = index >= 0 && index < owner->entityList.Num() ? owner->entityList[index] : nullptr;
	return true;
}
