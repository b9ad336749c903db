#ifndef VORN3_TESTS_SUPPORT_SESSIONSERVICES_H
#define VORN3_TESTS_SUPPORT_SESSIONSERVICES_H

#include <cstring>
#include <string>

#include "framework/FileSystem.h"
#include "renderer/RenderWorld.h"
#include "tests/support/NullSound.h"
#include "tests/support/RecordingRenderSystem.h"

// The render and sound services a session runs a level with, without a
// window or a device.

// A world that holds a level when its "proc" file begins with the header.
class axProcWorld : public axRenderWorld {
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
	void GenerateAllInteractions() override {}
	void RenderScene(const renderView_t *) override {}
	int PointInArea(const axVec3 &) const override { return -1; }
	int NumPortalsInArea(int) override { return 0; }
	exitPortal_t GetPortal(int, int) override { return exitPortal_t{}; }
	void DebugLine(const axVec4 &, const axVec3 &, const axVec3 &, int, bool) override {}
	void DebugArrow(const axVec4 &, const axVec3 &, const axVec3 &, int, int) override {}
	void DebugCircle(const axVec4 &, const axVec3 &, const axVec3 &, float, int, int, bool) override {}
	void DebugBounds(const axVec4 &, const axBounds &, const axVec3 &, int) override {}
	void DebugText(const char *, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {}

	std::string loaded;
};

class axWorldRenderSystem : public axRecordingRenderSystem {
public:
	// Errors drop back to the frame only while a window is up.
	bool IsOpenGLRunning() const override { return true; }
	axRenderWorld *AllocRenderWorld() override { return new axProcWorld; }
	// The level loads it began and ended.
	void BeginLevelLoad() override { levelLoads++; }
	void EndLevelLoad() override { levelLoads--; }
	int levelLoads = 0;
};

class axPausingSoundWorld : public axNullSoundWorld {
public:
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
