// axMD5Anim, one loaded ".md5anim" file, with its joint records and the
// frame blend a time maps to.
#ifndef VORN3_GAME_ANIM_MD5ANIM_H
#define VORN3_GAME_ANIM_MD5ANIM_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/JointTransform.h"

class axLexer;
class axRenderModel;

// Where in an animation a time falls: the passes completed, the two frames
// (0-based) under it and their weights.
class axFrameBlend {
public:
	int cycleCount = 0;
	int frame1 = 0;
	int frame2 = 0;
	float frontLerp = 0.0f;
	float backLerp = 0.0f;
};

// Which values of a joint the frames animate, one float each, in this order.
enum {
	ANIM_TX = 1,
	ANIM_TY = 2,
	ANIM_TZ = 4,
	ANIM_QX = 8,
	ANIM_QY = 16,
	ANIM_QZ = 32,
};

// One joint of an animation: its name in the manager's joint-name table,
// its parent (-1 for the root), the values its frames animate and the index
// of the first of them in a frame.
class axMD5AnimJoint {
public:
	int nameIndex = 0;
	int parentNum = -1;
	int animBits = 0;
	int firstComponent = 0;
};

// One ".md5anim" file: the rest pose of every joint and, per frame, the
// values that replace some of it. Owned and shared by the animation manager;
// the data change only through Reload.
class axMD5Anim {
public:
	axMD5Anim();

	// False only when the file cannot be opened; a malformed file is the
	// engine's error "file %s, line %d: %s", which leaves this animation as
	// it was.
	bool LoadAnim(const char *filename);
	// Reads the file again into a fresh record and takes it only when the
	// skeleton and the frame count stayed the same; otherwise the old data
	// stay, so poses never read joints or frames that are gone.
	bool Reload();
	void Clear();

	int NumFrames() const { return numFrames; }
	int NumJoints() const { return numJoints; }
	int FrameRate() const { return frameRate; }
	int Length() const { return length; }
	const axVec3 &TotalMovementDelta() const { return totalDelta; }
	const char *Name() const { return name.Text(); }
	// The joints of the file, in file order.
	const axMD5AnimJoint *JointInfo() const { return jointInfo.Ptr(); }
	size_t MemoryUsed() const;
	void AddRef() { refCount++; }
	void Release() { refCount--; }
	int RefCount() const { return refCount; }

	// A cycle limit above 0 holds the last frame after that many passes.
	void TimeToFrame(int time, int cycleLimit, axFrameBlend &frame) const;
	// The frame counts from 1 and is held to the animation's frames.
	void FrameToBlend(int frameNum, axFrameBlend &frame) const;
	// numJoints joints: the rest pose, with the listed joints taken from the
	// frame. Frame index 0 is the rest pose itself.
	void FramePose(int frameIndex, axJointQuat *joints, const int *index, int numIndexes) const;
	// The same between the blend's two frames, the completed passes'
	// movement added to the root.
	void BlendedPose(const axFrameBlend &frame, axJointQuat *joints, const int *index, int numIndexes) const;
	void OriginAt(axVec3 &origin, int time, int cycleLimit) const;
	void OriginRotationAt(axQuat &rotation, int time, int cycleLimit) const;
	// The bounds of the two frames under the time, relative to the root.
	void BoundsAt(axBounds &bounds, int time, int cycleLimit) const;
	// A game error unless the model's skeleton matches this animation's.
	void CheckModelHierarchy(const axRenderModel *model) const;

private:
	void Parse(axLexer &parser);
	// The frame's value of a joint's first animated component.
	const float *JointValues(int frameIndex, const axMD5AnimJoint &joint) const {
		return &components[frameIndex * numAnimatedComponents + joint.firstComponent];
	}
	// The root's animated translation at the blend, without the passes.
	axVec3 RootOffset(const axFrameBlend &frame) const;
	bool SameSkeleton(const axMD5Anim &other) const;

	int numFrames;
	int frameRate;
	int length;
	int numJoints;
	int numAnimatedComponents;
	axList<axBounds> bounds;
	axList<axMD5AnimJoint> jointInfo;
	axList<axJointQuat> baseFrame;
	axList<float> components;
	axStr name;
	axVec3 totalDelta;
	int refCount;
};

#endif
