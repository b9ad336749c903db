// The "dmap" console command and its compilation steps.
#ifndef VORN3_TOOLS_DMAP_DMAPCOMMAND_H
#define VORN3_TOOLS_DMAP_DMAPCOMMAND_H

#include "lib/text/CmdArgs.h"

struct dmapEntity_t;

// The "dmap" console command: compiles one ".map" source into its "proc"
// file (or a leak trace), then the collision map and the AAS files.
void Dmap_f(const axCmdArgs &args);
// One compilation; argument 0 is the command word.
void Dmap(const axCmdArgs &args);
// Every entity with primitives, in order; false when the world leaked.
bool CompileEntities();
bool CompileEntity(dmapEntity_t &e, bool floodFill);

#endif
