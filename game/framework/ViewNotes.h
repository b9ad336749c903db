// Declarations of the commands that record and show notes on a view.
#ifndef VORN3_GAME_FRAMEWORK_VIEWNOTES_H
#define VORN3_GAME_FRAMEWORK_VIEWNOTES_H

class axCmdArgs;

// recordViewNotes <file> <title> <text>: the view and the note appended to
// the file (below the save path), the note shown on the HUD.
void Cmd_RecordViewNotes_f(const axCmdArgs &args);
// showViewNotes [file]: the map's next note, the player moved to its view.
void Cmd_ShowViewNotes_f(const axCmdArgs &args);
void Cmd_CloseViewNotes_f(const axCmdArgs &args);

#endif
