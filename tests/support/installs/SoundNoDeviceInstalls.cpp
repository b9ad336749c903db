// A program of the self-contained build made with the sound system has the
// sound system without a device installed, in place of the mixer.
#include "framework/services/SoundSystem.h"
#include "sound/SoundSystemNoDevice.h"

namespace {

const bool installed = (soundSystem = &soundSystemNoDevice, true);

}
