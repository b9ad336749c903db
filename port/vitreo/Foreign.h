// Entry points of other platforms that mean nothing here.
#ifndef VORN3_PORT_VITREO_FOREIGN_H
#define VORN3_PORT_VITREO_FOREIGN_H

#include <cstdint>

#include "port/system/Gles2.h"

// Entry points of other platforms that mean nothing here: each does
// nothing and, while egldebug is set, says so. Those with a result give 0.

namespace vitreo {

// Declares the calls in three groups: fixed-function GL arrays, display manager calls and native
// window calls. ANativeWindow is left incomplete, so callers can pass pointers to it but can't
// create one or reach a member. The functions sit in namespace vitreo with C++ linkage, so they
// are distinct from C functions of the same names, and callers must name or import the namespace.
struct ANativeWindow;

// A rectangle of the display manager.
struct dispmanxRect_t {
	// A position followed by a size, not two corners; keep this order for brace initialisation.
	int32_t x, y, width, height;
};

// The GL types come from Gles2.h in namespace aos, while the functions themselves belong to
// vitreo.
void glEnableClientState(aos::glEnum_t array);
void glVertexPointer(aos::glInt_t size, aos::glEnum_t type, aos::glSize_t stride, const void *pointer);
void glDisableClientState(aos::glEnum_t array);
void glNormalPointer(aos::glEnum_t type, aos::glSize_t stride, const void *pointer);

void bcm_host_init();
void bcm_host_deinit();

uint32_t vc_dispmanx_display_open(uint32_t device);
uint32_t vc_dispmanx_display_open_mode(uint32_t device, uint32_t mode);
uint32_t vc_dispmanx_update_start(int32_t priority);
// The destination rectangle comes before the source. Both have the same type, as do several of the
// integers, so the compiler won't notice swapped arguments.
uint32_t vc_dispmanx_element_add(uint32_t update, uint32_t display, int32_t layer, const dispmanxRect_t *destination,
	uint32_t resource, const dispmanxRect_t *source, uint32_t protection, void *alpha, void *clamp,
	uint32_t transform);
int vc_dispmanx_update_submit_sync(uint32_t update);
// Takes its outputs as pointers, yet the result is the only thing a call delivers.
int32_t graphics_get_display_size(uint16_t display, uint32_t *width, uint32_t *height);

void ANativeWindow_acquire(ANativeWindow *window);
void ANativeWindow_release(ANativeWindow *window);
int32_t ANativeWindow_getWidth(ANativeWindow *window);
int32_t ANativeWindow_getHeight(ANativeWindow *window);
int32_t ANativeWindow_getFormat(ANativeWindow *window);
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow *window, int32_t width, int32_t height, int32_t format);
int32_t ANativeWindow_unlockAndPost(ANativeWindow *window);
int32_t ANativeWindow_setBuffersTransform(ANativeWindow *window, int32_t transform);
int32_t ANativeWindow_setBuffersDataSpace(ANativeWindow *window, int32_t dataSpace);
int32_t ANativeWindow_getBuffersDataSpace(ANativeWindow *window);
int32_t ANativeWindow_setFrameRate(ANativeWindow *window, float frameRate, int8_t compatibility);
void ANativeWindow_tryAllocateBuffers(ANativeWindow *window);
// The last two arguments share the type int8_t, so exchanging them compiles without a message.
int32_t ANativeWindow_setFrameRateWithChangeStrategy(ANativeWindow *window, float frameRate, int8_t compatibility,
	int8_t changeFrameRateStrategy);

}

#endif
