// The stack bound of large temporary buffers and work memory.
#ifndef VORN3_RENDERER_TRISURFCVARS_H
#define VORN3_RENDERER_TRISURFCVARS_H

#include "framework/CVarSystem.h"

// The stack bound of large temporary buffers (Alloca16.h) and of the base
// library's work memory.
extern axCVar AOS4_maxAllocStackMemory;

#endif
