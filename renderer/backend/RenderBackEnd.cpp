// The command list run on the thread that holds the GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/BackEnd.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "framework/Common.h"
#include "platform/GLimp.h"
#include "platform/Threads.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/passes/ClearColor.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/Set2DDrawing.h"
#include "renderer/frontend/RenderCommands.h"

namespace {

// A readback of the list being run: taken before the swap, since the
// buffer reads back undefined (black on Mesa under Xvfb) after it.
const int *pendingReadbackRect = nullptr;
// Non-null means that a readback is still owed; the rectangle is only looked at in that case.
unsigned char *pendingReadbackBuffer = nullptr;

// Clears the request once it is served, so each list reads back at most once. The later call at
// the end of the list then does nothing if a swap has already taken the pixels.
void TakePendingReadback() {
	if (pendingReadbackBuffer) {
		RB_ReadPixelsRGBA(pendingReadbackRect, pendingReadbackBuffer);
		pendingReadbackBuffer = nullptr;
		pendingReadbackRect = nullptr;
	}
}

// Selects the draw buffer before clearing, since glClear acts on the buffers selected at that
// moment. When RB_SetBufferClearColor returns false, the old contents stay.
void RB_SetBuffer(const setBufferCommand_t *cmd) {
	backEnd.frameCount = cmd->frameNumber;
	glDrawBuffer(cmd->buffer == DB_FRONT ? GL_FRONT : GL_BACK);
	float rgba[4];
	if (RB_SetBufferClearColor(rgba)) {
		glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
		glClear(GL_COLOR_BUFFER_BIT);
	}
}

}

// A command without an image, or one suppressed by r_skipCopyTexture, is dropped here but still
// counted by the caller.
void RB_CopyRenderCommand(const copyRenderCommand_t *cmd) {
	if (!r_skipCopyTexture.GetBool() && cmd->image) {
		cmd->image->CopyFramebuffer(cmd->x, cmd->y, cmd->imageWidth, cmd->imageHeight, false);
	}
}

namespace {

// An additive black quad of alpha 1: the colours stay, the window's alpha
// becomes opaque. Calls GL directly; the state cache is not told. Culling,
// depth and stencil tests, which would reject the quad after a view, are
// off while it is drawn.
void FillWindowAlpha() {
	// GL_BLEND has to stay at index 0: the loop below enables that entry and disables the others.
	// The length 6 is repeated in the array and in both loops.
	const GLenum enables[] = {GL_BLEND, GL_SCISSOR_TEST, GL_TEXTURE_2D, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST};
	bool wasEnabled[6];
	for (int i = 0; i < 6; i++) {
		wasEnabled[i] = glIsEnabled(enables[i]);
		if (i == 0) {
			glEnable(GL_BLEND);
		} else {
			glDisable(enables[i]);
		}
	}
	// An enabled program would replace the fixed-function transform and colour that the quad
	// depends on.
	glDisable(GL_VERTEX_PROGRAM_ARB);
	glDisable(GL_FRAGMENT_PROGRAM_ARB);
	// Source plus destination, clamped to 1: a pixel of colour 0.5 and alpha 0.3 becomes 0.5 + 0 =
	// 0.5 and 0.3 + 1, clamped to 1.
	glBlendEquation(GL_FUNC_ADD);
	glBlendFunc(GL_ONE, GL_ONE);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	// Maps the unit square to the whole viewport, so the vertices below need no window size.
	glOrtho(0, 1, 0, 1, -1, 1);
	glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
	glBegin(GL_QUADS);
	glVertex2f(0.0f, 0.0f);
	glVertex2f(0.0f, 1.0f);
	glVertex2f(1.0f, 1.0f);
	glVertex2f(1.0f, 0.0f);
	glEnd();
	// The projection stack is still the current one, so it is popped before switching back to
	// modelview.
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glBlendEquation(GL_FUNC_ADD);
	for (int i = 0; i < 6; i++) {
		if (wasEnabled[i]) {
			glEnable(enables[i]);
		} else {
			glDisable(enables[i]);
		}
	}
}

}

void RB_Begin2D() {
	RB_Set2DDrawing();
	GL_State(GLS_DEPTHFUNC_ALWAYS | GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA);
}

void RB_DrawImageGrid() {
	RB_Begin2D();
	// Waits for earlier GL work, so that the time printed covers the images alone; the second
	// glFinish does the same for the draws themselves.
	glFinish();
	const uint32_t start = Sys_Milliseconds();
	const axList<axImage *> &images = imageManager->images;
	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		// No texture to show. The cell stays empty, because positions come from the index and not
		// from a count of drawn images.
		if (image->textureId == -1) {
			continue;
		}
		// A grid of 20 columns and 15 rows, with the cell size cut to whole units by integer
		// division. Image 47 lands in column 47 % 20 = 7, row 47 / 20 = 2; index 300 and above
		// falls past the fifteenth row.
		float w = static_cast<float>(glConfig.windowWidth / 20);
		float h = static_cast<float>(glConfig.windowHeight / 15);
		const float x = static_cast<float>(i % 20) * w;
		const float y = static_cast<float>(i / 20) * h;
		// Mode 2 scales the cell by the uploaded size relative to 512: a 256 x 512 image takes
		// half the width and the full height, while a 1024 x 1024 one covers its neighbours.
		if (r_showImages.GetInteger() == 2) {
			w *= image->uploadWidth / 512.0f;
			h *= image->uploadHeight / 512.0f;
		}
		image->Bind();
		glBegin(GL_QUADS);
		glTexCoord2f(0.0f, 0.0f);
		glVertex2f(x, y);
		glTexCoord2f(1.0f, 0.0f);
		glVertex2f(x + w, y);
		glTexCoord2f(1.0f, 1.0f);
		glVertex2f(x + w, y + h);
		glTexCoord2f(0.0f, 1.0f);
		glVertex2f(x, y + h);
		glEnd();
	}
	glFinish();
	common->Printf("%i msec to draw all images\n", static_cast<int>(Sys_Milliseconds() - start));
}

// The order matters: the image grid and the alpha fill come first so that the readback includes
// them, and the readback comes before the swap.
void RB_SwapBuffers() {
	if (r_showImages.GetInteger() != 0) {
		RB_DrawImageGrid();
	}
	const int fill = r_fillWindowAlphaChan.GetInteger();
	if (fill == 1 || (fill == -1 && glConfig.fillWindowAlpha)) {
		FillWindowAlpha();
	}
	TakePendingReadback();
	if (r_finish.GetBool()) {
		glFinish();
	}
	if (!r_frontBuffer.GetBool()) {
		GLimp_SwapBuffers();
	}
}

// Runs the linked list in order on the calling thread. The readback request is parked in the two
// file-level pointers, so that RB_SwapBuffers can serve it in the middle of the list.
void RB_ExecuteBackEndCommands(const renderCommand_t *cmds, const int *readbackRect, unsigned char *readbackBuffer) {
	pendingReadbackRect = readbackRect;
	pendingReadbackBuffer = readbackBuffer;
	// With nothing to run, the readback still happens, from whatever the buffer holds, and the
	// time is reported as 0.
	if (!cmds || R_CommandListIsEmpty(cmds)) {
		TakePendingReadback();
		backEnd.msec = 0;
		return;
	}
	// The commands of the list by kind, for r_debugRenderToTexture.
	int views3D = 0, views2D = 0, setBuffers = 0, swaps = 0, copyRenders = 0;
	backEnd.copyFrameBufferCount = 0;
	const uint32_t start = Sys_Milliseconds();
	// No view of this list is drawn yet: nothing is mirrored.
	backEnd.viewDef = nullptr;
	GL_ResetDefaultState();
	imageManager->R_CompleteBackgroundImageLoad();
	for (const renderCommand_t *cmd = cmds; cmd; cmd = cmd->next) {
		switch (cmd->commandId) {
		case RC_NOP:
			break;
		case RC_SET_BUFFER:
			RB_SetBuffer(static_cast<const setBufferCommand_t *>(cmd));
			setBuffers++;
			break;
		case RC_COPY_RENDER:
			RB_CopyRenderCommand(static_cast<const copyRenderCommand_t *>(cmd));
			copyRenders++;
			break;
		case RC_SWAP_BUFFERS:
			RB_SwapBuffers();
			swaps++;
			break;
		case RC_DRAW_VIEW: {
			const drawViewCommand_t *draw = static_cast<const drawViewCommand_t *>(cmd);
			RB_DrawView(draw);
			(draw->view->entityList ? views3D : views2D)++;
			break;
		}
		default:
			common->Error("RB_ExecuteBackEndCommands: bad commandId");
		}
	}
	// Serves a list that contained no swap.
	TakePendingReadback();
	glBindTexture(GL_TEXTURE_2D, 0);
	// The unbind above went straight to GL, so the cached binding of unit 0 is invalidated to
	// match; otherwise a later bind could be taken for redundant.
	backEnd.glState.tmu[0].current2DMap = -1;
	// Elapsed time on this thread, including the swap and a glFinish wait if there was one.
	backEnd.msec = static_cast<int>(Sys_Milliseconds() - start);
	if (r_debugRenderToTexture.GetInteger() == 1) {
		common->Printf("3d: %i, 2d: %i, SetBuf: %i, SwpBuf: %i, CpyRenders: %i, CpyFrameBuf: %i\n", views3D, views2D,
			setBuffers, swaps, copyRenders, backEnd.copyFrameBufferCount);
		backEnd.copyFrameBufferCount = 0;
	}
}
