#ifndef VORN3_FRAMEWORK_BUILDVERSION_H
#define VORN3_FRAMEWORK_BUILDVERSION_H

// The engine's version text and build number, stamped into version
// variables and save games.
#define ENGINE_VERSION "Palvex 1.5.6 Vitreo AmigaOS4"
#define BUILD_NUMBER 1305

#endif
