// What a client sees of its snapshots: the lagometer, a scrolling image of
// how far the client runs ahead of the server and how many of its user
// commands the server repeated, and the labels of the entities near the
// player with the size of their last snapshot records.
#include <cmath>
#include <cstring>

#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/math/Angles.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

namespace {

enum { RED, GREEN, BLUE, ALPHA };

const axVec4 labelGreen(0.0f, 1.0f, 0.0f, 1.0f);
const axVec4 labelWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Rows from first to last of the newest column in the colour.
void Fill(unsigned char (&image)[LAGOMETER_SIZE][LAGOMETER_SIZE][4], int first, int last, bool red, bool green) {
	for (int row = first; row <= last; row++) {
		unsigned char *pixel = image[row][LAGOMETER_SIZE - 1];
		pixel[RED] = red ? 255 : 0;
		pixel[GREEN] = green ? 255 : 0;
		pixel[BLUE] = 0;
		pixel[ALPHA] = 255;
	}
}

} // namespace

void axGameLocal::UpdateLagometer(int aheadOfServer, int duplicatedUsercmds) {
	for (int row = 0; row < LAGOMETER_ROWS; row++) {
		std::memmove(lagometer[row][0], lagometer[row][1], (LAGOMETER_SIZE - 1) * 4);
		std::memset(lagometer[row][LAGOMETER_SIZE - 1], 0, 4);
	}
	const int ahead = static_cast<int>(std::floor(static_cast<float>(aheadOfServer) / 16.0f + 0.5f));
	if (ahead >= 0) {
		// Green from row 9 up, two rows a tic ahead, at most ten.
		const int first = 2 * (5 - ahead > 0 ? 5 - ahead : 0);
		if (first <= 9) {
			Fill(lagometer, first, 9, false, true);
		}
	} else {
		// Yellow from row 10 down, two rows a tic behind, at most twenty.
		const int behind = -ahead < 10 ? -ahead : 10;
		Fill(lagometer, 10, 10 + 2 * behind - 1, true, true);
	}
	if (duplicatedUsercmds > 0) {
		// At the bottom: yellow for one or two repeated commands, red beyond.
		const int rows = 2 * (duplicatedUsercmds < 6 ? duplicatedUsercmds : 6);
		Fill(lagometer, LAGOMETER_ROWS - rows, LAGOMETER_ROWS - 1, true, duplicatedUsercmds <= 2);
	}
}

void axGameLocal::DrawSnapshotDebug(int clientNum) {
	const int mode = net_clientShowSnapshot.GetInteger();
	axEntity *ent = clientNum >= 0 && clientNum < MAX_CLIENTS ? entities[clientNum] : nullptr;
	if (!mode || !ent || !ent->IsType(axPlayer::Type) || !gameRenderWorld) {
		return;
	}
	axPlayer *player = static_cast<axPlayer *>(ent);
	const axMat3 viewAxis = player->GetViewAngles().ToMat3();
	const axBounds &near = player->GetPhysics()->GetAbsBounds();
	const float radius = net_clientShowSnapshotRadius.GetFloat();
	const axBounds region(near[0] - axVec3(radius, radius, radius), near[1] + axVec3(radius, radius, radius));
	for (axEntity *shown = snapshotEntities.Next(); shown; shown = shown->snapshotListNode.Next()) {
		if (mode == 1 && shown->snapshotBitCount == 0) {
			continue;
		}
		const axBounds &bounds = shown->GetPhysics()->GetAbsBounds();
		if (!bounds.IntersectsBounds(region)) {
			continue;
		}
		const entityNetState_t *base = clientEntityStates[clientNum][shown->entityNumber];
		const int baseBits = base ? base->state.GetNumBitsWritten() : 0;
		if (mode == 2 && baseBits == 0) {
			continue;
		}
		gameRenderWorld->DebugBounds(labelGreen, bounds, axVec3(0.0f, 0.0f, 0.0f), 0);
		const axStr label = axStr::FormatRotating("%d: %s (%d,%d bytes of %d,%d)\n", shown->entityNumber,
			shown->GetName(), shown->snapshotBitCount / 8, shown->snapshotBitCount % 8, baseBits / 8, baseBits % 8);
		gameRenderWorld->DebugText(label.Text(), bounds.GetCenter(), 0.1f, labelWhite, viewAxis, 1, 0, false);
	}
}
