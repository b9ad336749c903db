// Declarations of the script reload, test save and string id commands.
#ifndef VORN3_GAME_FRAMEWORK_DIAGNOSTICCOMMANDS_H
#define VORN3_GAME_FRAMEWORK_DIAGNOSTICCOMMANDS_H

class axCmdArgs;

// Programmers' commands: the scripts compiled again, a test save game and a
// localised string shown in the chat.
void Cmd_ReloadScript_f(const axCmdArgs &args);
void Cmd_TestSave_f(const axCmdArgs &args);
void Cmd_TestId_f(const axCmdArgs &args);

#endif
