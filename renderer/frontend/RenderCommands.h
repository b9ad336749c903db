// The render commands the front end queues for the back end.
#ifndef VORN3_RENDERER_FRONTEND_RENDERCOMMANDS_H
#define VORN3_RENDERER_FRONTEND_RENDERCOMMANDS_H

#include <cstdint>

class axImage;
struct viewDef_t;

// The numbers of the render commands, in the order the back end knows them.
enum renderCommandId_t : int32_t {
	RC_NOP = 0,
	RC_DRAW_VIEW = 1,
	RC_SET_BUFFER = 2,
	RC_COPY_RENDER = 3,
	RC_SWAP_BUFFERS = 4,
};

// Every node of a frame's command list begins so; the payload follows. All
// nodes come from the frame memory of the set whose list they are on.
struct renderCommand_t {
	int32_t commandId;
	renderCommand_t *next;
};

struct drawViewCommand_t : renderCommand_t {
	viewDef_t *view;
};

// The buffer a frame draws into.
enum drawBuffer_t : int32_t {
	DB_BACK = 0,
	// Under r_frontBuffer.
	DB_FRONT = 1,
};

struct setBufferCommand_t : renderCommand_t {
	drawBuffer_t buffer;
	int32_t frameNumber;
};

// A rectangle of the window, in pixels, copied into an image.
struct copyRenderCommand_t : renderCommand_t {
	int32_t x;
	int32_t y;
	int32_t imageWidth;
	int32_t imageHeight;
	axImage *image;
};

// A new node of the given record size at the current list's tail; the
// caller writes its number and payload.
renderCommand_t *R_AppendRenderCommand(int bytes);
// Queues the view for drawing and counts it; r_showSurfaces reports it.
void R_QueueDrawView(viewDef_t *view);
// Starts the current set's list anew with a lone RC_NOP.
void R_ResetCommandList();
// A lone RC_NOP: nothing for the back end to run.
bool R_CommandListIsEmpty(const renderCommand_t *head);

#endif
