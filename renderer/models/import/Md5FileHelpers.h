// Where the md5 converters write their output.
#ifndef VORN3_RENDERER_MODELS_IMPORT_MD5FILEHELPERS_H
#define VORN3_RENDERER_MODELS_IMPORT_MD5FILEHELPERS_H

#include "lib/core/Str.h"

// Where a converter writes its output for a source: the source's last
// component inside the folder when one is given, else the source itself;
// its extension replaced when one is given.
axStr R_Md5OutputPath(const char *source, const char *extension, const char *folder);
// The ".md5anim" a converter writes for an animation.
axStr MD5AnimOutputPath(const char *name, const char *folder);

#endif
