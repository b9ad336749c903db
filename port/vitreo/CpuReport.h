// The processor report through dos, in the platform layer's words.
#ifndef VORN3_PORT_VITREO_CPUREPORT_H
#define VORN3_PORT_VITREO_CPUREPORT_H

// The processor report through dos, in the platform layer's words.

namespace vitreo {

// Prints the report and returns the processor's model string.
const char *printCpuInfo();

}

#endif
