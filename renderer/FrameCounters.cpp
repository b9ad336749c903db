// The front end's counters of the current frame.
#include "renderer/FrameCounters.h"

frameCounters_t frameCounters;
