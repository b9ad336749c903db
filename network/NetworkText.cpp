// The network's texts and clock: language keys, chat lines, player names
// and the settings a server's dictionary sets.
#include "network/NetworkText.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "platform/Sys.h"

namespace {

// Quotes, separators and line breaks would end the argument or the command.
axStr ChatArgument(const char *text) {
	// The characters are dropped, not escaped: a";b becomes ab. text must not be null, as the loop
	// reads it at once.
	axStr clean;
	for (const char *c = text; *c; c++) {
		if (*c != '"' && *c != ';' && *c != '\n' && *c != '\r') {
			clean.Append(*c);
		}
	}
	return clean;
}

}

const char *Net_Translate(const char *text) {
	return axLib::common->GetLanguageDict()->GetString(text);
}

int32_t Net_Milliseconds() {
	// Until axLib::sys is set the clock reads 0.
	return axLib::sys ? static_cast<int32_t>(axLib::sys->GetMilliseconds()) : 0;
}

int32_t Net_AdvanceClock(int32_t &realTime, int32_t &clock, int32_t clamp) {
	const int32_t now = Net_Milliseconds();
	int32_t elapsed = now - realTime;
	// Stored before the clamping, so time beyond clamp is lost and not caught up later. With clamp
	// 100 and 250 ms gone by, clock moves by 100 and the next call measures from now.
	realTime = now;
	if (elapsed < 0) {
		elapsed = 0;
	} else if (elapsed > clamp) {
		elapsed = clamp;
	}
	clock += elapsed;
	return elapsed;
}

void Net_AddChatLine(const char *name, const char *text) {
	axStr command;
	// The quotes here are the only ones in the command, since ChatArgument strips them from both
	// parts.
	axStr::Format(command, "addChatLine \"%s^0 %s\"", ChatArgument(name).Text(), ChatArgument(text).Text());
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, command.Text());
}

const char *Net_PlayerName(const axDict &userInfo, const char *missing) {
	return userInfo.GetString("ui_name", missing);
}

void Net_SetFlaggedCVarsFromDict(const axDict &dict, int32_t flag) {
	axDict owned;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict.GetKeyVal(i);
		const axCVar *var = cvarSystem->Find(kv->GetKey().Text());
		// Names without a variable here are skipped. If flag holds several bits, one match is
		// enough.
		if (var && (var->GetFlags() & flag)) {
			owned.Set(kv->GetKey().Text(), kv->GetValue().Text());
		}
	}
	cvarSystem->SetCVarsFromDict(owned);
}
