// The system's dialogs in "guis/msg.gui": message boxes, prompts and the
// progress of a background download.
#include "framework/CVarSystem.h"
#include "framework/CommonLocal.h"
#include "framework/filesystem/DownloadJob.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"
#include "platform/Threads.h"
#include "framework/services/RenderSystem.h"

namespace {

// The measures of FormatBestUnit.
constexpr int MEASURE_SIZE = 0;
constexpr int MEASURE_BANDWIDTH = 1;

const char *Localized(const char *key) {
	return common->GetLanguageDict()->GetString(key);
}

// A closed box: the GUI behind it in front again.
void CloseBox(axSessionLocal &s, int result) {
	s.activeGui = s.msgBoxRestoreGui;
	// MessageBoxSanityCheck takes a set msgBoxRestoreGui for a box still open, so it must be
	// cleared here before another box can open.
	s.msgBoxRestoreGui = nullptr;
	// Clearing the flag is what ends the frame loops in MessageBox and DownloadProgressBox.
	s.msgBoxRunning = false;
	s.msgBoxResult = result;
}

}

bool axSessionLocal::MessageBoxSanityCheck() {
	if (!common->IsInitialized()) {
		common->DevPrintf("message box sanity check: !common->IsInitialized()\n");
		return false;
	}
	if (!msgBoxGui) {
		return false;
	}
	// A stored GUI means a box is already up. Opening a second one would overwrite the pointer and
	// lose the way back to the GUI behind the first.
	if (msgBoxRestoreGui) {
		common->DevPrintf("message box sanity check: recursed\n");
		return false;
	}
	if (cvarSystem->GetCVarInteger("net_serverDedicated")) {
		common->DevPrintf("message box sanity check: not compatible with dedicated server\n");
		return false;
	}
	return true;
}

// Returns null for a box that does not wait, was refused or was stopped, and for a declined
// prompt. Otherwise the result points into msgBoxCommands, so a caller must use it before the next
// box overwrites those strings.
const char *axSessionLocal::MessageBox(msgBoxType_t type, const char *message, const char *title, bool wait,
	const char *fire_yes, const char *fire_no, bool network) {
	message = message ? message : "";
	title = title ? title : "";
	// Without a window nobody sees the box, let alone answers it: its words
	// go to the console, and a box that waits takes the answer that commits
	// to nothing, so that what its caller does next (a disconnect) runs.
	const bool unseen = !renderSystem->IsOpenGLRunning();
	if (unseen) {
		common->Printf("MessageBox: %s - %s\n", title, message);
	} else {
		common->DevPrintf("MessageBox: %s - %s\n", title, message);
	}
	// The check comes after the printing, so the words of a refused box still reach the console.
	if (!MessageBoxSanityCheck()) {
		return nullptr;
	}
	if (unseen) {
		return wait ? AnswerUnseen(type, fire_yes, fire_no) : nullptr;
	}
	msgBoxGui->SetStateString("title", title);
	msgBoxGui->SetStateString("message", message);
	// The GUI has two layouts and exactly one is shown: the wait box, which gets no buttons here,
	// or the ordinary message box.
	const bool waitBox = type == MSG_WAIT;
	msgBoxGui->SetStateString("visible_msgbox", waitBox ? "0" : "1");
	msgBoxGui->SetStateString("visible_waitbox", waitBox ? "1" : "0");
	msgBoxGui->SetStateString("visible_entry", "0");
	switch (type) {
	case MSG_WAIT:
		break;
	case MSG_OK:
	case MSG_ABORT:
		// Both types use the single middle button and differ only in its label. Pressing it gives
		// result 0, so fire_yes is its command.
		msgBoxGui->SetStateString("mid", Localized(type == MSG_OK ? "#str_04339" : "#str_04340"));
		msgBoxGui->SetStateString("visible_mid", "1");
		msgBoxGui->SetStateString("visible_left", "0");
		msgBoxGui->SetStateString("visible_right", "0");
		break;
	case MSG_OKCANCEL:
	case MSG_YESNO:
	case MSG_PROMPT:
		// Left gives result 0 and right gives 1, matching fire_yes and fire_no. Only MSG_YESNO has
		// its own pair of labels; AnswerUnseen repeats this choice and must be kept in step.
		msgBoxGui->SetStateString("left", Localized(type == MSG_YESNO ? "#str_04341" : "#str_04339"));
		msgBoxGui->SetStateString("right", Localized(type == MSG_YESNO ? "#str_04342" : "#str_04340"));
		msgBoxGui->SetStateString("visible_mid", "0");
		msgBoxGui->SetStateString("visible_left", "1");
		msgBoxGui->SetStateString("visible_right", "1");
		if (type == MSG_PROMPT) {
			msgBoxGui->SetStateString("visible_entry", "1");
			msgBoxGui->HandleNamedEvent("Prompt");
		}
		break;
	case MSG_INFO:
		msgBoxGui->SetStateString("mid", "");
		msgBoxGui->SetStateString("visible_mid", "0");
		msgBoxGui->SetStateString("visible_left", "0");
		msgBoxGui->SetStateString("visible_right", "0");
		break;
	default:
		common->Printf("axSessionLocal::MessageBox: unknown msg box type\n");
		break;
	}
	// A null command is stored as empty text. A pressed button without a command therefore returns
	// "", which a waiting caller can tell from the null of a stopped box.
	msgBoxCommands[0] = fire_yes ? fire_yes : "";
	msgBoxCommands[1] = fire_no ? fire_no : "";
	// The GUI in front is remembered before the box takes its place; in the other order the box
	// would be restored to itself.
	msgBoxRestoreGui = activeGui;
	activeGui = msgBoxGui;
	msgBoxGui->SetCursor(325, 290);
	msgBoxGui->Activate(true, com_frameTime);
	msgBoxRunning = true;
	// -1 stands for no answer. It stays when the box is closed by "stop"; a button replaces it
	// with 0 or 1, the index into msgBoxCommands.
	msgBoxResult = -1;
	// A box that does not wait stays in front after this return. Its command is dispatched later
	// by HandleMsgCommands, when a button is pressed.
	if (!wait) {
		return nullptr;
	}
	// The first frame never answers: the key that opened the box may still be down.
	msgBoxIgnoreButtons = true;
	common->GUIFrame(true, network);
	msgBoxIgnoreButtons = false;
	// Frames keep running here until a command handled during one of them reaches CloseBox.
	while (msgBoxRunning) {
		common->GUIFrame(true, network);
	}
	if (msgBoxResult < 0) {
		return nullptr;
	}
	// Only the left button, result 0, accepts the typed text. The text takes the place of the left
	// command, so the returned pointer refers to the session's string and not to the GUI's state.
	if (type == MSG_PROMPT) {
		if (msgBoxResult != 0) {
			return nullptr;
		}
		msgBoxCommands[0] = msgBoxGui->State().GetString("str_entry");
		return msgBoxCommands[0].Text();
	}
	return msgBoxCommands[msgBoxResult].Text();
}

// Stands in for the button press and gives the same kind of return value as MessageBox. For
// example, MSG_YESNO gives result 1 and returns fire_no, while MSG_OK gives 0 and returns
// fire_yes.
const char *axSessionLocal::AnswerUnseen(msgBoxType_t type, const char *fire_yes, const char *fire_no) {
	// The one button of a box that has one; the second, which declines, of
	// a box that has two; none of a box without buttons.
	int result;
	switch (type) {
	case MSG_OK:
	case MSG_ABORT:
		result = 0;
		break;
	case MSG_OKCANCEL:
	case MSG_YESNO:
	case MSG_PROMPT:
		result = 1;
		break;
	default:
		return nullptr;
	}
	msgBoxCommands[0] = fire_yes ? fire_yes : "";
	msgBoxCommands[1] = fire_no ? fire_no : "";
	const char *const buttons[] = {type == MSG_ABORT ? "#str_04340" : "#str_04339",
		type == MSG_YESNO ? "#str_04342" : "#str_04340"};
	common->Printf("MessageBox: no window to answer in, taken: %s\n", Localized(buttons[result]));
	// As the button would: the answer also goes to the GUI in front.
	if (msgBoxCommands[result].Length()) {
		DispatchCommand(activeGui, msgBoxCommands[result].Text());
	}
	// A declined prompt gives no text.
	return type == MSG_PROMPT ? nullptr : msgBoxCommands[result].Text();
}

void axSessionLocal::StopMessageBox() {
	if (activeGui && activeGui == msgBoxGui) {
		if (msgBoxIgnoreButtons) {
			common->DevPrintf("MessageBox HandleMsgCommands 1st frame ignore\n");
		}
		HandleMsgCommands("stop");
	}
}

void axSessionLocal::HandleMsgCommands(const char *menuCommand) {
	// "stop" is tested before the first-frame guard, so it closes a box even while the buttons are
	// ignored.
	if (!axStr::CompareNoCase(menuCommand, "stop")) {
		CloseBox(*this, -1);
		return;
	}
	if (msgBoxIgnoreButtons) {
		common->DevPrintf("MessageBox HandleMsgCommands 1st frame ignore\n");
		return;
	}
	int result;
	if (!axStr::CompareNoCase(menuCommand, "mid") || !axStr::CompareNoCase(menuCommand, "left")) {
		result = 0;
	} else if (!axStr::CompareNoCase(menuCommand, "right")) {
		result = 1;
	} else {
		return;
	}
	// The box is closed before its command is dispatched: activeGui is then the GUI behind it,
	// which receives the command, and a command that opens another box is not refused as
	// recursion.
	CloseBox(*this, result);
	// The answer stays valid for the caller of a modal box.
	const axStr answer = msgBoxCommands[result];
	DispatchCommand(activeGui, answer.Text());
}

// Blocks, running GUI frames, until the job reports completion, even after a cancel. The progress
// value runs from progressStart to progressEnd, so the caller can give this job just a part of the
// bar.
void axSessionLocal::DownloadProgressBox(downloadJob_t *job, const char *title, int progressStart, int progressEnd) {
	const uint32_t start = Sys_Milliseconds();
	int lastTotal = 0;
	int lastReceived = 0;
	if (!MessageBoxSanityCheck()) {
		return;
	}
	msgBoxGui->SetStateString("visible_msgbox", "1");
	msgBoxGui->SetStateString("visible_waitbox", "0");
	msgBoxGui->SetStateString("visible_entry", "0");
	msgBoxGui->SetStateString("mid", "Cancel");
	msgBoxGui->SetStateString("visible_mid", "1");
	msgBoxGui->SetStateString("visible_left", "0");
	msgBoxGui->SetStateString("visible_right", "0");
	msgBoxGui->SetStateString("title", title ? title : "");
	msgBoxGui->SetStateString("message", "Connecting..");
	msgBoxRunning = true;
	msgBoxRestoreGui = activeGui;
	activeGui = msgBoxGui;
	for (;;) {
		while (msgBoxRunning) {
			common->GUIFrame(true, false);
			if (job->completed.load(std::memory_order_acquire)) {
				activeGui = msgBoxRestoreGui;
				msgBoxRestoreGui = nullptr;
				return;
			}
			const int total = job->bytesTotal.load(std::memory_order_acquire);
			const int received = job->bytesNow.load(std::memory_order_acquire);
			// With unchanged counts the texts need no rebuilding; the loop goes straight to the
			// next frame, so the box keeps being drawn.
			if (total == lastTotal && received == lastReceived) {
				continue;
			}
			lastTotal = total;
			lastReceived = received;
			const int elapsed = static_cast<int>(Sys_Milliseconds() - start);
			axStr receivedText, rateText, message;
			receivedText.FormatBestUnit("%.2f", static_cast<float>(received), MEASURE_SIZE);
			if (elapsed > 2000) {
				rateText.FormatBestUnit("%.1f", 1000.0f * received / elapsed, MEASURE_BANDWIDTH);
			} else {
				rateText = "-- KB/s";
			}
			// A total of zero means the size is not known: the text then has no total or remaining
			// time, and the bar stays at 0.
			if (total) {
				axStr totalText;
				totalText.FormatBestUnit("%.2f", static_cast<float>(total), MEASURE_SIZE);
				if (elapsed >= 2000) {
					axStr remaining;
					// Assumes the average rate so far continues. With 1 MB of 4 MB received after
					// 3000 ms, (4 - 1) * 0.001 * 3000 gives 9 sec.
					axStr::Format(remaining, "%.0f sec",
						(static_cast<float>(total) / received - 1.0f) * 0.001f * elapsed);
					axStr::Format(message, "%s / %s ( %s - %s )", receivedText.Text(), totalText.Text(),
						rateText.Text(), remaining.Text());
				} else {
					axStr::Format(message, "%s / %s", receivedText.Text(), totalText.Text());
				}
				// The product is formed in 64 bits, since a range of 100 times 30,000,000 bytes
				// already exceeds an int. From 10 to 50, with 256 of 1024 bytes received, the
				// result is 10 + 40 * 256 / 1024 = 20.
				msgBoxGui->SetStateString("progress", axStr::FormatRotating("%d",
					progressStart + static_cast<int>(static_cast<int64_t>(progressEnd - progressStart) * received / total)));
			} else {
				if (elapsed >= 2000) {
					axStr::Format(message, "%s - %s", receivedText.Text(), rateText.Text());
				} else {
					message = receivedText;
				}
				msgBoxGui->SetStateString("progress", "0");
			}
			msgBoxGui->SetStateString("message", message.Text());
		}
		// Cancelled: the box stays until the download thread lets the job go.
		job->state.store(DOWNLOAD_STATE_ABORTED, std::memory_order_release);
		msgBoxGui->SetStateString("title", "Aborting..");
		// The cancel button is hidden, as the abort has already been requested.
		msgBoxGui->SetStateString("visible_mid", "0");
		msgBoxRunning = true;
		// The cancel went through CloseBox, which put the earlier GUI back in front. The box is
		// therefore installed again, and the inner loop resumes until completed is set.
		msgBoxRestoreGui = activeGui;
		activeGui = msgBoxGui;
	}
}
