#ifndef VORN3_GAME_GAMEEDIT_H
#define VORN3_GAME_GAMEEDIT_H

class axDict;
class axJointMat;
class axMD5Anim;
class axRenderModel;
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
	// The pairs of an entity definition, or null. A network game tries the
	// definition "<name>_mp" first.
	virtual const axDict *FindEntityDefDict(const char *name, bool makeDefault = true) const;

	// Animations of entity classes. Until the editing lookups exist no
	// class has one: lookups give null and lengths 0.
	virtual const axMD5Anim *ANIM_GetAnimFromEntityDef(const char *classname, const char *animname);
	virtual int ANIM_GetLength(const axMD5Anim *anim);
	// Poses the model's numJoints joints in model space at the time of the
	// animation (one pass, then its last frame held), the root at the offset
	// or moved by it. Joint counts that differ from the model's are game
	// errors; an animation of another skeleton leaves every joint at the
	// offset, unturned.
	virtual void ANIM_CreateAnimFrame(const axRenderModel *model, const axMD5Anim *anim, int numJoints,
		axJointMat *frame, int time, const axVec3 &offset, bool removeOriginOffset);
};

extern axGameEdit *gameEdit;

#endif
