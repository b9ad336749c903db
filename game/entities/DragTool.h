// axDragTool, the developer's hand for dragging physics bodies about.
#ifndef VORN3_GAME_ENTITIES_DRAGTOOL_H
#define VORN3_GAME_ENTITIES_DRAGTOOL_H

#include "game/EntityPtr.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axCmdArgs;
class axCursor3D;
class axEntity;
class axPhysics;
class axPlayer;

// The player's hand for physics work: while g_dragEntity is set and the
// fire button is held, the body under the crosshair is pulled along with
// the view. The last grabbed entity stays selected for the commands below.
class axDragTool {
public:
	axDragTool() = default;
	~axDragTool();
	axDragTool(const axDragTool &) = delete;
	axDragTool &operator=(const axDragTool &) = delete;

	// One frame of the player's view and fire button.
	void Update(axPlayer *player);
	// Forgets the drag and the selection; the cursor stays.
	void Clear();
	void StopDrag();
	void Select(axEntity *ent);
	void DeleteSelected();
	// Binds the selected figure's grabbed body to the world where it hangs.
	void BindSelected();
	void UnbindSelected();

	axEntity *GetDraggedEntity() const { return draggedEntity.GetEntity(); }
	axEntity *GetSelectedEntity() const { return selectedEntity.GetEntity(); }
	int GetJoint() const { return jointHandle; }
	int GetBodyId() const { return bodyId; }
	const char *GetBodyName() const { return bodyName.Text(); }
	axCursor3D *GetCursor() const;

private:
	bool Grab(axPlayer *player, const axVec3 &viewPoint, const axMat3 &viewAxis);
	// The selected entity when it is a figure that stands as a figure.
	class axAFEntity_Base *SelectedFigure() const;

	axEntityPtr<axEntity> draggedEntity;
	int jointHandle = -1;
	int bodyId = 0;
	axVec3 grabPointLocal = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 grabPointView = axVec3(0.0f, 0.0f, 0.0f);
	axStr bodyName;
	// A handle, not a pointer: the level's end may delete the cursor first.
	axEntityPtr<axCursor3D> cursor;
	axEntityPtr<axEntity> selectedEntity;
	// What the grab holds: when the entity's physics changes under the drag
	// (a ragdoll stands up again) the drag lets go.
	const axPhysics *draggedPhysics = nullptr;
};

// "deleteSelected", "bindRagdoll" and "unbindRagdoll" on the local player's
// drag tool, when cheats are allowed.
void Cmd_DeleteSelected_f(const axCmdArgs &args);
void Cmd_BindRagdoll_f(const axCmdArgs &args);
void Cmd_UnbindRagdoll_f(const axCmdArgs &args);

#endif
