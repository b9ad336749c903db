// What the session frame and map unloading need of render demos. Recording
// and playback themselves come with the demo commands; until then no demo
// is ever open and these only let go of one.
#include "framework/FileSystem.h"
#include "framework/SessionLocal.h"

void axSessionLocal::StopPlayingRenderDemo() {
	playbackDemo = nullptr;
	timeDemoMode = 0;
}

void axSessionLocal::StopRecordingRenderDemo() {
	recordDemo = nullptr;
}

void axSessionLocal::AdvanceRenderDemo(bool) {
	StopPlayingRenderDemo();
}
