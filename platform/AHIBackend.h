// The audio library's AHI back end and the sample format it asks AHI for.
#ifndef VORN3_PLATFORM_AHIBACKEND_H
#define VORN3_PLATFORM_AHIBACKEND_H

#include "platform/AudioBackend.h"

// The audio library's playback back end on AHI: mixes one
// period at a time on a process of its own ("alsoft-mixer") into two
// buffers in turn, each written to ahi.device linked to the write before,
// so one buffer plays while the next is mixed.

constexpr const char *AHI_DEVICE_NAME = "AHI Default";

// The AHI sample type for the device's format, -1 when there is none;
// unsigned types become the signed type of their width on the device, and
// float becomes 32-bit integer.
int get_ahi_format(audioDevice_t &device);

axAudioBackendFactory *AHIBackendFactory_getFactory();

#endif
