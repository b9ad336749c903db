// Writing entities back into the level source, and the commands that save
// moveables, ragdolls, lights and particles there.
#ifndef VORN3_GAME_FRAMEWORK_MAPWRITEBACK_H
#define VORN3_GAME_FRAMEWORK_MAPWRITEBACK_H

class axCmdArgs;
class axEntity;
class axMapEntity;
class axMapFile;

// The level source's entity of the game entity (by name), or a new one
// named after its definition with the first free number, which the game
// entity then takes.
axMapEntity *MapEntityFor(axMapFile *mapFile, axEntity *ent);
// A moveable's position or a figure's pose into its level-source entity;
// any other entity only gets one.
void WriteEntityBack(axMapFile *mapFile, axEntity *ent);

// The drag tool's selected entity.
void Cmd_SaveSelected_f(const axCmdArgs &args);
void Cmd_SaveMoveables_f(const axCmdArgs &args);
void Cmd_SaveRagdolls_f(const axCmdArgs &args);
void Cmd_SaveLights_f(const axCmdArgs &args);
void Cmd_SaveParticles_f(const axCmdArgs &args);

#endif
