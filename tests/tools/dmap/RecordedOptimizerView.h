// The optimiser's debug view as a record of what it was asked to draw.
#ifndef VORN3_TESTS_TOOLS_DMAP_RECORDEDOPTIMIZERVIEW_H
#define VORN3_TESTS_TOOLS_DMAP_RECORDEDOPTIMIZERVIEW_H

#include <vector>

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"
#include "renderer/backend/BackEnd.h"

// Each clear starts a new picture of points, lines and triangles.
class axRecordedOptimizerView : public axOptimizerView {
public:
	struct line_t {
		axVec3 a, b;
		axVec4 color;
	};
	struct picture_t {
		axBounds area;
		std::vector<axVec3> points;
		std::vector<line_t> lines;
		std::vector<std::vector<axVec3>> triangles;
		int flushes = 0;
	};
	std::vector<picture_t> pictures;
	// Drawn before any clear.
	int unclearedDraws = 0;

	void Clear(const axBounds &area) override {
		pictures.emplace_back();
		pictures.back().area = area;
	}
	void Point(const axVec3 &p, const axVec4 &) override {
		if (Current()) {
			Current()->points.push_back(p);
		}
	}
	void Line(const axVec3 &a, const axVec3 &b, const axVec4 &color) override {
		if (Current()) {
			Current()->lines.push_back({a, b, color});
		}
	}
	void Triangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, const axVec4 &) override {
		if (Current()) {
			Current()->triangles.push_back({a, b, c});
		}
	}
	void Flush() override {
		if (Current()) {
			Current()->flushes++;
		}
	}

private:
	picture_t *Current() {
		if (pictures.empty()) {
			unclearedDraws++;
			return nullptr;
		}
		return &pictures.back();
	}
};

// Installs the view for a scope.
class axOptimizerViewScope {
public:
	explicit axOptimizerViewScope(axOptimizerView *view) : saved(optimizerView) { optimizerView = view; }
	~axOptimizerViewScope() { optimizerView = saved; }
	axOptimizerViewScope(const axOptimizerViewScope &) = delete;
	axOptimizerViewScope &operator=(const axOptimizerViewScope &) = delete;

private:
	axOptimizerView *saved;
};

#endif
