// The engine's version text and build number.
#ifndef VORN3_FRAMEWORK_VERSION_H
#define VORN3_FRAMEWORK_VERSION_H

// The engine's version text and build number, as the version variable and
// the console's version line show them.
#define ENGINE_VERSION "Palvex 1.5.6 Vitreo AmigaOS4"
#define BUILD_NUMBER 1305

#endif
