// The back ends the renderer chooses between, and the one chosen.
#ifndef VORN3_RENDERER_BACKENDCHOICE_H
#define VORN3_RENDERER_BACKENDCHOICE_H

// The back ends the renderer chooses between for the GL in use.
enum backEndChoice_t {
	BE_ARB = 0,
	BE_ARB2 = 1,
	BE_GLSL = 2,
	// None chosen yet.
	BE_NONE = 3,
};

// Set once the renderer has chosen its back end (any of the three) and set
// from then on; height maps keep their heights in alpha only from then on.
extern bool backEndSelected;
// Set while the fixed-function (ARB) back end is the one in use.
extern bool backEndIsARB;
// A backEndChoice_t.
extern int backEndChoice;

#endif
