// The platform layer and the wrapper library reading one settings file.
#include <sys/stat.h>

#include "platform/GLLayerOptions.h"
#include "platform/GLLayerSettings.h"
#include "port/vitreo/Settings.h"
#include "tests/port/PortTest.h"

using namespace vitreo;

namespace {

// The platform layer and the library over one file in VitreoPath's directory.
class PlatformSettingsTest : public axPortTest {
protected:
	void TearDown() override {
		SetVitreoBase("");
		axPortTest::TearDown();
	}
	void SetUp() override {
		axPortTest::SetUp();
		SetVitreoBase(prefsDirectory.c_str());
		mkdir((prefsDirectory + "/Vitreo").c_str(), 0777);
		char directory[1024];
		ASSERT_TRUE(VitreoPath("", directory, sizeof(directory)));
		aos::record::SetPrefsDirectory(directory);
	}
};

TEST_F(PlatformSettingsTest, ThePlatformLayersFileIsReadHereKeyByKey) {
	SetDefaultOptions();
	options.bpp = 2;
	options.fullscreen = 1;
	options.inputrate = 22050;
	options.LIBGL_FB = 0;
	options.LIBGL_BLITFULLSCREEN = 0;
	options.j2buttonx = 7;
	write_cfg_egl();
	loadConfigFile();
	EXPECT_EQ(libSettings.bpp, 2);
	EXPECT_EQ(libSettings.fullscreen, 1);
	EXPECT_EQ(libSettings.inputrate, 22050);
	EXPECT_EQ(libSettings.LIBGL_FB, 0);
	EXPECT_EQ(libSettings.j2buttonx, 7);
	// Keys of the library's own that the platform's file lacks keep their defaults.
	EXPECT_EQ(libSettings.LIBGL_COPY, 1);
	EXPECT_EQ(libSettings.LIBGL_FBOMAKECURRENT, 1);
}

TEST_F(PlatformSettingsTest, TheLibrarysFileIsReadByThePlatformLayer) {
	Captured([] { loadConfigFile(); });
	libSettings.vsync = 1;
	libSettings.LIBGL_NOPSA = 0;
	libSettings.LIBGL_COPY = 0;
	writeConfigFile();
	load_cfg_egl();
	EXPECT_EQ(options.vsync, 1);
	EXPECT_EQ(options.LIBGL_NOPSA, 0);
	EXPECT_EQ(options.bpp, 1);
}

}
