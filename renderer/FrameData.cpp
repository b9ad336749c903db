#include "renderer/FrameData.h"

frameMemorySet_t *frameData = nullptr;
