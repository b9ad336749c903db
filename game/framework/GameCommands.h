// Registration and removal of the game module's console commands.
#ifndef VORN3_GAME_FRAMEWORK_GAMECOMMANDS_H
#define VORN3_GAME_FRAMEWORK_GAMECOMMANDS_H

// Registers the game's console commands, in table order, with the game flag.
void InitGameConsoleCommands();
// Removes every command that carries the game flag.
void ShutdownGameConsoleCommands();

#endif
