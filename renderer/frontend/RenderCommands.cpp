#include "renderer/frontend/RenderCommands.h"

#include "renderer/FrameData.h"

renderCommand_t *R_AppendRenderCommand(int bytes) {
	auto *cmd = static_cast<renderCommand_t *>(R_FrameAlloc(bytes));
	cmd->next = nullptr;
	frameData->commandTail->next = cmd;
	frameData->commandTail = cmd;
	return cmd;
}

void R_ResetCommandList() {
	auto *head = static_cast<renderCommand_t *>(R_FrameAlloc(sizeof(renderCommand_t)));
	head->commandId = RC_NOP;
	head->next = nullptr;
	frameData->commandHead = frameData->commandTail = head;
}

bool R_CommandListIsEmpty(const renderCommand_t *head) {
	return head->commandId == RC_NOP && !head->next;
}
