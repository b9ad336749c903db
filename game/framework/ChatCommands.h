// Declarations of the chat, kick, kill and voice chat console commands.
#ifndef VORN3_GAME_FRAMEWORK_CHATCOMMANDS_H
#define VORN3_GAME_FRAMEWORK_CHATCOMMANDS_H

class axCmdArgs;

// The console commands of multiplayer play: chat, the chat display, kick
// and kill by name or number, and voice chat.
void Cmd_Say_f(const axCmdArgs &args);
void Cmd_SayTeam_f(const axCmdArgs &args);
void Cmd_AddChatLine_f(const axCmdArgs &args);
void Cmd_GameKick_f(const axCmdArgs &args);
// Single player: the local player dies; a client asks the server; a
// server kills the client named.
void Cmd_Kill_f(const axCmdArgs &args);
void Cmd_VoiceChat_f(const axCmdArgs &args);
void Cmd_VoiceChatTeam_f(const axCmdArgs &args);

#endif
