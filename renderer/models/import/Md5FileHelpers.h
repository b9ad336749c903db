#ifndef VORN3_RENDERER_MODELS_IMPORT_MD5FILEHELPERS_H
#define VORN3_RENDERER_MODELS_IMPORT_MD5FILEHELPERS_H

#include "lib/core/Str.h"

// The ".md5anim" a converter writes for an animation: the name's last
// component inside the folder when one is given, else the name itself.
axStr MD5AnimOutputPath(const char *name, const char *folder);

#endif
