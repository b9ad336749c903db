// The brick-breaker's collision rectangles and the sides they answer.
#ifndef VORN3_GUI_ARCADE_BOBRICK_H
#define VORN3_GUI_ARCADE_BOBRICK_H

#include "lib/math/Math.h"
#include "lib/math/Vector.h"

class axFile;
class axGameBustOutWindow;
class BOEntity;

// The sides HitTest answers; left and right are both the side.
enum BOHitSide : int {
	HIT_NONE = 0,
	HIT_BELOW = 1,
	HIT_ABOVE = 2,
	HIT_SIDE = 3,
};

// Lengths and directions of the brick-breaker: the squared length times its
// fast inverse square root.
inline float BO_Length(const axVec2 &v) {
	const float sq = v.LengthSqr();
	return sq * axMath::RSqrt(sq);
}
inline axVec2 BO_Normalized(const axVec2 &v) { return v * axMath::RSqrt(v.LengthSqr()); }

// A collision rectangle of the brick-breaker, the paddle or a brick of the
// board, shown by a sprite of the window's list that it points at.
class BOBrick {
public:
	static constexpr int SAVE_BYTES = 25;

	BOBrick() = default;
	// Moves the sprite onto the rectangle, gives it the brick's material
	// and appends it to its owner's sprites.
	BOBrick(BOEntity *sprite, float x, float y, float width, float height);
	virtual ~BOBrick() = default;
	BOBrick(const BOBrick &) = delete;
	BOBrick &operator=(const BOBrick &) = delete;

	virtual void WriteToSaveGame(axFile *file);
	// The sprite is the owner's of the saved index, none for one outside its
	// list; false when the file ends first.
	virtual bool ReadFromSaveGame(axFile *file, axGameBustOutWindow *owner);

	void SetColor(const axVec4 &color);
	// The side of the rectangle that a ball centre (or a power-up's) moving
	// with the velocity meets within 12 units; HIT_NONE for none, and
	// always once broken.
	int HitTest(const axVec2 &point, const axVec2 &velocity) const;

	float x = 0.0f;
	float y = 0.0f;
	float width = 0.0f;
	float height = 0.0f;
	int powerup = 0;
	bool broken = false;
	BOEntity *entity = nullptr;
};

#endif
