// Console-placed debug lines, kept apart from the renderer's own debug
// drawing because they outlive level changes.
#ifndef VORN3_GAME_FRAMEWORK_DEBUGLINES_H
#define VORN3_GAME_FRAMEWORK_DEBUGLINES_H

class axCmdArgs;

// Up to 64 coloured lines and arrows placed in the world from the console;
// they outlive level changes until removed, and the game frame draws them.
void Cmd_AddDebugLine_f(const axCmdArgs &args);
void Cmd_RemoveDebugLine_f(const axCmdArgs &args);
void Cmd_BlinkDebugLine_f(const axCmdArgs &args);
void Cmd_ListDebugLines_f(const axCmdArgs &args);

// Every used line into the game's render world, once per game frame.
void DrawDebugLines();

#endif
