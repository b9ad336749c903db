// axGameEdit: what editors and tools may ask of the game outside a match.
#ifndef VORN3_FRAMEWORK_SERVICES_GAMEEDIT_H
#define VORN3_FRAMEWORK_SERVICES_GAMEEDIT_H

class axAngles;
class axDict;
class axEntity;
class axJointMat;
class axMD5Anim;
class axRenderModel;
class axMat3;
class axVec3;
struct axSoundRef;
struct renderEntity_t;
struct renderLight_t;

// What the game offers editors and tools outside a running game.
class axGameEdit {
public:
	virtual ~axGameEdit() = default;
	// A light from a light entity's keys: a point light unless "light_target",
	// "light_up" and "light_right" make it projected; its axis from a
	// rotation or the yaw "angle", snapped where nearly axial; its material
	// "texture" (default "lights/squarelight1"). Inconsistent target keys are
	// reported and leave the light without axis, material or colour.
	virtual void ParseSpawnArgsToRenderLight(const axDict *args, renderLight_t *renderLight);
	// What the render world and the sound world take of an entity's spawn
	// arguments: its model, skin, material, placement, colour, shader
	// parameters, shadow switches and GUIs; its sound's distances, volume,
	// diversity, flags, class and shader. Nothing is registered.
	virtual void ParseSpawnArgsToRenderEntity(const axDict *args, renderEntity_t *renderEntity);
	virtual void ParseSpawnArgsToRefSound(const axDict *args, axSoundRef *refSound);
	// Models and animations of entity classes, posed without an entity:
	// lookups of what is missing give null, 0 or empty text.
	virtual axRenderModel *ANIM_GetModelFromEntityDef(const char *classname);
	virtual const axVec3 &ANIM_GetModelOffsetFromEntityDef(const char *classname);
	virtual axRenderModel *ANIM_GetModelFromEntityDefDict(const axDict *args);
	virtual axRenderModel *ANIM_GetModelFromName(const char *modelName);
	virtual const axMD5Anim *ANIM_GetAnimFromEntityDef(const char *classname, const char *animname);
	virtual int ANIM_GetNumAnimsFromEntityDef(const axDict *args);
	virtual const char *ANIM_GetAnimNameFromEntityDef(const axDict *args, int animNum);
	virtual const axMD5Anim *ANIM_GetAnim(const char *fileName);
	virtual int ANIM_GetLength(const axMD5Anim *anim);
	virtual int ANIM_GetNumFrames(const axMD5Anim *anim);
	// Poses the model's numJoints joints in model space at the time of the
	// animation (one pass, then its last frame held), the root at the offset
	// or moved by it. Joint counts that differ from the model's are game
	// errors; an animation of another skeleton leaves every joint at the
	// offset, unturned.
	virtual void ANIM_CreateAnimFrame(const axRenderModel *model, const axMD5Anim *anim, int numJoints,
		axJointMat *frame, int time, const axVec3 &offset, bool removeOriginOffset);
	// A new model of the class's animation posed at the frame (24 a second);
	// the caller owns it.
	virtual axRenderModel *ANIM_CreateMeshForAnim(axRenderModel *model, const char *classname, const char *animname,
		int frame, bool removeOriginOffset);

	// Articulated-figure editing.
	// A generic figure of the declaration 80 units ahead of the local player,
	// facing him and selected by his drag tool.
	virtual bool AF_SpawnEntity(const char *fileName);
	// Reloads the figures of the declaration (its extension ignored).
	virtual void AF_UpdateEntities(const char *fileName);
	// Reads every modified figure declaration from its file again.
	virtual void AF_UndoChanges();
	// The figure's model in its "af_pose" with the bodies the "body " keys
	// place; meshOrigin/meshAxis move the whole mesh when the origin body is
	// placed (poseIsSet). The caller owns the model.
	virtual axRenderModel *AF_CreateMesh(const axDict &args, axVec3 &meshOrigin, axMat3 &meshAxis, bool &poseIsSet);

	// The selection of the game's entity selector.
	virtual void ClearEntitySelection();
	virtual int GetSelectedEntities(axEntity *list[], int max);
	virtual void AddSelectedEntity(axEntity *ent);
	virtual void TriggerSelected();

	// Entities. Every operation ignores a null entity.
	// The pairs of an entity definition, or null. A network game tries the
	// definition "<name>_mp" first.
	virtual const axDict *FindEntityDefDict(const char *name, bool makeDefault = true) const;
	virtual bool SpawnEntityDef(const axDict *args, axEntity **ent);
	virtual axEntity *FindEntity(const char *name) const;
	// "<prefix>_<n>" for the first n that names no entity; the text lives in
	// one buffer that the next call overwrites.
	virtual const char *GetUniqueEntityName(const char *prefix) const;
	virtual void EntityGetOrigin(axEntity *ent, axVec3 &org) const;
	virtual void EntityGetAxis(axEntity *ent, axMat3 &axis) const;
	virtual void EntitySetOrigin(axEntity *ent, const axVec3 &org);
	virtual void EntitySetAxis(axEntity *ent, const axMat3 &axis);
	virtual void EntityTranslate(axEntity *ent, const axVec3 &org);
	virtual const axDict *EntityGetSpawnArgs(axEntity *ent) const;
	virtual void EntityUpdateChangeableSpawnArgs(axEntity *ent, const axDict *dict);
	// An empty value deletes its key, any other sets it.
	virtual void EntityChangeSpawnArgs(axEntity *ent, const axDict *newArgs);
	virtual void EntityUpdateVisuals(axEntity *ent);
	virtual void EntitySetModel(axEntity *ent, const char *val);
	virtual void EntityStopSound(axEntity *ent);
	virtual void EntityDelete(axEntity *ent);
	virtual void EntitySetColor(axEntity *ent, const axVec3 &color);

	// The local player; the caller asks PlayerIsValid first (zeros without one).
	virtual bool PlayerIsValid() const;
	virtual void PlayerGetOrigin(axVec3 &org) const;
	virtual void PlayerGetAxis(axMat3 &axis) const;
	virtual void PlayerGetViewAngles(axAngles &angles) const;
	virtual void PlayerGetEyePosition(axVec3 &org) const;

	// The level source of the running level, read when first asked for;
	// without one every operation does nothing.
	virtual const axDict *MapGetEntityDict(const char *name) const;
	// To the path (the level's own name when null) with the extension ".map".
	virtual void MapSave(const char *path = nullptr) const;
	virtual void MapSetEntityKeyVal(const char *name, const char *key, const char *val) const;
	virtual void MapCopyDictToEntity(const char *name, const axDict *dict) const;
	virtual int MapGetUniqueMatchingKeyVals(const char *key, const char *list[], int max) const;
	virtual void MapAddEntity(const axDict *dict) const;
	virtual int MapGetEntitiesMatchingClassWithString(const char *classname, const char *match, const char *list[],
		int max) const;
	virtual void MapRemoveEntity(const char *name) const;
	// Moves the entity's "origin" key, written with two decimals.
	virtual void MapEntityTranslate(const char *name, const axVec3 &v) const;
};

extern axGameEdit *gameEdit;

#endif
