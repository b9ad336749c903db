// Other platforms' entry points, each doing nothing here.
#include "port/vitreo/Foreign.h"

#include "port/vitreo/LibPrint.h"
#include "port/vitreo/LibState.h"

namespace vitreo {

namespace {

// Lets code written for other platforms call its usual functions: each one reports its name
// through NotHere and returns, with a zero where a result is due. The parameters are unnamed, so
// handles, sizes and pointers are neither read nor written. The only state consulted is egldebug,
// and no call depends on an earlier one.
void NotHere(const char *name) {
	// With egldebug clear the calls leave no sign at all, so set it to find out which of them a
	// program makes.
	if (egldebug) {
		printAndFlush("W/%s not implemented on Vitreo library !\n", name);
	}
}

}

// The array state is not recorded, so enabling and disabling need not be paired.
void glEnableClientState(aos::glEnum_t) {
	NotHere("glEnableClientState");
}

void glVertexPointer(aos::glInt_t, aos::glEnum_t, aos::glSize_t, const void *) {
	NotHere("glVertexPointer");
}

void glDisableClientState(aos::glEnum_t) {
	NotHere("glDisableClientState");
}

void glNormalPointer(aos::glEnum_t, aos::glSize_t, const void *) {
	NotHere("glNormalPointer");
}

void bcm_host_init() {
	NotHere("bcm_host_init");
}

void bcm_host_deinit() {
	NotHere("bcm_host_deinit");
}

// The handle is 0 for each display number; it refers to nothing and needs no closing.
uint32_t vc_dispmanx_display_open(uint32_t) {
	NotHere("vc_dispmanx_display_open");
	return 0;
}

uint32_t vc_dispmanx_display_open_mode(uint32_t, uint32_t) {
	NotHere("vc_dispmanx_display_open_mode");
	return 0;
}

uint32_t vc_dispmanx_update_start(int32_t) {
	NotHere("vc_dispmanx_update_start");
	return 0;
}

// Neither rectangle is read, so null is accepted for both, as it is for the two untyped pointers.
uint32_t vc_dispmanx_element_add(uint32_t, uint32_t, int32_t, const dispmanxRect_t *, uint32_t, const dispmanxRect_t *,
	uint32_t, void *, void *, uint32_t) {
	NotHere("vc_dispmanx_element_add");
	return 0;
}

int vc_dispmanx_update_submit_sync(uint32_t) {
	NotHere("vc_dispmanx_update_submit_sync");
	return 0;
}

// Width and height stay unwritten although 0 is returned, so a caller has to give its variables
// their values beforehand.
int32_t graphics_get_display_size(uint16_t, uint32_t *, uint32_t *) {
	NotHere("graphics_get_display_size");
	return 0;
}

// No reference is counted, so this neither keeps a window alive nor has to be balanced by
// ANativeWindow_release.
void ANativeWindow_acquire(ANativeWindow *) {
	NotHere("ANativeWindow_acquire");
}

void ANativeWindow_release(ANativeWindow *) {
	NotHere("ANativeWindow_release");
}

// The window is not looked at, so a width of 0 says nothing about its real size. The same goes for
// the height and format queries.
int32_t ANativeWindow_getWidth(ANativeWindow *) {
	NotHere("ANativeWindow_getWidth");
	return 0;
}

int32_t ANativeWindow_getHeight(ANativeWindow *) {
	NotHere("ANativeWindow_getHeight");
	return 0;
}

int32_t ANativeWindow_getFormat(ANativeWindow *) {
	NotHere("ANativeWindow_getFormat");
	return 0;
}

int32_t ANativeWindow_setBuffersGeometry(ANativeWindow *, int32_t, int32_t, int32_t) {
	NotHere("ANativeWindow_setBuffersGeometry");
	return 0;
}

// Nothing is posted to a screen by this call.
int32_t ANativeWindow_unlockAndPost(ANativeWindow *) {
	NotHere("ANativeWindow_unlockAndPost");
	return 0;
}

int32_t ANativeWindow_setBuffersTransform(ANativeWindow *, int32_t) {
	NotHere("ANativeWindow_setBuffersTransform");
	return 0;
}

int32_t ANativeWindow_setBuffersDataSpace(ANativeWindow *, int32_t) {
	NotHere("ANativeWindow_setBuffersDataSpace");
	return 0;
}

int32_t ANativeWindow_getBuffersDataSpace(ANativeWindow *) {
	NotHere("ANativeWindow_getBuffersDataSpace");
	return 0;
}

int32_t ANativeWindow_setFrameRate(ANativeWindow *, float, int8_t) {
	NotHere("ANativeWindow_setFrameRate");
	return 0;
}

void ANativeWindow_tryAllocateBuffers(ANativeWindow *) {
	NotHere("ANativeWindow_tryAllocateBuffers");
}

int32_t ANativeWindow_setFrameRateWithChangeStrategy(ANativeWindow *, float, int8_t, int8_t) {
	NotHere("ANativeWindow_setFrameRateWithChangeStrategy");
	return 0;
}

}
