// Printing, warnings, output redirection and the errors that drop back to
// the console or end the program.
#include "framework/CommonLocal.h"

#include <cstdio>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Console.h"
#include "framework/session/Session.h"
#include "lib/core/Exception.h"
#include "platform/Clipboard.h"
#include "platform/GLimp.h"
#include "platform/Process.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"
#include "framework/services/RenderSystem.h"

int32_t com_lastErrorMsec = 0;
int32_t com_errorBurst = 0;
bool com_errorSeen = false;

void axCommonLocal::Printf(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	VPrintf(fmt, args);
	va_end(args);
}

void axCommonLocal::VPrintf(const char *fmt, va_list args) {
	// Nothing is printed before the variable system is up.
	if (!cvarSystem->IsInitialized()) {
		return;
	}
	char msg[MAX_PRINT_MSG];
	int used = 0;
	if (const int stamps = com_timestampPrints.GetInteger()) {
		const uint32_t now = Sys_Milliseconds();
		used = axStr::snPrintf(msg, sizeof(msg), "[%u]", stamps == 1 ? now / 1000 : now);
	}
	if (axStr::vsnPrintf(msg + used, sizeof(msg) - used, fmt, args) < 0) {
		msg[sizeof(msg) - 2] = '\n';
		msg[sizeof(msg) - 1] = '\0';
		std::printf("axCommon::VPrintf: truncated to %zd characters\n", std::strlen(msg) - 1);
	}

	if (redirect.Print(msg)) {
		return;
	}

	console->Print(msg);
	axStr::RemoveColors(msg);
	if (!com_enableDebuggerServer.GetBool() || !(com_toolFlags & EDITOR_DEBUGGER)) {
		Sys_Printf("%s", msg);
	}
	if (errorInProgress != ERROR_FATAL && session) {
		if (printRefreshesScreen && !glimpRenderThreadEnabled) {
			session->UpdateScreen(true);
		}
		session->PacifierUpdate();
	}
}

void axCommonLocal::DevPrintf(const char *fmt, ...) {
	if (!cvarSystem->IsInitialized() || !com_developer.GetBool()) {
		return;
	}
	char msg[MAX_PRINT_MSG];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(msg, sizeof(msg), fmt, args);
	va_end(args);
	msg[sizeof(msg) - 1] = '\0';

	// Developer prints never redraw the screen.
	const bool refresh = printRefreshesScreen;
	printRefreshesScreen = false;
	Printf("^1%s", msg);
	printRefreshesScreen = refresh;
}

void axCommonLocal::Warning(const char *, ...) {}

void axCommonLocal::DevWarning(const char *, ...) {}

void axCommonLocal::PrintWarnings() {}

void axCommonLocal::ClearWarnings(const char *reason) {
	warningTitle = reason;
	warnings.Clear();
}

void axCommonLocal::StartOutputRedirect(char *buffer, int size, redirectFlush_t flush) {
	redirect.Start(buffer, size, flush);
}

void axCommonLocal::EndOutputRedirect() {
	redirect.End();
}

void axCommonLocal::Error(const char *fmt, ...) {
	printRefreshesScreen = false;

	int level = cvarSystem->GetCVarInteger("fs_copyfiles") ? ERROR_FATAL : ERROR_DROP;
	// Before the window exists an error has nothing to drop back to; once
	// start-up is done, a dedicated server or a run without the renderer
	// drops the command or map as a window does.
	const bool headless = !renderSystem->IsOpenGLRunning();
	if (headless && !isFullyInitialized) {
		level = ERROR_FATAL;
	}
	if (errorInProgress != ERROR_NONE) {
		// An error while a fatal one is handled ends the process at once, as a failure.
		if (errorInProgress == ERROR_FATAL) {
			Sys_ExitProcess(1);
		}
		level = ERROR_FATAL;
	}

	// The fifth error in a run of errors each less than 100 ms apart is
	// fatal; the first error of all has no error before it.
	const int32_t now = static_cast<int32_t>(Sys_Milliseconds());
	if (com_errorSeen && now - com_lastErrorMsec < 100) {
		if (++com_errorBurst > 3) {
			level = ERROR_FATAL;
		}
	} else {
		com_errorBurst = 0;
	}
	com_lastErrorMsec = now;
	com_errorSeen = true;

	errorInProgress = level;
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(lastErrorText, sizeof(lastErrorText), fmt, args);
	va_end(args);
	lastErrorText[sizeof(lastErrorText) - 1] = '\0';

	Sys_SetClipboardData(lastErrorText);
	const axStr text = lastErrorText;
	if (errors.FindIndex(text) < 0) {
		errors.Append(text);
	}

	if (com_toolFlags & (EDITOR_GUI | EDITOR_DEBUGGER)) {
		errorInProgress = ERROR_NONE;
		throw axException(lastErrorText);
	}

	if (session) {
		session->Stop();
	}
	Printf("********************\nERROR: %s\n********************\n", lastErrorText);

	if (level == ERROR_DROP) {
		if (headless && commandLineRunning) {
			commandLineFailed = true;
		}
		errorInProgress = ERROR_NONE;
		throw axException(lastErrorText);
	}
	if (cvarSystem->GetCVarBool("r_fullscreen")) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "vid_restart partial windowed\n");
	}
	Shutdown();
	Sys_Error("%s", lastErrorText);
}

void axCommonLocal::FatalError(const char *fmt, ...) {
	va_list args;
	if (errorInProgress != ERROR_NONE) {
		// A fatal error inside another: report both and end as a failure, without a second shutdown.
		Sys_Printf("FATAL: recursed fatal error:\n%s\n", lastErrorText);
		va_start(args, fmt);
		axStr::vsnPrintf(lastErrorText, sizeof(lastErrorText), fmt, args);
		va_end(args);
		lastErrorText[sizeof(lastErrorText) - 1] = '\0';
		Sys_Printf("%s\n", lastErrorText);
		Sys_ExitProcess(1);
	}

	errorInProgress = ERROR_FATAL;
	va_start(args, fmt);
	axStr::vsnPrintf(lastErrorText, sizeof(lastErrorText), fmt, args);
	va_end(args);
	lastErrorText[sizeof(lastErrorText) - 1] = '\0';
	if (cvarSystem->GetCVarBool("r_fullscreen")) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "vid_restart partial windowed\n");
	}
	Sys_Printf("shutting down: %s\n", lastErrorText);
	Shutdown();
	Sys_Error("%s", lastErrorText);
}
