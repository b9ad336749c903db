#include "framework/Console.h"

#include "framework/FileSystem.h"
#include "lib/core/Str.h"

// The console's least form: no screen yet, so prints are not kept; the
// command history goes through the history file unchanged.
class axConsoleLocal : public axConsole {
public:
	static constexpr int COMMAND_HISTORY = 64;

	void Init() override {}
	void Shutdown() override {}
	void LoadGraphics() override {}
	void Print(const char *) override {}
	void ClearNotifyLines() override {}
	void LoadHistory() override;
	void SaveHistory() override;

private:
	axStr historyLines[COMMAND_HISTORY];
	int historyCount = 0;
};

void axConsoleLocal::LoadHistory() {
	axFile *file = fileSystem->OpenFileRead("consolehistory.dat", false);
	if (!file) {
		return;
	}
	int count = 0;
	while (count < COMMAND_HISTORY && file->Tell() < file->Length()) {
		if (!file->ReadString(historyLines[count])) {
			break;
		}
		count++;
	}
	historyCount = count;
	fileSystem->CloseFile(file);
}

void axConsoleLocal::SaveHistory() {
	axFile *file = fileSystem->OpenFileWrite("consolehistory.dat");
	if (!file) {
		return;
	}
	for (int i = 0; i < COMMAND_HISTORY; i++) {
		const axStr &line = historyLines[(historyCount + i) % COMMAND_HISTORY];
		if (line.Length()) {
			file->WriteString(line.Text());
		}
	}
	fileSystem->CloseFile(file);
}

static axConsoleLocal consoleLocal;
axConsole *console = &consoleLocal;
