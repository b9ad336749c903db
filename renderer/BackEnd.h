#ifndef VORN3_RENDERER_BACKEND_H
#define VORN3_RENDERER_BACKEND_H

// The back end: runs a frame's commands on the thread that holds the GL
// context. A frame draws nothing yet and ends in its buffer swap.

struct backEndState_t {
	// Frames the back end has run, on whichever thread.
	int frameCount;
	// The view being drawn, if any, and its time in seconds; a cinematic
	// reset while it is drawn starts playing at that time.
	bool hasCurrentView;
	float currentViewTime;
};

extern backEndState_t backEnd;

void RB_ExecuteBackEndCommands();

#endif
