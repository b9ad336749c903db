// Video capture: what the session shows as numbered TGA pictures and its
// sound as WAV files, with the parameter file the "roq" encoder turns into
// a video; and the copy of a render demo under another compression scheme.
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/Console.h"
#include "framework/DemoFile.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "lib/text/CmdArgs.h"
#include "platform/Files.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// A capture picture: "demos/<name>/<name>_<number>.tga".
axStr CapturePicture(const axStr &aviName, int number) {
	axStr name;
	// Five padded digits match the range written to the parameter file: number 7 of "intro" gives
	// demos/intro/intro_00007.tga.
	axStr::Format(name, "demos/%s/%s_%05i.tga", aviName.Text(), aviName.Text(), number);
	return name;
}

void TakeCapture(const axStr &fileName) {
	// The null view makes the screenshot redraw the session's own screen instead of a view in the
	// main world.
	renderSystem->TakeScreenshot(com_aviDemoWidth.GetInteger(), com_aviDemoHeight.GetInteger(), fileName.Text(),
		com_aviDemoSamples.GetInteger(), nullptr);
}

// The demo file's two settings, put back however the copy ends.
struct demoSettings_t {
	demoSettings_t()
		: compress(cvarSystem->GetCVarInteger("com_compressDemos")),
		  preload(cvarSystem->GetCVarBool("com_preloadDemos")) {}
	~demoSettings_t() {
		cvarSystem->SetCVarInteger("com_compressDemos", compress);
		cvarSystem->SetCVarBool("com_preloadDemos", preload);
	}
	// A copy's destructor would write the settings back a second time, so copying is ruled out.
	demoSettings_t(const demoSettings_t &) = delete;
	demoSettings_t &operator=(const demoSettings_t &) = delete;

	const int compress;
	const bool preload;
};

constexpr int COMPRESS_BLOCK_BYTES = 65535;

// A capture reads the window's pictures: without a window (no renderer, or
// a text console server) every frame would try and fail again, for good.
bool WindowToCapture(const char *command) {
	if (renderSystem->IsOpenGLRunning()) {
		return true;
	}
	common->Printf("%s: there is no renderer to capture from\n", command);
	return false;
}

} // namespace

// Keeps picture numbers in step with a fractional clock. With com_aviDemoTics at 4, the second
// call starts at number 1 and the clock reaches 3.84: count is 2, so pictures 1 and 2 are written
// in the loop and 3 after it. The next call begins at 3 again and overwrites that picture.
void axSessionLocal::CaptureAVIFrames() {
	axStr name = CapturePicture(aviName, aviFrameNumber);
	aviFrameClock += static_cast<float>(com_aviDemoTics.GetInteger()) * 0.48f;
	// Frames the clock passed over get the picture of this one.
	if (aviFrameNumber + 1 != static_cast<int>(aviFrameClock)) {
		const int count = static_cast<int>(aviFrameClock - static_cast<float>(aviFrameNumber));
		for (int i = 0; i < count; i++) {
			TakeCapture(name);
			aviFrameNumber++;
			// The name must follow the number, since the picture taken after the loop uses it too.
			name = CapturePicture(aviName, aviFrameNumber);
		}
	}
	// Drops the fraction from the number only; the clock keeps it, so rounding does not build up
	// over a long capture.
	aviFrameNumber = static_cast<int>(aviFrameClock);
	console->ClearNotifyLines();
	TakeCapture(name);
}

// Restarts number and clock together, as CaptureAVIFrames compares them. aviName names both the
// folder and the files in it, and EndAVICapture relies on it staying unchanged.
void axSessionLocal::BeginAVICapture(const char *name) {
	axStr base = name;
	base.ExtractFileBase(aviName);
	aviFrameNumber = 0;
	aviCapturing = true;
	aviFrameClock = 0.0f;
	axStr folder;
	axStr::Format(folder, "demos/%s/", aviName.Text());
	soundWorld->AVIOpen(folder.Text(), aviName.Text());
}

void axSessionLocal::EndAVICapture() {
	soundWorld->AVIClose();
	axStr paramName;
	axStr::Format(paramName, "demos/%s/%s.roqParam", aviName.Text(), aviName.Text());
	// When the file cannot be opened only the parameters are lost; the capture still ends, because
	// aviCapturing is cleared outside this block.
	if (axFile *f = fileSystem->OpenFileWrite(paramName.Text(), "fs_savepath")) {
		// Numbering starts at 0, so the last number is one below the whole frames: a clock of 3.84
		// gives 2.
		const int last = static_cast<int>(aviFrameClock - 1.0f);
		f->Printf("INPUT_DIR demos/%s\n", aviName.Text());
		f->Printf("FILENAME demos/%s/%s.RoQ\n", aviName.Text(), aviName.Text());
		f->Printf("\nINPUT\n");
		f->Printf("%s_*.tga [00000-%05i]\n", aviName.Text(), last);
		f->Printf("END_INPUT\n");
		fileSystem->CloseFile(f);
	}
	common->Printf("captured %i frames for %s.\n", static_cast<int>(aviFrameClock), aviName.Text());
	aviCapturing = false;
}

void axSessionLocal::AVIGame(const char *name) {
	// The same command starts and stops. This test precedes the window check, so a running capture
	// can be closed even after the window is gone.
	if (aviCapturing) {
		EndAVICapture();
		return;
	}
	if (!WindowToCapture("aviGame")) {
		return;
	}
	if (!mapRunning) {
		common->Printf("No map spawned.\n");
	}
	axStr captureName = name;
	if (captureName.Length() == 0) {
		captureName = FindUnusedFileName("demos/game%03i.game");
		// A stub, so that the next capture without a name takes the next number.
		fileSystem->WriteFile(captureName.Text(), captureName.Text(), 1, "fs_savepath");
	}
	BeginAVICapture(captureName.Text());
}

void axSessionLocal::AVIRenderDemo(const char *demoName) {
	StartPlayingRenderDemo(demoName);
	// Null when playback did not start; then no capture is begun.
	if (playbackDemo) {
		BeginAVICapture(demoName);
		UpdateScreen();
	}
}

// Copies the demo block by block, reading through one axDemoFile and writing through another.
// "intro" is read from demos/intro.demo and written to demos/intro_compressed.demo.
void axSessionLocal::CompressDemo(const char *fileName, const char *scheme) {
	axStr source = "demos/";
	source += fileName;
	source.DefaultFileExtension(".demo");
	axStr target = source;
	target.StripFileExtension();
	target += "_compressed.demo";

	// Declared before both demo files, so it is destroyed after them, and every return below
	// restores the settings.
	const demoSettings_t saved;
	cvarSystem->SetCVarBool("com_preloadDemos", false);
	// Set before the output is opened; atoi turns text that is not a number into 0.
	cvarSystem->SetCVarInteger("com_compressDemos", atoi(scheme));

	axDemoFile in;
	if (!in.OpenForReading(source.Text())) {
		common->Printf("Could not open %s for reading\n", source.Text());
		return;
	}
	// Writing over the source would destroy it while it is read.
	const axStr sourcePath = in.GetFullPath();
	const axStr targetPath = fileSystem->RelativePathToOSPath(target.Text(), "fs_savepath");
	// Comparing text finds only identical spellings; Sys_SameFile is asked about paths that
	// differ. Both tests must come before OpenForWriting.
	if (sourcePath == targetPath || Sys_SameFile(sourcePath.Text(), targetPath.Text())) {
		common->Printf("compressDemo: %s is %s itself; nothing written\n", target.Text(), source.Text());
		return;
	}
	axDemoFile out;
	if (!out.OpenForWriting(target.Text())) {
		common->Printf("Could not open %s for writing\n", target.Text());
		return;
	}
	common->SetRefreshOnPrint(true);
	common->Printf("Compressing %s to %s...\n", source.Text(), target.Text());
	// Static keeps 64 KB off the stack; the buffer is shared by all calls, so two copies must not
	// run at once.
	static char block[COMPRESS_BLOCK_BYTES];
	for (;;) {
		const int read = in.Read(block, COMPRESS_BLOCK_BYTES);
		// Ends on end of data and on a failed read alike. With full reads, 150000 bytes arrive as
		// 65535, 65535 and 18930, printing three dots.
		if (read <= 0) {
			break;
		}
		out.Write(block, read);
		common->Printf(".");
	}
	in.Close();
	out.Close();
	common->Printf("Done\n");
	common->SetRefreshOnPrint(false);
}

void Session_AVIGame_f(const axCmdArgs &args) {
	sessLocal.AVIGame(args.Argv(1));
}

void Session_AVIDemo_f(const axCmdArgs &args) {
	// Checked before playback starts, so a refused command leaves the session as it was.
	if (!WindowToCapture("aviDemo")) {
		return;
	}
	sessLocal.AVIRenderDemo(DemoPath(args.Argv(1)).Text());
}

void Session_AVICmdDemo_f(const axCmdArgs &args) {
	if (!WindowToCapture("aviCmdDemo")) {
		return;
	}
	sessLocal.StartPlayingCmdDemo(args.Argv(1));
	sessLocal.BeginAVICapture(args.Argv(1));
}

void Session_CompressDemo_f(const axCmdArgs &args) {
	// Argc counts the command itself, so 2 means a file without a scheme.
	if (args.Argc() == 2) {
		sessLocal.CompressDemo(args.Argv(1), "2");
	} else if (args.Argc() == 3) {
		sessLocal.CompressDemo(args.Argv(1), args.Argv(2));
	} else {
		common->Printf("use: CompressDemo <file> [scheme]\nscheme is the same as com_compressDemo, defaults to 2");
	}
}
