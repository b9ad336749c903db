// The base library's service pointers, for programs that link only the
// compressors: no service is installed, and no fuzzed path reaches one.
#include "lib/core/Lib.h"

axCommon *axLib::common = nullptr;
axSys *axLib::sys = nullptr;
axFileSystem *axLib::fileSystem = nullptr;
axCVarSystem *axLib::cvarSystem = nullptr;
