// axSampleGraph, a debug graph of a quantity's recent values.
#ifndef VORN3_GAME_FRAMEWORK_SAMPLEGRAPH_H
#define VORN3_GAME_FRAMEWORK_SAMPLEGRAPH_H

#include "lib/core/List.h"
#include "lib/math/Vector.h"

// The last n values of a quantity in a ring buffer, drawn as a line graph
// standing n units in front of the local player: the oldest value at the
// left end, values rising along the view's up direction. Drawn each game
// frame, it lives one frame.
class axSampleGraph {
public:
	axSampleGraph() : index(0) { samples.SetGranularity(16); }

	// n values of 0, the next one written over the first; below 1 the
	// buffer stays empty and AddSample keeps nothing.
	void SetSampleCount(int n);
	void AddSample(float value);
	void Draw(const axVec4 &color, float scale) const;

	int NumSamples() const { return samples.Num(); }
	float Sample(int i) const { return samples[i]; }
	int Index() const { return index; }

private:
	axList<float> samples;
	int index;
};

#endif
