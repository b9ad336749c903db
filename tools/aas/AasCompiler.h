// The navigation compiler's console commands.
#ifndef VORN3_TOOLS_AAS_AASCOMPILER_H
#define VORN3_TOOLS_AAS_AASCOMPILER_H

#include "lib/text/CmdArgs.h"

class axAASSettings;

// The navigation compiler's commands: runAAS takes options and the map name
// last (the map compiler hands it its own arguments), runAASDir a folder of
// maps below "maps/", and runReach, named as runAAS's map, recomputes the
// reachabilities and clusters of the written files.
void RunAAS_f(const axCmdArgs &args);
void RunAASDir_f(const axCmdArgs &args);
void RunReach_f(const axCmdArgs &args);

// Sets the options named in the arguments; the index of the map name, the
// last argument.
int ParseOptions(const axCmdArgs &args, axAASSettings &settings);

#endif
