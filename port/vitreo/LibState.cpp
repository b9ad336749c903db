// The wrapper library's global state.
#include "port/vitreo/LibState.h"

namespace vitreo {

// Defines the globals that the EGL and GLUT sides share. Those without an initialiser start as
// zero or null, and code elsewhere tests interface pointers such as ITimer and IOGLES2 for null
// before calling through them.
LibSettings libSettings;

int16_t egldebug, gludebug, keysdebug;
int32_t renderbpp, stencilbpp = 8, vsync;
int16_t showFPSopenglES;
int32_t FullScreenActivated;
int16_t fullScreenFromCall;
int32_t surfaceWidth, surfaceHeight;
// Starts at 1, as animate does, so a redraw is pending before any timer or request asks for one.
int32_t ESanimate = 1;
int16_t _initEGLtimer;
int32_t animate = 1;
int16_t _initGLUtimer;
int16_t quitEgl, quitGlues;
int16_t gluesLoopActive;
LibTimer *timerList;
int32_t eglFrameRate, gluFrameRate;
uint64_t startTime;

aos::library_t *intuitionBase, *graphicsBase, *picassoBase, *keymapBase, *iconBase, *aslBase, *layersBase, *ogles2Base,
	*lowLevelBase;
aos::intuitionIFace_t *IIntuition;
aos::graphicsIFace_t *IGraphics;
aos::interface_t *IPicasso, *IKeymap, *IIcon, *ILayers;
aos::aslIFace_t *IAsl;
aos::gles2IFace_t *IOGLES2;
aos::lowLevelIFace_t *ILowLevel;
aos::msgPort_t *timerPort;
uint32_t timerSignalMask;
aos::ioRequest_t *timerRequest;
aos::device_t *timerBase;
aos::timerIFace_t *ITimer;
aos::device_t *consoleBase;
aos::consoleIFace_t *IConsole;

}
