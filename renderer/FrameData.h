#ifndef VORN3_RENDERER_FRAMEDATA_H
#define VORN3_RENDERER_FRAMEDATA_H

struct srfTriangles_t;

// A frame's memory set: what the frame's command list may still draw is
// freed only when the set comes round again.
struct frameMemorySet_t {
	// Triangle surfaces freed during the frame, in order; the tail's link is
	// the queue's end mark, never null.
	srfTriangles_t *deferredFreeHead = nullptr;
	srfTriangles_t *deferredFreeTail = nullptr;
};

// The set the current frame builds in; null while no frame memory exists,
// so freed surfaces go at once.
extern frameMemorySet_t *frameData;

#endif
