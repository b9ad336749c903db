// A test or benchmark program made with the sound system has its sound
// shaders installed, as the program's composition installs them.
#include "framework/decl/DeclAllocators.h"
#include "sound/SoundShader.h"

namespace {

const bool installed = (declSoundAllocator = axDeclAllocatorOf<axSoundShader>, true);

}
