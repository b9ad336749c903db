// axEntitySelector, the in-game marker and picker of entities by edit mode.
#ifndef VORN3_GAME_ENTITIES_ENTITY_ENTITYSELECTOR_H
#define VORN3_GAME_ENTITIES_ENTITY_ENTITYSELECTOR_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axEntity;
class axPlayer;
class axTypeInfo;

// The in-game marker of the entities of one kind (lights, sounds, figures,
// emitters, monsters, names, models by g_editEntityMode): boxes and labels
// near the local player, and a pick of one by aiming and firing.
class axEntitySelector {
public:
	axEntitySelector();

	// Marks the entities of the mode's classes about the local player.
	void DisplayEntities();
	// A pick along the view; true when the shot is taken by it.
	bool SelectEntity(const axVec3 &start, const axVec3 &dir, const axEntity *skip);
	// Whether the entity's exact class is listed, with its marker colour and
	// the key whose value labels it.
	bool EntityIsSelectable(const axEntity *ent, axVec4 *color = nullptr, axStr *text = nullptr) const;
	void AddSelectedEntity(axEntity *ent);
	void RemoveSelectedEntity(axEntity *ent);
	void ClearSelectedEntities();
	const axList<axEntity *> &SelectedEntities() const { return selectedEntities; }

private:
	struct selectClass_t {
		const axTypeInfo *typeInfo;
		axStr textKey;
	};
	// Refills the list for the mode; false when the mode lists none.
	bool ListSelectableClasses();

	int nextSelectTime = 0;
	axList<selectClass_t> selectableClasses;
	axList<axEntity *> selectedEntities;
};

#endif
