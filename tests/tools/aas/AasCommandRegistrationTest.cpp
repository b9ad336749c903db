// The navigation compiler's commands registered as tools that complete map names.
#include <string>
#include <vector>

#include "framework/CommonLocal.h"
#include "tests/tools/aas/AasTest.h"

namespace {

// Registers the commands after the base set-up, then checks what registration brings: completion
// offers the .map file without its folder, and runAAS is refused in a network game.
class AasCommandRegistrationTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		commonLocal.InitCommands();
	}
};

TEST_F(AasCommandRegistrationTest, RegisteredAsToolCommandsCompletingMapNames) {
	files.AddFile("maps/room.map", "");
	files.AddFile("maps/notes.txt", "");
	for (const char *command : {"runAAS", "runAASDir", "runReach"}) {
		// Emptied for each command, or the previous command's names would still be there.
		Candidates().clear();
		cmdSystem->ArgCompletion((std::string(command) + " ").c_str(), Collect);
		EXPECT_EQ(Candidates(), std::vector<std::string>{std::string(command) + " room.map"});
	}
	StartNetworkGame();
	Run("runAAS room\n");
	EXPECT_EQ(common->printed, "Command 'runAAS' not valid in multiplayer mode.\n");
}

} // namespace
