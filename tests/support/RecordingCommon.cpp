// The recording common object: keeping prints, warnings and errors, and stopping the session.
#include "tests/support/RecordingCommon.h"

#include <cstdio>

#include "framework/session/Session.h"
#include "lib/text/LangDict.h"

namespace {

// Text beyond 16383 characters is cut, as vsnprintf keeps the last byte of the buffer for the
// terminator.
std::string Format(const char *fmt, va_list args) {
	char text[16384];
	std::vsnprintf(text, sizeof(text), fmt, args);
	return text;
}

}

// Needs the enclosing function's last named parameter to be called fmt. It declares args as well
// as the string, so it fits only once in a scope.
#define AX_FORMAT_ARGS(into)                                                                                           \
	va_list args;                                                                                                      \
	va_start(args, fmt);                                                                                               \
	std::string into = Format(fmt, args);                                                                              \
	va_end(args)

void axRecordingCommon::Printf(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	// Text goes to printed only when the redirection does not take it, so it never lands in both.
	if (!redirect.Print(text.c_str())) {
		printed += text;
	}
}

void axRecordingCommon::VPrintf(const char *fmt, va_list args) {
	const std::string text = Format(fmt, args);
	if (!redirect.Print(text.c_str())) {
		printed += text;
	}
}

void axRecordingCommon::DevPrintf(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	// Developer prints bypass the redirection and are kept apart from printed.
	devPrinted += text;
}

void axRecordingCommon::Warning(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	warnings.push_back(text);
}

void axRecordingCommon::DevWarning(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	devWarnings.push_back(text);
}

void axRecordingCommon::Error(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	// Recorded before the session stops, so this message precedes any error the stop itself
	// raises.
	errors.push_back(text);
	// An error inside the stop throws without stopping again.
	if (axSession *session = errorSession) {
		// With the pointer null, a nested Error skips this block and goes straight to its throw,
		// which prevents endless recursion.
		errorSession = nullptr;
		session->Stop();
		errorSession = session;
	}
	throw axException(text.c_str());
}

void axRecordingCommon::FatalError(const char *fmt, ...) {
	AX_FORMAT_ARGS(text);
	// Unlike Error, this leaves errorSession alone and only records and throws.
	fatalErrors.push_back(text);
	throw axRecordedFatalError(text.c_str());
}

void axRecordingCommon::Quit() {
	// Shares FatalError's exception type but adds nothing to fatalErrors; only the text "quit"
	// tells them apart.
	throw axRecordedFatalError("quit");
}

// Leaves errorSession and a running redirection as they are; axCommonRecording resets the session
// itself.
void axRecordingCommon::Clear() {
	printed.clear();
	devPrinted.clear();
	warnings.clear();
	devWarnings.clear();
	errors.clear();
	fatalErrors.clear();
	refreshOnPrint.clear();
	editorToolFlags = 0;
	editorToolArgs = nullptr;
	if (languageDict) {
		// Emptied, not deleted, so references from LanguageDict stay valid across tests.
		languageDict->Clear();
	}
}

axRecordingCommon &TestCommon() {
	static axRecordingCommon common;
	return common;
}

const axLangDict *axRecordingCommon::GetLanguageDict() { return &LanguageDict(); }

axLangDict &axRecordingCommon::LanguageDict() {
	// Created on first use, so GetLanguageDict never returns null.
	if (!languageDict) {
		languageDict = new axLangDict();
	}
	return *languageDict;
}
