// The test image and video shown over every frame.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_TESTMEDIA_H
#define VORN3_RENDERER_BACKEND_DEBUG_TESTMEDIA_H

class axCmdArgs;

// "testImage [index | name]": the image shown over every frame; without an
// argument, or with an index that is no image's, none.
void R_TestImage_f(const axCmdArgs &args);
// "testVideo [name [sound]]": a looping cinematic shown over every frame,
// its companion ".wav" played on the menus' sound world; without an
// argument, or when the file gives no picture, none.
void R_TestVideo_f(const axCmdArgs &args);

#endif
