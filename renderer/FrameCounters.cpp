#include "renderer/FrameCounters.h"

frameCounters_t frameCounters;
