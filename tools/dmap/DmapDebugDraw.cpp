// The compiler's debug drawing, which draws nothing without a window.
#include "tools/dmap/Dmap.h"

// The compiler has no drawing window; the stages call these so that one
// can be attached without touching them.
void DebugDrawClear() {}
void DebugDrawBegin() {}
void DebugDrawSideWinding(const axWinding *, int) {}
void DebugDrawEnd() {}
