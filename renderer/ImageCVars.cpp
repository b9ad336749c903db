/*
 * Defines the archived switch for rounding image sizes, on by default.
 */
#include "renderer/ImageCVars.h"

axCVar image_roundDown("image_roundDown", "1", CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE | CVAR_BOOL,
	"round bad sizes down to nearest power of two");
