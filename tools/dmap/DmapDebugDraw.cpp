// The compiler's debug drawing, which draws nothing without a window.
#include "renderer/backend/BackEnd.h"
#include "tools/dmap/Dmap.h"

// The optimiser's view is cleared over its drawing area when the program
// has a window to show it in.
void DebugDrawClear() {
	if (optimizerView != nullptr) {
		optimizerView->Clear(dmapState.drawBounds);
	}
}

// The brushes have no view of their own; their stages call these so that
// one can be attached without touching them.
void DebugDrawBegin() {}
void DebugDrawSideWinding(const axWinding *, int) {}
void DebugDrawEnd() {}
