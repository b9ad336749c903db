// The cinematic cameras: the view a cinematic shows, from a fixed camera or
// from a recorded camera path.
#include "game/entities/Camera.h"

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/entities/player/Player.h"
#include "game/script/Script_Thread.h"
#include "lib/text/Lexer.h"

// Supplies the view a cinematic shows while gameLocal's camera is set to one of these entities.
// GetRenderView takes the base entity's view and lets the virtual GetViewParms overwrite its
// origin, axis and fields of view. The fixed camera reads them from itself or its attachments; the
// animated one picks and blends frames loaded at spawn and restore, by the time since startTime.
// Taking the view also drives playback: a pass found finished is restarted or the camera stopped,
// and stopping fires targets that may start another camera.
const axEventDef EV_Camera_SetAttachments("<getattachments>", nullptr);
const axEventDef EV_Camera_Start("start", nullptr);
const axEventDef EV_Camera_Stop("stop", nullptr);

ABSTRACT_DECLARATION(axEntity, axCamera)
END_CLASS

renderView_t *axCamera::GetRenderView() {
	renderView_t *rv = axEntity::GetRenderView();
	GetViewParms(rv);
	return rv;
}

CLASS_DECLARATION(axCamera, axCameraView)
	EVENT(EV_Activate, axCameraView::Event_Activate)
	EVENT(EV_Camera_SetAttachments, axCameraView::Event_SetAttachments)
END_CLASS

namespace {

// The start and stop reports of a camera while g_debugCinematic is set.
void DebugCinematic(const axEntity *camera, const char *what) {
	if (g_debugCinematic.GetBool()) {
		gameLocal.Printf("%d: '%s' %s\n", gameLocal.framenum, camera->GetName(), what);
	}
}

}

void axCameraView::Spawn() {
	if (!spawnArgs.GetString("cameraTarget")[0]) {
		spawnArgs.Set("cameraTarget", spawnArgs.GetString("name"));
	}
	fov = spawnArgs.GetFloat("fov", "90");
	// Posted instead of called, so the lookup by name runs after this spawn has returned, when
	// entities spawned later can be found too.
	PostEventMS(&EV_Camera_SetAttachments, 0);
	UpdateChangeableSpawnArgs(nullptr);
}

void axCameraView::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(fov);
	savefile->WriteObject(attachedTo);
	savefile->WriteObject(attachedView);
}

// Reads in the order Save writes. An object that is missing or is no entity leaves its pointer
// null, which GetViewParms takes as not attached.
void axCameraView::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(fov);
	axClass *obj;
	savefile->ReadObject(obj);
	attachedTo = obj && obj->IsType(axEntity::Type) ? static_cast<axEntity *>(obj) : nullptr;
	savefile->ReadObject(obj);
	attachedView = obj && obj->IsType(axEntity::Type) ? static_cast<axEntity *>(obj) : nullptr;
}

void axCameraView::Event_SetAttachments() {
	const char *to = spawnArgs.GetString("attachedTo");
	if (to[0]) {
		attachedTo = gameLocal.FindEntity(to);
	}
	const char *view = spawnArgs.GetString("attachedView");
	if (view[0]) {
		attachedView = gameLocal.FindEntity(view);
	}
}

// Acts only with the "trigger" key set, and toggles: activating the camera already shown ends its
// view. This way out does not fire the targets, while Stop does.
void axCameraView::Event_Activate(axEntity *) {
	if (!spawnArgs.GetBool("trigger")) {
		return;
	}
	if (gameLocal.GetCamera() == this) {
		DebugCinematic(this, "stop");
		gameLocal.SetCamera(nullptr);
	} else {
		DebugCinematic(this, "start");
		gameLocal.SetCamera(this);
	}
}

void axCameraView::Stop() {
	DebugCinematic(this, "stop");
	gameLocal.SetCamera(nullptr);
	ActivateTargets(gameLocal.GetLocalPlayer());
}

void axCameraView::GetViewParms(renderView_t *view) {
	if (!view) {
		return;
	}
	// The entity ridden on gives the position, and also the axis when there is nothing to look at.
	axEntity *ent = attachedTo ? attachedTo : this;
	view->viewOrigin = ent->GetPhysics()->GetOrigin();
	if (attachedView) {
		// Needs the origin stored just above: the view looks from there towards attachedView.
		axVec3 dir = attachedView->GetPhysics()->GetOrigin() - view->viewOrigin;
		dir.Normalize();
		view->viewAxis = dir.ToMat3();
	} else {
		view->viewAxis = ent->GetPhysics()->GetAxis();
	}
	gameLocal.CalcFov(fov, view->fovX, view->fovY);
}

CLASS_DECLARATION(axCamera, axCameraAnim)
	EVENT(EV_Thread_SetCallback, axCameraAnim::Event_SetCallback)
	EVENT(EV_Camera_Stop, axCameraAnim::Event_Stop)
	EVENT(EV_Camera_Start, axCameraAnim::Event_Start)
	EVENT(EV_Activate, axCameraAnim::Event_Activate)
END_CLASS

axCameraAnim::~axCameraAnim() {
	// Keeps gameLocal from holding a pointer to a destroyed camera.
	if (gameLocal.GetCamera() == this) {
		gameLocal.SetCamera(nullptr);
	}
}

void axCameraAnim::Spawn() {
	if (spawnArgs.FindKey("old_origin")) {
		// Moves a path recorded around old_origin to where the entity stands now: old_origin "0 0
		// 64" with the entity at "100 0 64" gives (100, 0, 0), which playback adds to the frame
		// positions.
		originOffset = GetPhysics()->GetOrigin() - spawnArgs.GetVector("old_origin", "0 0 0");
	} else {
		originOffset.Zero();
	}
	// A camera is never removed for the cinematic it plays.
	cinematic = true;
	LoadCameraFile();
}

void axCameraAnim::Save(axSaveGame *savefile) const {
	savefile->WriteInt(waitingThread);
	savefile->WriteVec3(originOffset);
	savefile->WriteInt(frameRate);
	savefile->WriteInt(startTime);
	savefile->WriteInt(cycle);
	activator.Save(savefile);
}

void axCameraAnim::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(waitingThread);
	savefile->ReadVec3(originOffset);
	// Has to be read to stay in step with Save, although LoadCameraFile then sets it again from
	// the file.
	savefile->ReadInt(frameRate);
	savefile->ReadInt(startTime);
	savefile->ReadInt(cycle);
	activator.Restore(savefile);
	// Cuts and frames come from the file again.
	LoadCameraFile();
}

void axCameraAnim::LoadCameraFile() {
	// The file is found in two steps: "anim" holds a name, say "intro", and the key "anim intro"
	// holds the path, whose extension becomes md5camera. The code after each check relies on Error
	// not returning.
	const axKeyValue *anim = spawnArgs.FindKey("anim");
	if (!anim) {
		gameLocal.Error("Missing 'anim' key on '%s'", GetName());
	}
	const axStr animName = anim->GetValue();
	axStr filename = spawnArgs.GetString(axStr::FormatRotating("anim %s", animName.Text()));
	if (!filename.Length()) {
		gameLocal.Error("Missing 'anim %s' key on '%s'", animName.Text(), GetName());
	}
	filename.SetFileExtension("md5camera");

	axLexer parser(LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
	if (!parser.LoadFile(filename.Text())) {
		gameLocal.Error("Unable to load '%s' on '%s'", filename.Text(), GetName());
	}

	cuts.Clear();
	cuts.SetGranularity(1);
	frames.Clear();
	frames.SetGranularity(1);

	axToken token;
	parser.ExpectTokenString("MD5Version");
	const int version = parser.ParseInt();
	if (version != 10) {
		parser.Error("Invalid version %d.  Should be version %d\n", version, 10);
	}
	parser.ExpectTokenString("commandline");
	parser.ReadToken(&token);

	parser.ExpectTokenString("numFrames");
	const int numFrames = parser.ParseInt();
	if (numFrames <= 0) {
		parser.Error("Invalid number of frames: %d", numFrames);
	}
	parser.ExpectTokenString("frameRate");
	frameRate = parser.ParseInt();
	if (frameRate <= 0) {
		parser.Error("Invalid framerate: %d", frameRate);
	}
	parser.ExpectTokenString("numCuts");
	const int numCuts = parser.ParseInt();
	if (numCuts < 0 || numCuts > numFrames) {
		parser.Error("Invalid number of camera cuts: %d", numCuts);
	}

	// The cut walk of playback needs them strictly increasing.
	parser.ExpectTokenString("cuts");
	parser.ExpectTokenString("{");
	cuts.SetNum(numCuts);
	for (int i = 0; i < numCuts; i++) {
		cuts[i] = parser.ParseInt();
		// Rising numbers from 1 to numFrames - 1 mean there are fewer cuts than frames, so
		// frames.Num() - cuts.Num(), the count of frames a pass plays, is at least 1.
		if (cuts[i] < 1 || cuts[i] >= numFrames || (i > 0 && cuts[i] <= cuts[i - 1])) {
			parser.Error("Invalid camera cut");
		}
	}
	parser.ExpectTokenString("}");

	// Six numbers a frame, each at least a character and a blank: a count
	// the file cannot hold is refused before its frames are made.
	if (static_cast<int64_t>(numFrames) * 12 > parser.TextEnd() - parser.ReadPosition()) {
		parser.Error("Invalid number of frames: %d", numFrames);
	}
	parser.ExpectTokenString("camera");
	parser.ExpectTokenString("{");
	frames.SetNum(numFrames);
	for (int i = 0; i < numFrames; i++) {
		cameraFrame_t &frame = frames[i];
		// The order is fixed by the file: position, three components of the rotation quaternion,
		// field of view. Playback gets the full rotation through ToQuat or ToMat3.
		parser.Parse1DMatrix(3, frame.t.ToFloatPtr());
		parser.Parse1DMatrix(3, frame.q.ToFloatPtr());
		frame.fov = parser.ParseFloat();
	}
	parser.ExpectTokenString("}");
}

void axCameraAnim::Start() {
	// A missing or zero key plays one pass and a positive one that many. A negative one repeats
	// until the camera is stopped, because EndPass counts down only positive values.
	cycle = spawnArgs.GetInt("cycle");
	if (!cycle) {
		cycle = 1;
	}
	DebugCinematic(this, "start");
	startTime = gameLocal.time;
	gameLocal.SetCamera(this);
	BecomeActive(THINK_RUN);
	// A view the player already took at this time is taken again, so that
	// the frame being drawn shows the camera.
	axPlayer *player = gameLocal.GetLocalPlayer();
	const renderView_t *view = player ? player->GetRenderView() : nullptr;
	if (view && view->time == gameLocal.time) {
		player->ComputeRenderView();
	}
}

void axCameraAnim::Stop() {
	// A camera that is not the one shown must not clear another camera's view or fire its own
	// targets.
	if (gameLocal.GetCamera() != this) {
		return;
	}
	DebugCinematic(this, "stop");
	BecomeInactive(THINK_RUN);
	// The view is given up before the targets fire, so a target can start another camera without
	// having it cleared again here.
	gameLocal.SetCamera(nullptr);
	if (waitingThread) {
		axThread::ObjectMoveDone(waitingThread, this);
		waitingThread = 0;
	}
	ActivateTargets(activator.GetEntity());
}

void axCameraAnim::FrameOfTime(int64_t elapsed, int64_t &frame, float &lerp) const {
	if (frameRate == USERCMD_HZ) {
		// At the game's own tic rate each tic shows one recorded frame, with no blending.
		frame = elapsed / USERCMD_MSEC;
		lerp = 0.0f;
		return;
	}
	// In 64 bits: at 1000 frames a second, 36 minutes overflow 32.
	const int64_t scaled = static_cast<int64_t>(frameRate) * elapsed;
	// At 24 frames a second, 100 ms give 2400 scaled units: frame 2 and a blend of 0.4 towards
	// frame 3.
	frame = scaled / 1000;
	lerp = static_cast<float>(scaled - frame * 1000) * 0.001f;
}

bool axCameraAnim::EndPass() {
	if (cycle > 0) {
		cycle--;
	}
	// A pass of no time cannot move the start on: it ends as the last one.
	const int64_t pass = static_cast<int64_t>(frames.Num() - cuts.Num()) * 1000 / frameRate;
	if (cycle != 0 && pass > 0) {
		// Moved by the pass length, not set to the current time, so time already run past the end
		// counts in the next pass.
		startTime += static_cast<int>(pass);
		return true;
	}
	Stop();
	return false;
}

void axCameraAnim::Think() {
	// Passes normally end in GetViewParms; this ends them while a cinematic is being skipped. A
	// path of a single frame has no end in time and stays until it is stopped.
	if (!(thinkFlags & THINK_RUN) || !gameLocal.skipCinematic || frames.Num() < 2) {
		return;
	}
	int64_t frame;
	float lerp;
	FrameOfTime(static_cast<int64_t>(gameLocal.time) - startTime, frame, lerp);
	// The last played frame, counted without cuts: 100 frames with 3 cuts end at 96.
	if (frame >= frames.Num() - cuts.Num() - 1) {
		EndPass();
	}
}

void axCameraAnim::GetViewParms(renderView_t *view) {
	if (!view || !frames.Num()) {
		return;
	}
	// The camera a stopped one hands the view to fills it, but hands it on no
	// further: two cameras starting each other never recurse without end.
	static bool handingOver = false;

	int64_t frame = 0;
	int64_t realFrame = 0;
	float lerp = 0.0f;
	const int numFrames = frames.Num();
	const int numCuts = cuts.Num();
	// Goes round again after each pass that ended with another to follow, since EndPass has moved
	// startTime; otherwise one turn settles the frame.
	for (;;) {
		const int64_t elapsed = static_cast<int64_t>(gameLocal.time) - startTime;
		FrameOfTime(elapsed, frame, lerp);
		realFrame = frame;
		int cutsPassed = 0;
		// Turns the played frame into an index into frames by stepping over the cuts before it.
		// With a cut at 10, played frame 9 stays 9 and blends towards 10, while played frame 10
		// becomes 11. Frame 10 thus closes the old shot and nothing is blended across the cut.
		while (cutsPassed < numCuts && cuts[cutsPassed] <= realFrame) {
			cutsPassed++;
			realFrame++;
		}
		if (g_debugCinematic.GetBool()) {
			// Repeats the walk for one tic earlier, so that a cut is reported when the count
			// changes.
			const int64_t prevFrame = ((elapsed - USERCMD_MSEC) * frameRate) / 1000;
			int prevCuts = 0;
			while (prevCuts < numCuts && cuts[prevCuts] <= prevFrame + prevCuts) {
				prevCuts++;
			}
			if (prevCuts != cutsPassed) {
				gameLocal.Printf("%d: '%s' cut %d\n", gameLocal.framenum, GetName(), cutsPassed);
			}
		}
		if (realFrame < 0 || numFrames < 2 || realFrame < numFrames - 1) {
			break;
		}
		if (EndPass()) {
			continue;
		}
		// EndPass has stopped this camera, and a target it fired may have set a new one. That
		// camera fills the view now, so no frame of the old path is shown in between.
		axCamera *next = gameLocal.GetCamera();
		if (!handingOver && next && next != this) {
			handingOver = true;
			next->GetViewParms(view);
			handingOver = false;
			return;
		}
		// With no camera to hand over to, the path's last frame is held for this view.
		realFrame = numFrames - 1;
		lerp = 0.0f;
		break;
	}

	float fov;
	// A frame below 0 can follow a finished pass, because the pass ends on its last frame while
	// the start moves on by all its frames. The first recorded frame is shown then.
	if (realFrame < 0 || numFrames < 2) {
		realFrame = 0;
		lerp = 0.0f;
	}
	const cameraFrame_t &a = frames[static_cast<int>(realFrame)];
	if (lerp == 0.0f) {
		view->viewAxis = a.q.ToMat3();
		view->viewOrigin = a.t + originOffset;
		fov = a.fov;
	} else {
		// The next index exists here: lerp was set to 0 for the last frame and for a path of one
		// frame.
		const cameraFrame_t &b = frames[static_cast<int>(realFrame) + 1];
		axQuat q;
		q.Slerp(a.q.ToQuat(), b.q.ToQuat(), lerp);
		view->viewAxis = q.ToMat3();
		view->viewOrigin = a.t * (1.0f - lerp) + b.t * lerp + originOffset;
		// Fields of view 90 and 60 at a blend of 0.4 give 90 * 0.6 + 60 * 0.4 = 78.
		fov = a.fov * (1.0f - lerp) + b.fov * lerp;
	}
	gameLocal.CalcFov(fov, view->fovX, view->fovY);
	// The view travels while the entity's own origin does not, so the areas are taken from the
	// view origin.
	UpdatePVSAreas(view->viewOrigin);

	if (g_showcamerainfo.GetBool()) {
		gameLocal.Printf("^5Frame: ^7%d/%d\n\n\n", static_cast<int>(frame) + 1, numFrames - numCuts);
	}
}

void axCameraAnim::Event_Start() {
	Start();
}

void axCameraAnim::Event_Stop() {
	Stop();
}

void axCameraAnim::Event_SetCallback() {
	// One thread can wait at a time. The script gets 1 when its thread was noted, to be released
	// by Stop, and 0 when there is nothing to wait for or another thread waits already.
	if (gameLocal.GetCamera() == this && !waitingThread) {
		waitingThread = axThread::CurrentThreadNum();
		axThread::ReturnInt(1);
	} else {
		axThread::ReturnInt(0);
	}
}

void axCameraAnim::Event_Activate(axEntity *activatedBy) {
	// Stored before either branch, as Stop passes it to the targets; the entity that ends the
	// playback therefore counts as their activator.
	activator = activatedBy;
	if (!(thinkFlags & THINK_RUN)) {
		Start();
	} else {
		Stop();
	}
}
