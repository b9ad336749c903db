// Declarations of the console commands over the level's entities.
#ifndef VORN3_GAME_FRAMEWORK_ENTITYCOMMANDS_H
#define VORN3_GAME_FRAMEWORK_ENTITYCOMMANDS_H

class axCmdArgs;

// The console commands that list, spawn, trigger, damage and remove the
// entities of the running level.
void Cmd_ListEntities_f(const axCmdArgs &args);
void Cmd_ListActiveEntities_f(const axCmdArgs &args);
void Cmd_ListSpawnArgs_f(const axCmdArgs &args);
void Cmd_Spawn_f(const axCmdArgs &args);
void Cmd_Trigger_f(const axCmdArgs &args);
void Cmd_Damage_f(const axCmdArgs &args);
void Cmd_Remove_f(const axCmdArgs &args);
void Cmd_KillMonsters_f(const axCmdArgs &args);
void Cmd_KillMoveables_f(const axCmdArgs &args);
void Cmd_KillRagdolls_f(const axCmdArgs &args);

#endif
