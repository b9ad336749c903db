// Marks the game projects onto the world.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "renderer/material/Material.h"
#include "lib/geometry/TraceModel.h"
#include "lib/geometry/Winding.h"

// Projects decals onto the level's surfaces as textured squares. ProjectDecal builds the square
// around the given direction and hands it to the render world with the current game time.
// BloodSplat first sweeps a flat square through solid contents to find where the blood lands, then
// has ProjectDecal draw there. Both use the game's shared random stream, ProjectDecal only when
// its angle is exactly 0.
void axGameWorld::ProjectDecal(const axVec3 &origin, const axVec3 &dir, float depth, bool parallel, float size,
	const char *material, float angle) {
	// A zero direction gives no axes to lay the decal on.
	if (!g_decals.GetBool() || !gameRenderWorld || dir.LengthSqr() == 0.0f) {
		return;
	}
	static const struct {
		axVec3 point;
		float s, t;
	} corners[4] = {
		{axVec3(1.0f, 1.0f, 0.0f), 1.0f, 1.0f},
		{axVec3(-1.0f, 1.0f, 0.0f), 0.0f, 1.0f},
		{axVec3(-1.0f, -1.0f, 0.0f), 0.0f, 0.0f},
		{axVec3(1.0f, -1.0f, 0.0f), 1.0f, 0.0f},
	};
	if (angle == 0.0f) {
		angle = random.RandomFloat() * axMath::TWO_PI;
	}
	axMat3 axis;
	axis[2] = dir;
	axis[2].Normalize();
	const float flat = axMath::Sqrt(axis[2].x * axis[2].x + axis[2].y * axis[2].y);
	// A vertical direction has no horizontal part to build a left vector from, so the x axis
	// stands in and the division by zero is avoided. For dir (0, 0, -1) left is (1, 0, 0) and down
	// (0, 1, 0).
	const axVec3 left = flat > 0.0f ? axVec3(-axis[2].y / flat, axis[2].x / flat, 0.0f) : axVec3(1.0f, 0.0f, 0.0f);
	const axVec3 down = left.Cross(axis[2]);
	const float s = axMath::Sin(angle);
	const float c = axMath::Cos(angle);
	axis[0] = c * left - s * down;
	axis[1] = -s * left - c * down;

	const axVec3 windingOrigin = origin + depth * axis[2];
	const axVec3 projectionOrigin = parallel ? origin - depth * axis[2] : origin;
	axFixedWinding winding;
	for (const auto &corner : corners) {
		const axVec3 p = windingOrigin + (size * 0.5f) * (corner.point * axis);
		winding.AddPoint(axVec5(p.x, p.y, p.z, corner.s, corner.t));
	}
	gameRenderWorld->ProjectDecalOntoWorld(winding, projectionOrigin, parallel, depth * 0.5f,
		declManager->FindMaterial(material), time);
}

void axGameWorld::BloodSplat(const axVec3 &origin, const axVec3 &dir, float size, const char *material) {
	if (!g_bloodEffects.GetBool()) {
		return;
	}
	float halfSize = size * 0.5f;
	const axVec3 verts[4] = {axVec3(0.0f, halfSize, halfSize), axVec3(0.0f, halfSize, -halfSize),
		axVec3(0.0f, -halfSize, -halfSize), axVec3(0.0f, -halfSize, halfSize)};
	axTraceModel trm;
	trm.SetupPolygon(verts, 4);
	const std::unique_ptr<axClipModel> mdl(new axClipModel(trm));
	// Scaled only after the trace shape is built. With size 8 and a roll of 0.5, the sweep uses a
	// square 8 wide, while the decal gets size 6 and depth 12.
	halfSize *= 1.0f + random.RandomFloat();
	axTraceResult results;
	clip.Translation(results, origin, origin + 64.0f * dir, mdl.get(), axMat3::identity, CONTENTS_SOLID, nullptr);
	ProjectDecal(results.endpos, dir, 2.0f * halfSize, true, halfSize, material);
}
