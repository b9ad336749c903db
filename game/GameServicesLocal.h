// The game object and its editing calls as the framework's game and
// game-edit pointers take them.
#ifndef VORN3_GAME_GAMESERVICESLOCAL_H
#define VORN3_GAME_GAMESERVICESLOCAL_H

class axGame;
class axGameEdit;

// What a program's composition installs in game and gameEdit.
extern axGame &gameService;
extern axGameEdit &gameEditService;

#endif
