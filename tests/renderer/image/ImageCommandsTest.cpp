// The image commands: listings, classes, reloads, combined cube images and the memory report.
#include <sstream>
#include <string>
#include <vector>

#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "tests/renderer/image/ImageManagerTest.h"
#include "tests/support/ImageFileWriter.h"

namespace {

using ImageCommandsTest = ImageManagerTest;

// Splits text at line ends and drops them. Blank lines are kept as empty strings, so positions in
// the result match the printed lines, and a final line end adds no extra entry.
std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

const char *const USAGE = "usage: listImages [ sorted | partial | unloaded | cached | uncached | tagged | "
						  "duplicated | touched | classify | showOverSized ]\n";

TEST_F(ImageCommandsTest, SortedListsShowTheRunningSizeEveryTenLines) {
	for (int i = 0; i < 25; i++) {
		// Each image is 16 pixels wider than the one before, so no two sizes are equal and the
		// sorted order is fixed: t24 first, t0 last.
		LoadedImage(("textures/t" + std::to_string(i)).c_str(), 16 * (i + 1), 16, FMT_RGBA8);
	}
	axImageManager::ListImages_f(axCmdArgs("listImages sorted", false));
	const std::vector<std::string> lines = Lines(recording->printed);
	std::vector<size_t> megLines;
	for (size_t i = 0; i < lines.size(); i++) {
		// Searching backwards from position 0 can match only at the start of the line, so this is
		// a test for the prefix.
		if (lines[i].rfind("-------- ", 0) == 0) {
			megLines.push_back(i);
		}
	}
	// A blank line and the header come first.
	ASSERT_EQ(megLines, (std::vector<size_t>{12, 23}));
	EXPECT_EQ(lines[2].substr(0, 5), "   0:");
	EXPECT_NE(lines[2].find("textures/t24"), std::string::npos);
	EXPECT_NE(lines[28].find("textures/t0"), std::string::npos);
	EXPECT_EQ(lines[30], " 25 images (25 total)");
	// The ten largest images have 25 + 24 + ... + 16 = 205 of the 325 units of 1024 bytes. With a
	// third added for mip levels that is about 280,000 of 444,000 bytes.
	EXPECT_EQ(lines[12], "--------   0.3 of   0.4 megs --------");
}

TEST_F(ImageCommandsTest, OptionsChooseTheListedImages) {
	// The five images differ in one property each, so that an option picks out a known part of
	// them.
	axImage *loaded = LoadedImage("loaded", 4, 4, FMT_RGBA8);
	axImage *compressed = LoadedImage("compressed", 4, 4, FMT_DXT5);
	axImage *unloaded = imageManager->AllocImage("unloaded");
	axImage *twice = LoadedImage("twice", 4, 4, FMT_RGB8);
	// The name equals the earlier one except for case, which counts as a duplicate. Only the first
	// of the pair is listed.
	LoadedImage("TWICE", 8, 8, FMT_RGB8);
	loaded->classification = 1;
	// The count makes the image "touched". Listing it resets the count, which is why the second
	// "listImages touched" below expects no names, and why the order of the rows matters.
	compressed->bindCount = 3;
	(void)unloaded;
	(void)twice;
	const struct {
		const char *command;
		std::vector<std::string> names;
	} cases[] = {
		{"listImages", {"loaded", "compressed", "unloaded", "twice", "TWICE"}},
		{"listImages uncompressed", {"loaded", "unloaded", "twice", "TWICE"}},
		{"listImages UNLOADED", {"unloaded"}},
		{"listImages tagged", {"loaded"}},
		{"listImages duplicated", {"twice"}},
		{"listImages touched", {"compressed"}},
		{"listImages touched", {}},
		{"listImages partial", {}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.command);
		// This clears only the recorded output; the images keep what earlier commands did to them.
		recording->Clear();
		axImageManager::ListImages_f(axCmdArgs(c.command, false));
		std::vector<std::string> names;
		for (const std::string &line : Lines(recording->printed)) {
			// Image rows have their number in the first four columns and a colon after it, which
			// tells them from the header and the totals. The name follows the last space.
			if (line.size() > 5 && line[4] == ':') {
				names.push_back(line.substr(line.rfind(' ') + 1));
			}
		}
		EXPECT_EQ(names, c.names);
	}
	// An unknown option and a surplus argument both print the usage and list nothing.
	for (const char *command : {"listImages bogus", "listImages sorted extra"}) {
		recording->Clear();
		axImageManager::ListImages_f(axCmdArgs(command, false));
		EXPECT_EQ(recording->printed, USAGE);
	}
}

TEST_F(ImageCommandsTest, ClassesTakeTheFirstMatchingPathAndFlagOversizedImages) {
	// 1024 * 1024 * 4 bytes plus a third for mip levels is 5461k. The wide image adds a quarter of
	// that, which makes the 6.7 megabytes of the class.
	LoadedImage("models/characters/big", 1024, 1024, FMT_RGBA8);
	LoadedImage("models/characters/wide", 1024, 256, FMT_RGBA8);
	LoadedImage("models/weapons/gun", 64, 64, FMT_RGBA8);
	LoadedImage("textures/wall", 64, 64, FMT_RGBA8);
	LoadedImage("guis/assets/menu", 64, 64, FMT_RGBA8);
	LoadedImage("sky", 64, 64, FMT_RGBA8);
	axImageManager::ListImages_f(axCmdArgs("listImages oversized", false));
	const std::string &out = recording->printed;
	EXPECT_NE(out.find(" Classification Characters contains 2 images using   6.7 megabytes\n"
					   "  The following images may be oversized\n"
					   "      1024 1024 dflt RGBA8 rept 5461k  models/characters/big\n\n"),
		std::string::npos)
		<< out;
	// The wide image counts towards its class but must not close the list of oversized ones.
	EXPECT_EQ(out.find("wide\n\n"), std::string::npos);
	EXPECT_NE(out.find(" Classification Weapons contains 1 images"), std::string::npos);
	// The gun's path also lies under models/, but it was already taken by the Weapons class, so
	// the general class stays empty.
	EXPECT_NE(out.find(" Classification Other model textures contains 0 images"), std::string::npos);
	EXPECT_NE(out.find(" Classification Guis contains 1 images"), std::string::npos);
	EXPECT_NE(out.find(" Classification World Geometry contains 1 images"), std::string::npos);
	EXPECT_NE(out.find(" Classification Other contains 1 images"), std::string::npos);
}

TEST_F(ImageCommandsTest, ReloadImagesReloadsChangedOrAllImages) {
	// The last argument is the file's time. The later steps rely on it: 10 now, 11 after the
	// change.
	files.AddFile("a.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false), 10);
	axImage *image = imageManager->ImageFromFile("a", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	const int first = image->textureId;

	recording->Clear();
	axImageManager::ReloadImages_f(axCmdArgs("reloadImages", false));
	// The file's time has not changed, so the texture is kept and nothing is reported.
	EXPECT_EQ(image->textureId, first);
	EXPECT_EQ(recording->devPrinted, "");

	// With "all" the image is loaded again although its file is the same, which shows as a new
	// texture.
	axImageManager::ReloadImages_f(axCmdArgs("reloadImages all", false));
	EXPECT_NE(image->textureId, first);
	EXPECT_EQ(recording->devPrinted, "reloading a.\n");

	files.AddFile("a.tga", MakeTGA(MakeTestPicture(8, 8), 2, 24, false), 11);
	recording->Clear();
	axImageManager::ReloadImages_f(axCmdArgs("reloadImages", false));
	EXPECT_EQ(image->uploadWidth, 8);
	EXPECT_EQ(image->timestamp, 11);

	recording->Clear();
	axImageManager::ReloadImages_f(axCmdArgs("reloadImages some", false));
	EXPECT_EQ(recording->printed, "USAGE: reloadImages <all>\n");
}

TEST_F(ImageCommandsTest, CombineCubeImagesStacksTheSixFacesOfEachFrame) {
	// The number of the source file for each face in the order they are read, so the right, back
	// and left pictures do not come in numerical order.
	const int fileForFace[6] = {1, 3, 4, 2, 5, 6};
	for (int file = 1; file <= 6; file++) {
		files.AddFile("env/sky" + std::to_string(file) + "0001.tga", MakeTGA(MakeTestPicture(4, 4), 2, 32, true));
	}
	axImageManager::CombineCubeImages_f(axCmdArgs("combineCubeImages env/sky", false));
	std::string expected;
	for (int face : fileForFace) {
		expected += "reading env/sky" + std::to_string(face) + "0001.tga\n";
	}
	// Frame 1 is complete and gets written. The command then tries frame 2 and ends at its first
	// missing file.
	expected += "writing env/skyCM0001.tga\nreading env/sky10002.tga\nnot found.\n";
	EXPECT_EQ(recording->printed, expected);
	EXPECT_EQ(recording->refreshOnPrint, (std::vector<bool>{true, false}));
	ASSERT_EQ(files.files.count("env/skyCM0001.tga"), 1u);
	const std::string &tga = files.files["env/skyCM0001.tga"].bytes;
	// An 18 byte TGA header is followed by 4 * 24 pixels of 4 bytes, as the six 4 by 4 faces are
	// stacked: 6 * 4 = 24 rows.
	ASSERT_EQ(tga.size(), 18u + 4 * 24 * 4);
	// Bytes 12 and 14 are the low bytes of width and height in a TGA header. The cast keeps values
	// above 127 from turning negative.
	EXPECT_EQ(static_cast<uint8_t>(tga[12]), 4);
	EXPECT_EQ(static_cast<uint8_t>(tga[14]), 24);

	recording->Clear();
	axImageManager::CombineCubeImages_f(axCmdArgs("combineCubeImages", false));
	EXPECT_EQ(recording->printed, "usage: combineCubeImages <baseName>\n"
								  " combines basename[1-6][0001-9999].tga to basenameCM[0001-9999].tga\n"
								  " 1: forward 2:right 3:back 4:left 5:up 6:down\n");
}

TEST_F(ImageCommandsTest, FacesOfDifferentSizesEndTheCommand) {
	for (int file = 1; file <= 6; file++) {
		// Only file 4 is larger. It is the third to be read, so the command has already accepted
		// two faces when it stops.
		const int size = file == 4 ? 8 : 4;
		files.AddFile("sky" + std::to_string(file) + "0001.tga", MakeTGA(MakeTestPicture(size, size), 2, 32, true));
	}
	axImageManager::CombineCubeImages_f(axCmdArgs("combineCubeImages sky", false));
	EXPECT_NE(recording->printed.find("sky40001.tga is not a square of the first face's size.\n"),
		std::string::npos);
	// The combined picture is written only after six matching faces, so a failed frame leaves no
	// partial file.
	EXPECT_EQ(files.files.count("skyCM0001.tga"), 0u);
}

TEST_F(ImageCommandsTest, TheMemoryReportListsImagesLargestFirst) {
	LoadedImage("small", 16, 16, FMT_RGBA8)->references = 2;
	LoadedImage("large", 512, 512, FMT_RGBA8);
	axMemInfo info;
	info.mapName = "maps/test";
	imageManager->PrintMemInfo(&info);
	// The size is four thirds of the top level, rounded down: 1048576 * 4 / 3 = 1398101 and 1024 *
	// 4 / 3 = 1365. Adding up the real mip levels of the small image would give 1364.
	EXPECT_EQ(info.imageBytes, 1398101 + 1365);
	ASSERT_EQ(files.files.count("maps/test_images.txt"), 1u);
	EXPECT_EQ(files.files["maps/test_images.txt"].bytes,
		"  1,398,101   0 large\r\n      1,365   2 small\r\n\r\nTotal image bytes allocated:   1,399,466\r\n");

	// When the report file cannot be opened, the caller's total is left alone, so the 5 must still
	// be there.
	files.refuseWrites = true;
	info.imageBytes = 5;
	imageManager->PrintMemInfo(&info);
	EXPECT_EQ(info.imageBytes, 5);
}

TEST_F(ImageCommandsTest, TheBatchFileKeepsOneLineOfEachCommand) {
	imageManager->StartBuild();
	imageManager->AddDDSCommand("nvdxt -dxt1c -f a.tga\n");
	// The line differs from the first only in case, so it is dropped. The empty and the null
	// command are ignored as well, which leaves four commands.
	imageManager->AddDDSCommand("NVDXT -DXT1C -F A.TGA\n");
	imageManager->AddDDSCommand("");
	imageManager->AddDDSCommand(nullptr);
	for (const char *line : {"b\n", "c\n", "d\n"}) {
		imageManager->AddDDSCommand(line);
	}
	imageManager->FinishBuild(false);
	// Finishing empties the list, so the next build does not repeat these commands.
	EXPECT_EQ(imageManager->ddsList.Num(), 0);
	// Each command is followed by its progress, for example 1 of 4 as 25.0 percent, and the line
	// ends become those of a batch file.
	EXPECT_EQ(files.files["makedds.bat"].bytes,
		"nvdxt -dxt1c -f a.tga\r\n@echo Finished compressing 1 of 4.  25.0 percent done.\r\n"
		"b\r\n@echo Finished compressing 2 of 4.  50.0 percent done.\r\n"
		"c\r\n@echo Finished compressing 3 of 4.  75.0 percent done.\r\n"
		"d\r\n@echo Finished compressing 4 of 4.  100.0 percent done.\r\n");

	// With duplicates removed the existing file's commands are merged once.
	files.AddFile("makedds.bat", "x\r\ny\r\nx\r\nunended");
	imageManager->AddDDSCommand("lost\n");
	imageManager->FinishBuild(true);
	// The merged result goes to a second file and leaves the first as it is. The repeated x is
	// written once, and the last piece, which has no line end, is not taken as a command.
	EXPECT_EQ(files.files["makedds2.bat"].bytes,
		"x\r\n@echo Finished compressing 1 of 2.  50.0 percent done.\r\n"
		"y\r\n@echo Finished compressing 2 of 2.  100.0 percent done.\r\n");
}

}
