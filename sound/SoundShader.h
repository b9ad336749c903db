#ifndef VORN3_SOUND_SOUNDSHADER_H
#define VORN3_SOUND_SOUNDSHADER_H

#include "framework/DeclManager.h"

// A sound shader declaration; its body is skipped until the sound system
// reads its parameters.
class axSoundShader : public axDecl {};

#endif
