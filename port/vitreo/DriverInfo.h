// dumpInfo, the driver's identification and the library's banner.
#ifndef VORN3_PORT_VITREO_DRIVERINFO_H
#define VORN3_PORT_VITREO_DRIVERINFO_H

// The GL driver's identification, the library's banner and the processor.

namespace vitreo {

void dumpInfo();

}

#endif
