/*
 * Ends a frame by swapping the buffers, then counts it.
 */
#include "renderer/BackEnd.h"

#include "platform/GLimp.h"

backEndState_t backEnd;

void RB_ExecuteBackEndCommands() {
	GLimp_SwapBuffers();
	backEnd.frameCount++;
}
