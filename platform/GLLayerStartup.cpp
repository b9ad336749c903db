#include "platform/GLLayer.h"

// The GL layer comes up before the program entry runs and goes down after
// the program has asked to exit, as a library's static start-up would.
namespace {

struct axGLLayerLifetime {
	axGLLayerLifetime() { GLLayer_Init(); }
	~axGLLayerLifetime() { GLLayer_Shutdown(); }
};

axGLLayerLifetime glLayerLifetime;

}
