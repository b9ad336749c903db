// Screenshots and their numbered file names.
#ifndef VORN3_RENDERER_BACKEND_GL_SCREENSHOT_H
#define VORN3_RENDERER_BACKEND_GL_SCREENSHOT_H

class axCmdArgs;
struct renderView_t;

// Redraws the screen (or the view in the main world) and writes width x
// height pixels, averaged over the blend count of redraws, as a TGA file.
// False, with a message, for sizes of 0 or less or whose buffers would not
// fit an int, and when the file was not written whole (the write says so).
bool R_TakeScreenshot(int width, int height, const char *fileName, int blends, const renderView_t *ref);
// The next free "base" + five digits + ".tga"; false once the numbers are
// used up.
bool R_ScreenshotFilename(const char *base, char *fileName, int size);
// "screenshot [name | width height [blends]]".
void R_ScreenShot_f(const axCmdArgs &args);

#endif
