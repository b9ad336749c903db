// axSampleGraph's ring of samples and its line graph before the player.
#include "game/framework/SampleGraph.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/physics/Physics.h"
#include "renderer/RenderWorld.h"

void axSampleGraph::SetSampleCount(int n) {
	// The index is reset before the early return too, so it never points past a buffer that was
	// emptied or shrunk.
	index = 0;
	samples.Clear();
	if (n < 1) {
		return;
	}
	samples.SetNum(n);
	for (int i = 0; i < n; i++) {
		samples[i] = 0.0f;
	}
}

// Without a count there is no slot: the sample is dropped.
void axSampleGraph::AddSample(float value) {
	if (!samples.Num()) {
		return;
	}
	samples[index] = value;
	// After the step, index names the oldest sample: with 3 slots, writing slot 2 moves it back to
	// 0.
	if (++index >= samples.Num()) {
		index = 0;
	}
}

void axSampleGraph::Draw(const axVec4 &color, float scale) const {
	const int n = samples.Num();
	const axPlayer *player = gameLocal.GetLocalPlayer();
	if (n < 2 || !player || !gameLocal.gameRenderWorld) {
		return;
	}
	const axVec3 &forward = player->viewAxis[0];
	const axVec3 &left = player->viewAxis[1];
	const axVec3 &up = player->viewAxis[2];
	const float width = static_cast<float>(n);
	// With 100 samples the graph starts 50 units to the left and 100 ahead.
	const axVec3 base = player->GetPhysics()->GetOrigin() + left * (width * 0.5f) + forward * width;
	float value1 = samples[index] * scale;
	for (int i = 1; i < n; i++) {
		// The walk runs from oldest to newest: with n = 4 and index = 2 it visits slots 2, 3, 0,
		// 1.
		const float value2 = samples[(index + i) % n] * scale;
		const axVec3 start = base + up * value1 - left * static_cast<float>(i - 1);
		const axVec3 end = base + up * value2 - left * static_cast<float>(i);
		gameLocal.gameRenderWorld->DebugLine(color, start, end, 16, false);
		value1 = value2;
	}
}
