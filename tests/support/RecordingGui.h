// axRecordingGui: a GUI without windows that records its redraw times.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGGUI_H
#define VORN3_TESTS_SUPPORT_RECORDINGGUI_H

#include <functional>
#include <vector>

#include "tests/support/StateKeysGui.h"

// A GUI without windows that keeps its state keys, records the times it is
// redrawn at and runs the test's drawing for each.
class axRecordingGui : public axStateKeysGui {
public:
	const char *Name() const override { return "guis/recording.gui"; }
	void Redraw(int time) override {
		redraws.push_back(time);
		if (draw) {
			draw();
		}
	}

	std::vector<int> redraws;
	std::function<void()> draw;
};

#endif
