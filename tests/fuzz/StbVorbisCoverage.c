/* The installed Vorbis decoder's own source, compiled here with coverage so
 * that the fuzzer can steer into its header parsing; the engine links the
 * installed library. Its deliberate signed shifts are left to it: no
 * undefined-behaviour checks in this file. */
#include <stb_vorbis.h>
