// The allocators of the declaration kinds the services above the framework
// define: materials (the renderer) and sound shaders (the sound system).
#ifndef VORN3_FRAMEWORK_DECL_DECLALLOCATORS_H
#define VORN3_FRAMEWORK_DECL_DECLALLOCATORS_H

#include "framework/decl/DeclManager.h"

// A program's composition installs those of the services it is made of; the declaration manager
// registers a kind only when it has its allocator.
extern axDeclAllocator declMaterialAllocator;
extern axDeclAllocator declSoundAllocator;

#endif
