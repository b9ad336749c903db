#ifndef VORN3_RENDERER_BACKENDCHOICE_H
#define VORN3_RENDERER_BACKENDCHOICE_H

// Set once the renderer has chosen its back end for the GL in use; height
// maps keep their heights in alpha only from then on.
extern bool backEndSelected;

#endif
