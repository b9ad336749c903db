// Whether and to what colour a set-buffer command clears.
#ifndef VORN3_RENDERER_BACKEND_PASSES_CLEARCOLOR_H
#define VORN3_RENDERER_BACKEND_PASSES_CLEARCOLOR_H

// Whether a set-buffer command clears the colour buffer, and with what
// colour; the defaults leave it alone, since every view clears its own.
bool RB_SetBufferClearColor(float rgba[4]);

#endif
