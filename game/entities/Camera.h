// The cinematic cameras: axCamera, the fixed axCameraView, and axCameraAnim
// that plays a recorded path from a camera file.
#ifndef VORN3_GAME_ENTITIES_CAMERA_H
#define VORN3_GAME_ENTITIES_CAMERA_H

#include "game/entities/entity/Entity.h"
#include "lib/math/Quat.h"

// An entity whose view a cinematic shows while the game's camera is set to it.
class axCamera : public axEntity {
	CLASS_PROTOTYPE(axCamera);

public:
	renderView_t *GetRenderView() override;
	// Fills the view's fields of view, origin and axis.
	virtual void GetViewParms(renderView_t *view) = 0;
	virtual void Stop() {}
};

// A fixed camera, optionally riding on one entity and looking at another.
class axCameraView : public axCamera {
	CLASS_PROTOTYPE(axCameraView);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void GetViewParms(renderView_t *view) override;
	void Stop() override;

private:
	void Event_Activate(axEntity *activator);
	void Event_SetAttachments();

	float fov = 90.0f;
	axEntity *attachedTo = nullptr;
	axEntity *attachedView = nullptr;
};

// One recorded frame of a camera path.
struct cameraFrame_t {
	axCQuat q;
	axVec3 t;
	float fov;
};

// A camera that plays a recorded path from a camera file, with hard cuts,
// passes, a waiting script thread and targets fired at its end.
class axCameraAnim : public axCamera {
	CLASS_PROTOTYPE(axCameraAnim);

public:
	~axCameraAnim() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void GetViewParms(renderView_t *view) override;
	void Stop() override;
	void Start();

	int NumFrames() const { return frames.Num(); }
	int NumCuts() const { return cuts.Num(); }

private:
	void LoadCameraFile();
	// The frame number and the blend toward the next frame of the time
	// since the start.
	void FrameOfTime(int64_t elapsed, int64_t &frame, float &lerp) const;
	// Ends a pass: true when another follows from a moved start, otherwise
	// the camera stops.
	bool EndPass();

	void Event_Start();
	void Event_Stop();
	void Event_SetCallback();
	void Event_Activate(axEntity *activator);

	int waitingThread = 0;
	axVec3 originOffset = axVec3(0.0f, 0.0f, 0.0f);
	int frameRate = 0;
	int startTime = 0;
	int cycle = 1;
	axList<int> cuts;
	axList<cameraFrame_t> frames;
	axEntityPtr<axEntity> activator;
};

#endif
