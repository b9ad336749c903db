// Appending to a frame's render command list, and the draw-view command.
#include "renderer/frontend/RenderCommands.h"

#include "framework/Common.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"

// Keeps the current frame data's singly linked command list. A reset plants an RC_NOP head, so an
// append can link through commandTail without a null test.
renderCommand_t *R_AppendRenderCommand(int bytes) {
	auto *cmd = static_cast<renderCommand_t *>(R_FrameAlloc(bytes));
	cmd->next = nullptr;
	frameData->commandTail->next = cmd;
	frameData->commandTail = cmd;
	return cmd;
}

void R_QueueDrawView(viewDef_t *view) {
	auto *cmd = static_cast<drawViewCommand_t *>(R_AppendRenderCommand(sizeof(drawViewCommand_t)));
	cmd->commandId = RC_DRAW_VIEW;
	cmd->view = view;
	frameCounters.viewsCount++;
	if (r_showSurfaces.GetBool()) {
		axLib::common->Printf("view:%p surfs:%i\n", static_cast<void *>(view), view->drawSurfaceCount);
	}
}

// Head and tail must move together: a tail left on the old list would take the next command with
// it.
void R_ResetCommandList() {
	auto *head = static_cast<renderCommand_t *>(R_FrameAlloc(sizeof(renderCommand_t)));
	head->commandId = RC_NOP;
	head->next = nullptr;
	frameData->commandHead = frameData->commandTail = head;
}

// Any appended command hangs behind the head, so the test needs no walk.
bool R_CommandListIsEmpty(const renderCommand_t *head) {
	return head->commandId == RC_NOP && !head->next;
}
