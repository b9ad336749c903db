// The entry points of other platforms: a warning while debugging, and zero.
#include "tests/port/PortTest.h"

#include "port/vitreo/Foreign.h"
#include "port/vitreo/LibState.h"

using namespace vitreo;

namespace {

// Calls stub functions of other platforms' interfaces and checks that they do nothing but warn.
// One table pairs each function's name with a closure that calls it, and both tests walk that
// table. The first switches egldebug on and compares the printed text and the result; the second
// leaves the switch alone and expects silence. A new stub therefore needs only a new table row to
// be covered by both.
class ForeignTest : public axPortTest {};

struct entry_t {
	const char *name;
	// Gives calls of different return types one shape. Closures around void functions return a
	// literal 0, so for those rows the zero check holds trivially and only the printed text tests
	// anything.
	std::function<int64_t()> call;
};

std::vector<entry_t> Entries() {
	uint32_t width = 5, height = 6;
	return {
		{"glEnableClientState", [] { glEnableClientState(0x8074); return int64_t(0); }},
		{"glVertexPointer", [] { glVertexPointer(3, 0x1406, 0, nullptr); return int64_t(0); }},
		{"glDisableClientState", [] { glDisableClientState(0x8074); return int64_t(0); }},
		{"glNormalPointer", [] { glNormalPointer(0x1406, 0, nullptr); return int64_t(0); }},
		{"bcm_host_init", [] { bcm_host_init(); return int64_t(0); }},
		{"bcm_host_deinit", [] { bcm_host_deinit(); return int64_t(0); }},
		{"vc_dispmanx_display_open", [] { return int64_t(vc_dispmanx_display_open(0)); }},
		{"vc_dispmanx_display_open_mode", [] { return int64_t(vc_dispmanx_display_open_mode(0, 1)); }},
		{"vc_dispmanx_update_start", [] { return int64_t(vc_dispmanx_update_start(0)); }},
		{"vc_dispmanx_element_add",
			[] {
				const dispmanxRect_t rect = {0, 0, 640, 480};
				return int64_t(vc_dispmanx_element_add(1, 2, 0, &rect, 0, &rect, 0, nullptr, nullptr, 0));
			}},
		{"vc_dispmanx_update_submit_sync", [] { return int64_t(vc_dispmanx_update_submit_sync(1)); }},
		{"graphics_get_display_size",
			[width, height]() mutable {
				// The sizes start at 5 and 6 so that a write through either pointer shows. A
				// changed value adds 100 to the result, which then fails the caller's comparison
				// with zero.
				const int64_t result = graphics_get_display_size(0, &width, &height);
				return result + (width == 5 && height == 6 ? 0 : 100);
			}},
		{"ANativeWindow_acquire", [] { ANativeWindow_acquire(nullptr); return int64_t(0); }},
		{"ANativeWindow_release", [] { ANativeWindow_release(nullptr); return int64_t(0); }},
		{"ANativeWindow_getWidth", [] { return int64_t(ANativeWindow_getWidth(nullptr)); }},
		{"ANativeWindow_getHeight", [] { return int64_t(ANativeWindow_getHeight(nullptr)); }},
		{"ANativeWindow_getFormat", [] { return int64_t(ANativeWindow_getFormat(nullptr)); }},
		{"ANativeWindow_setBuffersGeometry", [] { return int64_t(ANativeWindow_setBuffersGeometry(nullptr, 1, 2, 3)); }},
		{"ANativeWindow_unlockAndPost", [] { return int64_t(ANativeWindow_unlockAndPost(nullptr)); }},
		{"ANativeWindow_setBuffersTransform", [] { return int64_t(ANativeWindow_setBuffersTransform(nullptr, 1)); }},
		{"ANativeWindow_setBuffersDataSpace", [] { return int64_t(ANativeWindow_setBuffersDataSpace(nullptr, 1)); }},
		{"ANativeWindow_getBuffersDataSpace", [] { return int64_t(ANativeWindow_getBuffersDataSpace(nullptr)); }},
		{"ANativeWindow_setFrameRate", [] { return int64_t(ANativeWindow_setFrameRate(nullptr, 60.0f, 0)); }},
		{"ANativeWindow_tryAllocateBuffers", [] { ANativeWindow_tryAllocateBuffers(nullptr); return int64_t(0); }},
		{"ANativeWindow_setFrameRateWithChangeStrategy",
			[] { return int64_t(ANativeWindow_setFrameRateWithChangeStrategy(nullptr, 60.0f, 0, 1)); }},
	};
}

TEST_F(ForeignTest, EachEntryPointWarnsEveryTimeWhileDebuggingAndGivesZero) {
	egldebug = 1;
	for (const entry_t &entry : Entries()) {
		const std::string line = std::string("W/") + entry.name + " not implemented on Vitreo library !\n";
		// Starts at -1 so that a closure that never ran cannot pass for one that returned zero.
		int64_t result = -1;
		EXPECT_EQ(Captured([&] {
			result = entry.call();
			// The second call proves the warning is not limited to the first use: the expected
			// output is the same line twice.
			entry.call();
		}).out,
			line + line);
		EXPECT_EQ(result, 0) << entry.name;
	}
}

TEST_F(ForeignTest, WithoutTheDebugSwitchNothingIsPrinted) {
	for (const entry_t &entry : Entries()) {
		EXPECT_EQ(Captured([&] { entry.call(); }).out, "") << entry.name;
	}
}

}
