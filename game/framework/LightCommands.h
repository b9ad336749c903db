// Declarations of the test light, effect and GUI console commands.
#ifndef VORN3_GAME_FRAMEWORK_LIGHTCOMMANDS_H
#define VORN3_GAME_FRAMEWORK_LIGHTCOMMANDS_H

class axCmdArgs;
class axEntity;
class axPlayer;
struct modelSurface_t;

void Cmd_TestLight_f(const axCmdArgs &args);
void Cmd_TestPointLight_f(const axCmdArgs &args);
void Cmd_PopLight_f(const axCmdArgs &args);
void Cmd_ClearLights_f(const axCmdArgs &args);
void Cmd_TestFx_f(const axCmdArgs &args);
void Cmd_TestBoneFx_f(const axCmdArgs &args);
void Cmd_NextGUI_f(const axCmdArgs &args);

// The effect started at the player's joint and bound to it; a joint his
// model lacks is named.
void StartFxOnBone(axPlayer *player, const char *fx, const char *bone);
// The first surfaces of the entity's render model that show an entity GUI.
bool FindGuiSurfaces(axEntity *ent, const modelSurface_t **surfaces, int maximum, int &count);

#endif
