// The self-contained build's sound system, which opens no device.
#ifndef VORN3_SOUND_SOUNDSYSTEMNODEVICE_H
#define VORN3_SOUND_SOUNDSYSTEMNODEVICE_H

class axSoundSystem;

// What a program of the self-contained build installs in soundSystem, in
// place of the mixer it has no OpenAL for.
extern axSoundSystem &soundSystemNoDevice;

#endif
