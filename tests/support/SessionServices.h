// The render and sound services a session runs a level with, without a window or a device.
#ifndef VORN3_TESTS_SUPPORT_SESSIONSERVICES_H
#define VORN3_TESTS_SUPPORT_SESSIONSERVICES_H

#include <cstring>
#include <string>
#include <vector>

#include "framework/DemoFile.h"
#include "framework/filesystem/FileSystem.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/NullSound.h"
#include "tests/support/RecordingRenderSystem.h"

// The render and sound services a session runs a level with, without a
// window or a device.

// A world that holds a level when its "proc" file begins with the header.
class axProcWorld : public axNullRenderWorld {
public:
	bool InitFromMap(const char *mapName) override {
		loaded.clear();
		void *buffer = nullptr;
		const std::string proc = std::string(mapName) + ".proc";
		if (fileSystem->ReadFile(proc.c_str(), &buffer) <= 0) {
			return false;
		}
		const bool ok = std::strncmp(static_cast<const char *>(buffer), "mapProcFile003", 14) == 0;
		fileSystem->FreeFile(buffer);
		if (ok) {
			loaded = mapName;
		}
		return ok;
	}
	// A stand-in for the world's records in a demo: one int, a view at that
	// time when it is not 0, a record of no view when it is.
	bool ProcessDemoCommand(axDemoFile *demo, renderView_t *view, int *) override {
		int time = 0;
		demo->ReadInt(time);
		if (time) {
			view->time = time;
		}
		return time != 0;
	}

	std::string loaded;
};

class axWorldRenderSystem : public axRecordingRenderSystem {
public:
	// Errors drop back to the frame only while a window is up.
	bool IsOpenGLRunning() const override { return window; }
	bool window = true;
	axRenderWorld *AllocRenderWorld() override { return new axProcWorld; }
	// The level loads it began and ended.
	void BeginLevelLoad() override {
		levelLoads++;
		order.push_back("level load");
	}
	void EndLevelLoad() override { levelLoads--; }
	int levelLoads = 0;
	// Captures, drawn frames and level loads, in the order they came.
	void CaptureRenderToImage(const char *imageName) override { order.push_back(std::string("capture ") + imageName); }
	// A picture through the file system, as the renderer writes one.
	void CaptureRenderToFile(const char *fileName, bool) override { fileSystem->WriteFile(fileName, "picture", 7); }
	void EndFrame(int *, int *) override { order.push_back("frame"); }
	std::vector<std::string> order;
};

class axPausingSoundWorld : public axNullSoundWorld {
public:
	// "<channel> <shader>" of each sound played straight to the listener.
	void PlayShaderDirectly(const char *shaderName, int channel) override {
		played.push_back(std::to_string(channel) + " " + shaderName);
	}
	std::vector<std::string> played;
	void Pause() override { paused = true; }
	void UnPause() override { paused = false; }
	bool IsPaused() override { return paused; }
	bool paused = false;
};

class axMutingSoundSystem : public axNullSoundSystem {
public:
	axSoundWorld *AllocSoundWorld(axRenderWorld *) override { return new axPausingSoundWorld; }
	void SetPlayingSoundWorld(axSoundWorld *world) override { playing = world; }
	axSoundWorld *GetPlayingSoundWorld() override { return playing; }
	void SetMute(bool on) override { muted = on; }
	axSoundWorld *playing = nullptr;
	bool muted = false;
};

#endif
