// The "testImage" and "testVideo" commands.
#include "renderer/backend/debug/TestMedia.h"

#include <cstdlib>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageManager.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "framework/services/SoundSystem.h"

namespace {

// Sets or clears the test image and video that the render system holds. Both commands begin by
// calling this, so an old video is deleted before its pointer is replaced, and a command without a
// usable argument simply switches the display off. A video sets the image reference as well as its
// own.
void ClearTestMedia() {
	delete renderSystemLocal.testVideoRef;
	renderSystemLocal.testVideoRef = nullptr;
	renderSystemLocal.testImageRef = nullptr;
}

axImage *TestImageFromFile(const char *name) {
	return imageManager->ImageFromFile(name, TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT);
}

}

void R_TestImage_f(const axCmdArgs &args) {
	ClearTestMedia();
	if (args.Argc() != 2) {
		return;
	}
	const char *name = args.Argv(1);
	if (axStr::IsNumeric(name)) {
		const int index = std::atoi(name);
		// A number outside the list leaves the reference null from the clearing above.
		if (index >= 0 && index < imageManager->images.Num()) {
			renderSystemLocal.testImageRef = imageManager->images[index];
		}
	} else {
		renderSystemLocal.testImageRef = TestImageFromFile(name);
	}
}

void R_TestVideo_f(const axCmdArgs &args) {
	ClearTestMedia();
	if (args.Argc() < 2) {
		return;
	}
	renderSystemLocal.testImageRef = TestImageFromFile("_scratch");
	axCinematic *video = axCinematic::Create();
	renderSystemLocal.testVideoRef = video;
	video->InitFromFile(args.Argv(1), true);
	// Asking for the first frame shows whether the file can be played; if not, the new video and
	// the image reference are dropped together.
	const cinFrame_t frame = video->ImageForTime(0);
	if (!frame.pixels) {
		ClearTestMedia();
		return;
	}
	common->Printf("%i x %i images\n", frame.width, frame.height);
	common->Printf("%5.1f seconds of video\n", video->AnimationLength() * 0.001f);
	// The view time is in milliseconds, the start time in seconds.
	renderSystemLocal.testVideoStartTime = renderSystemLocal.primaryViewParameters.time * 0.001f;
	axStr sound = args.Argc() > 2 ? args.Argv(2) : args.Argv(1);
	// The extension is replaced even on a sound named explicitly: "intro.roq" plays "intro.wav".
	sound.SetFileExtension(".wav");
	if (axSoundWorld *menuSounds = session->MenuSoundWorld()) {
		menuSounds->PlayShaderDirectly(sound.Text(), -1);
	}
}
