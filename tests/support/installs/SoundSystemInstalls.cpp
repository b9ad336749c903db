// A host program made with the sound system has the mixer installed, as the
// program's composition installs it.
#include "framework/services/SoundSystem.h"
#include "sound/SoundSystemLocal.h"

namespace {

const bool installed = (soundSystem = &soundSystemLocal, true);

}
