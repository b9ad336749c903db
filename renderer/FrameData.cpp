// The frame memory sets and the one in use.
#include "renderer/FrameData.h"

frameMemorySet_t *frameData = nullptr;
frameMemorySet_t *frameDataSets[2] = {nullptr, nullptr};
int32_t frameDataToggle = 0;
