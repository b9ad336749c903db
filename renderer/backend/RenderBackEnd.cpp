// The command list run on the thread that holds the GL context.
#include "renderer/BackEnd.h"

#include <GL/gl.h>

#include "framework/Common.h"
#include "platform/GLimp.h"
#include "renderer/BackEndCVars.h"
#include "renderer/Image.h"
#include "renderer/ImageManager.h"
#include "renderer/backend/ClearColor.h"
#include "renderer/backend/ReadPixels.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/view/DrawView.h"

namespace {

// A readback of the list being run: taken before the swap, since the
// buffer reads back undefined (black on Mesa under Xvfb) after it.
const int *pendingReadbackRect = nullptr;
unsigned char *pendingReadbackBuffer = nullptr;

void TakePendingReadback() {
	if (pendingReadbackBuffer) {
		RB_ReadPixelsRGBA(pendingReadbackRect, pendingReadbackBuffer);
		pendingReadbackBuffer = nullptr;
		pendingReadbackRect = nullptr;
	}
}

void RB_SetBuffer(const setBufferCommand_t *cmd) {
	backEnd.frameCount = cmd->frameNumber;
	glDrawBuffer(static_cast<GLenum>(cmd->buffer));
	float rgba[4];
	if (RB_SetBufferClearColor(rgba)) {
		glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
		glClear(GL_COLOR_BUFFER_BIT);
	}
}

}

void RB_CopyRenderCommand(const copyRenderCommand_t *cmd) {
	if (!r_skipCopyTexture.GetBool() && cmd->image) {
		cmd->image->CopyFramebuffer(cmd->x, cmd->y, cmd->imageWidth, cmd->imageHeight, false);
	}
}

void RB_SwapBuffers() {
	TakePendingReadback();
	if (r_finish.GetBool()) {
		glFinish();
	}
	if (!r_frontBuffer.GetBool()) {
		GLimp_SwapBuffers();
	}
}

void RB_ExecuteBackEndCommands(const renderCommand_t *cmds, const int *readbackRect, unsigned char *readbackBuffer) {
	pendingReadbackRect = readbackRect;
	pendingReadbackBuffer = readbackBuffer;
	if (!cmds || R_CommandListIsEmpty(cmds)) {
		TakePendingReadback();
		return;
	}
	GL_ResetDefaultState();
	imageManager->R_CompleteBackgroundImageLoad();
	for (const renderCommand_t *cmd = cmds; cmd; cmd = cmd->next) {
		switch (cmd->commandId) {
		case RC_NOP:
			break;
		case RC_SET_BUFFER:
			RB_SetBuffer(static_cast<const setBufferCommand_t *>(cmd));
			break;
		case RC_COPY_RENDER:
			RB_CopyRenderCommand(static_cast<const copyRenderCommand_t *>(cmd));
			break;
		case RC_SWAP_BUFFERS:
			RB_SwapBuffers();
			break;
		case RC_DRAW_VIEW:
			RB_DrawView(static_cast<const drawViewCommand_t *>(cmd));
			break;
		default:
			common->Error("RB_ExecuteBackEndCommands: bad commandId");
		}
	}
	TakePendingReadback();
	glBindTexture(GL_TEXTURE_2D, 0);
	backEnd.glState.tmu[0].current2DMap = -1;
}
