// Declarations of the console commands acting on the local player.
#ifndef VORN3_GAME_FRAMEWORK_PLAYERCOMMANDS_H
#define VORN3_GAME_FRAMEWORK_PLAYERCOMMANDS_H

class axCmdArgs;

// The console commands that act on the local player: gifts, the god,
// no-target and no-clip toggles, the view position, teleports, the model,
// the damage tests.
void Cmd_Give_f(const axCmdArgs &args);
void Cmd_God_f(const axCmdArgs &args);
void Cmd_Notarget_f(const axCmdArgs &args);
void Cmd_Noclip_f(const axCmdArgs &args);
void Cmd_CenterView_f(const axCmdArgs &args);
void Cmd_GetViewpos_f(const axCmdArgs &args);
void Cmd_SetViewpos_f(const axCmdArgs &args);
void Cmd_Teleport_f(const axCmdArgs &args);
void Cmd_PlayerModel_f(const axCmdArgs &args);
void Cmd_TestDamage_f(const axCmdArgs &args);
void Cmd_TestDeath_f(const axCmdArgs &args);
void Cmd_WeaponSplat_f(const axCmdArgs &args);

#endif
