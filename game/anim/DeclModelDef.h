// axDeclModelDef, the "model" declaration tying a mesh to its animations.
#ifndef VORN3_GAME_ANIM_DECLMODELDEF_H
#define VORN3_GAME_ANIM_DECLMODELDEF_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

class axAnim;
class axDeclSkin;
class axJointMat;
class axJointQuat;
class axLexer;
class axRenderModel;

// The animation channels: "all" holds every joint, the others the joints a
// "channel" statement gave them.
enum axAnimChannel {
	ANIMCHANNEL_ALL = 0,
	ANIMCHANNEL_TORSO = 1,
	ANIMCHANNEL_LEGS = 2,
	ANIMCHANNEL_HEAD = 3,
	ANIMCHANNEL_EYELIDS = 4,
	ANIM_NumAnimChannels = 5,
};

extern const char *const animChannelNames[ANIM_NumAnimChannels];

// A joint of a model definition: its index, its parent's (-1 for the root)
// and the channel that owns it.
class axModelDefJoint {
public:
	int jointNum = 0;
	int parentNum = -1;
	int channel = ANIMCHANNEL_ALL;
};

// A "model" declaration: an MD5 mesh, the named animations that play on it,
// its skeleton split into channels, a skin and a root offset. Animation
// numbers count from 1; 0 means none.
class axDeclModelDef : public axDecl {
public:
	axDeclModelDef();
	~axDeclModelDef() override;

	const char *DefaultDefinition() const override { return "{ }"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;
	size_t Size() const override { return sizeof(axDeclModelDef); }

	// The model-space rest pose for an animator: a new 16-byte aligned array
	// of joints (the old one is freed only when there is no pose to give).
	void BuildDefaultPose(int &numJoints, axJointMat *&jointList, axBounds &frameBounds,
		bool removeOriginOffset) const;
	// The same rest pose written over the joints of an animator already
	// built by it (as many as the mesh has).
	void WriteDefaultPose(axJointMat *jointList, bool removeOriginOffset) const;
	// "*name" takes the joint and its subtree, "-name" removes.
	void JointListFromNames(const char *jointNames, axList<int> &jointList) const;
	// Compared without regard to case; null without a mesh.
	const axModelDefJoint *FindJointByName(const char *name) const;

	const axAnim *GetAnim(int index) const;
	// A name ending in a digit names one animation exactly; any other picks
	// at random among the animations of that alias.
	int AnimNumberByName(const char *name) const;
	int AnimNumberByFullName(const char *name) const;
	bool HasAnim(const char *name) const;
	// One past the last animation number.
	int NumAnims() const { return anims.Num() + 1; }

	axRenderModel *ModelHandle() const { return modelHandle; }
	const char *ModelName() const;
	// The mesh's model as the model manager holds it under its name now,
	// which a reload may have replaced; null without a mesh.
	axRenderModel *LookUpModel() const;
	int NumJoints() const { return joints.Num(); }
	const axList<axModelDefJoint> &Joints() const { return joints; }
	const int *JointParents() const { return jointParents.Ptr(); }
	const axJointQuat *DefaultPose() const;
	const axModelDefJoint *GetJoint(int jointHandle) const;
	const char *GetJointName(int jointHandle) const;
	int NumJointsOnChannel(int channel) const;
	const int *GetChannelJoints(int channel) const;
	const axVec3 &GetOffset() const { return offset; }
	const axDeclSkin *Skin() const { return skin; }

private:
	// Each statement returns false after its lexer warning.
	bool ParseInherit(axLexer &src, int &numDefaultAnims);
	bool ParseMesh(axLexer &src);
	bool ParseRemove(axLexer &src, int &numDefaultAnims);
	bool ParseChannel(axLexer &src);
	bool ParseAnim(axLexer &src, int numDefaultAnims);
	bool ParseAnimOptions(axLexer &src, axAnim &anim);
	bool ParseFrameLine(axLexer &src, axAnim &anim) const;
	void CopyDecl(const axDeclModelDef &other);

	axVec3 offset;
	axList<axModelDefJoint> joints;
	axList<int> jointParents;
	axList<int> channelJoints[ANIM_NumAnimChannels];
	axRenderModel *modelHandle;
	axList<axAnim *> anims;
	const axDeclSkin *skin;
	// Set while Parse runs: an "inherit" that reaches it is a cycle.
	bool parsing;
};

#endif
