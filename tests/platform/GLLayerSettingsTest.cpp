// The GL layer's settings: the first-run defaults, applying, withdrawing and reading them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/GLLayer.h"
#include "platform/GLLayerOptions.h"
#include "platform/GLLayerSettings.h"
#include "platform/Paths.h"
#include "tests/support/GameTree.h"

namespace {

// A configuration path of its own and no LIBGL_ variables, with the
// settings module as the program starts.
class GLLayerSettingsTest : public testing::Test {
protected:
	// The settings module keeps its state in globals that outlive a test, so they are put back by
	// hand. With envApplyPending at 0 the next initialyzeENV_gl4es call is a first one, which
	// loads and exports; at 1 it applies.
	void SetUp() override {
		root = MakeTempDirectory("vorn3-vitreo");
		SetVitreoBase(root.c_str());
		vitreo = root + "/Vitreo/";
		for (int option = 0; option < LAYER_OPTIONS; option++) {
			unsetenv(LayerOptionName(option));
		}
		eglDebugFlag = 0;
		envApplyPending = 0;
		layerMessagesOn = 0;
		glLayer = {};
	}
	void TearDown() override {
		RemoveTree(root);
		SetVitreoBase("");
	}

	// An empty file reads as an empty text; only a file that could not be opened gives
	// "<missing>", because the copy sets a failure on the string stream and not on the file.
	std::string Read(const std::string &name) const {
		std::ifstream file(vitreo + name, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return file ? text.str() : "<missing>";
	}
	void WriteSettings(const std::string &text) const { WriteTreeFile(vitreo + "vitreo.cfg", text); }
	// The marker tells an unset variable from one that is set but empty.
	static std::string Env(const char *name) {
		const char *value = std::getenv(name);
		return value ? value : "<unset>";
	}
	// SetDefaultOptions writes to the global options, so the current values are saved and put
	// back. That lets a test compare options with Defaults() in one expression.
	static eglOptions_t Defaults() {
		const eglOptions_t saved = options;
		SetDefaultOptions();
		const eglOptions_t defaults = options;
		options = saved;
		return defaults;
	}

	std::string root;
	std::string vitreo;
};

// Comparing raw bytes covers a field added to eglOptions_t later without a change here.
bool SameOptions(const eglOptions_t &a, const eglOptions_t &b) {
	return std::memcmp(&a, &b, sizeof(a)) == 0;
}

}

TEST_F(GLLayerSettingsTest, FirstStartWritesTheDefaultsAndExportsThem) {
	initialyzeENV_gl4es();
	// The first call leaves the apply step pending for the second.
	EXPECT_EQ(envApplyPending, 1);
	const std::string text = Read("vitreo.cfg");
	std::istringstream lines(text);
	std::string line;
	std::getline(lines, line);
	EXPECT_EQ(line, "# Vitreo GL layer settings");
	std::getline(lines, line);
	EXPECT_EQ(line, "");
	// Each setting takes two lines, its comment and then its key with the default. The comment
	// text holds its own line end, which getline strips, so it is added back.
	for (const eglSetting_t &setting : eglSettings) {
		std::getline(lines, line);
		EXPECT_EQ(line + "\n", setting.comment);
		std::getline(lines, line);
		EXPECT_EQ(line, std::string(setting.key) + " " + std::to_string(setting.defaultValue));
	}
	std::getline(lines, line);
	EXPECT_EQ(line, "");
	EXPECT_FALSE(std::getline(lines, line)) << "text after the closing empty line";
	for (const char *entry : {"# Select Bpp\nbpp 1\n", "# AHI inputrate option\nsound 1\n", "# no stereo\nnostereo 0\n",
			 "# AHI nostereo option\nnostereo 0\n", "# j2buttonstart\nj2buttonstart 4\n",
			 "# LIBGL_ALPHAHACK\nLIBGL_ALPHAHACK 0\n# LIBGL_BLITFB0\nLIBGL_BLITFB0 0\n# LIBGL_ES\nLIBGL_ES 1\n"}) {
		EXPECT_NE(text.find(entry), std::string::npos) << entry;
	}

	// The first-run export: each file's own number goes to the environment.
	const struct {
		const char *name;
		const char *file;
	} exported[] = {{"LIBGL_ALPHAHACK", "0"}, {"LIBGL_BLITFB0", "0"}, {"LIBGL_ES", "2"}, {"LIBGL_FB", "2"},
		{"LIBGL_BLITFULLSCREEN", "1"}, {"LIBGL_FORCENPOT", "1"}, {"LIBGL_FPS", "0"}, {"LIBGL_GL", "20"},
		{"LIBGL_LOGSHADERERROR", "0"}, {"LIBGL_MIPMAP", "3"}, {"LIBGL_NODOWNSAMPLING", "1"}, {"LIBGL_NOLUMALPHA", "1"},
		{"LIBGL_NOVAOCACHE", "1"}, {"LIBGL_RECYCLEFBO", "0"}, {"LIBGL_SILENTSTUB", "1"}, {"LIBGL_STACKTRACE", "1"},
		{"LIBGL_TEXCOPY", "0"}, {"LIBGL_FBOFORCETEX", "1"}, {"LIBGL_VABGRA", "1"}, {"LIBGL_VSYNC", "0"},
		{"LIBGL_BLENDCOLOR", "1"}, {"LIBGL_BLENDHACK", "0"}, {"LIBGL_NOBANNER", "1"}, {"LIBGL_NOHIGHP", "0"},
		{"LIBGL_NOPSA", "1"}, {"LIBGL_USEVBO", "1"}, {"LIBGL_NOARBPROGRAM", "0"}};
	// A new layer switch stops the build until it has a row in this table.
	static_assert(sizeof(exported) / sizeof(exported[0]) == LAYER_OPTIONS, "every switch");
	for (const auto &option : exported) {
		// The exported number need not be the one in vitreo.cfg: LIBGL_ES stands there as 1 and is
		// exported as 2. Its file ends in a newline, the variable does not.
		EXPECT_EQ(Read(option.name), std::string(option.file) + "\n") << option.name;
		EXPECT_EQ(Env(option.name), option.file) << option.name;
	}
	// The layer's own settings are left to its reading of the environment.
	EXPECT_EQ(glLayer.value[LAYER_FB], 0);

	// Read back, the file yields exactly the defaults, and exports nothing.
	unsetenv("LIBGL_ES");
	// 99 is not the default, so equality below proves that loading replaced it.
	options.bpp = 99;
	load_cfg_egl();
	EXPECT_TRUE(SameOptions(options, Defaults()));
	EXPECT_EQ(Env("LIBGL_ES"), "<unset>");
}

TEST_F(GLLayerSettingsTest, ApplySetsFilesVariablesAndTheLayer) {
	WriteSettings("bpp 1\n");
	initialyzeENV_gl4es();
	// Raised between the two calls to show that the apply step lowers it again.
	layerMessagesOn = 1;
	initialyzeENV_gl4es();
	EXPECT_EQ(envApplyPending, 0);
	EXPECT_EQ(layerMessagesOn, 0);
	// File and variable are separate columns because LIBGL_FB differs between them: its file holds
	// 2 while the variable and the layer get 1. The first-run export gave the variable 2.
	const struct {
		glLayerOption_t option;
		const char *file;
		const char *env;
		int layer;
	} expected[] = {{LAYER_ES, "2\n", "2", 2}, {LAYER_FB, "2\n", "1", 1}, {LAYER_GL, "20\n", "20", 20},
		{LAYER_MIPMAP, "3\n", "3", 3}, {LAYER_USEVBO, "1\n", "1", 1}, {LAYER_NOBANNER, "1\n", "1", 1},
		{LAYER_ALPHAHACK, "0\n", "0", 0}, {LAYER_BLITFB0, "0\n", "0", 0}};
	for (const auto &entry : expected) {
		const char *name = LayerOptionName(entry.option);
		EXPECT_EQ(Read(name), entry.file) << name;
		EXPECT_EQ(Env(name), entry.env) << name;
		EXPECT_EQ(glLayer.value[entry.option], entry.layer) << name;
	}
	// LIBGL_FB exported as 1 means framebuffer without an FBO; exported as 2 it turns the FBO on.
	EXPECT_EQ(glLayer.framebuffer, 1);
	EXPECT_EQ(glLayer.fbo, 0);
}

TEST_F(GLLayerSettingsTest, FieldValuesChooseTheirPair) {
	// A setting selects a pair of numbers and is not copied through: LIBGL_FB 1 writes 3 to the
	// file and 2 to the variable, and LIBGL_ES gives 1 for both 2 and -1.
	const struct {
		const char *line;
		glLayerOption_t option;
		const char *file;
		const char *env;
	} cases[] = {
		{"LIBGL_ES 2", LAYER_ES, "1\n", "1"},
		{"LIBGL_ES -1", LAYER_ES, "1\n", "1"},
		{"LIBGL_FB 1", LAYER_FB, "3\n", "2"},
		{"LIBGL_GL 1", LAYER_GL, "21\n", "21"},
		{"LIBGL_MIPMAP 0", LAYER_MIPMAP, "1\n", "1"},
		{"LIBGL_USEVBO 0", LAYER_USEVBO, "1\n", "1"},
		{"LIBGL_USEVBO 2", LAYER_USEVBO, "3\n", "3"},
		{"LIBGL_SILENTSTUB 2", LAYER_SILENTSTUB, "0\n", "0"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.line);
		WriteSettings(std::string(c.line) + "\n");
		// Raising the pending flag makes a single call run the apply step, which reads the
		// settings file again.
		envApplyPending = 1;
		initialyzeENV_gl4es();
		EXPECT_EQ(Read(LayerOptionName(c.option)), c.file);
		EXPECT_EQ(Env(LayerOptionName(c.option)), c.env);
		EXPECT_EQ(glLayer.value[c.option], std::atoi(c.env));
	}
	EXPECT_EQ(glLayer.fbo, 1) << "LIBGL_FB 1 exports 2: framebuffer through an FBO";

	// A LIBGL_USEVBO outside 0 to 2 leaves file, variable and layer alone,
	// in the apply step and the withdraw step.
	WriteTreeFile(vitreo + "LIBGL_USEVBO", "kept\n");
	// "kept" is no number the layer would write, so any write to the file or the variable would
	// show.
	setenv("LIBGL_USEVBO", "kept", 1);
	glLayer.value[LAYER_USEVBO] = 42;
	WriteSettings("LIBGL_USEVBO 7\n");
	envApplyPending = 1;
	initialyzeENV_gl4es();
	shutdownENV_gl4es();
	EXPECT_EQ(Read("LIBGL_USEVBO"), "kept\n");
	EXPECT_EQ(Env("LIBGL_USEVBO"), "kept");
	EXPECT_EQ(glLayer.value[LAYER_USEVBO], 42);
}

TEST_F(GLLayerSettingsTest, WithdrawRewritesTheFilesAndRemovesTheVariables) {
	WriteSettings("LIBGL_FB 1\nLIBGL_ES 0\n");
	initialyzeENV_gl4es();
	// The first call loads, the second applies, and only then is there something to withdraw.
	initialyzeENV_gl4es();
	EXPECT_EQ(Env("LIBGL_FB"), "2");
	// The file's values at shutdown are the ones withdrawn.
	WriteSettings("LIBGL_FB 0\n");
	// Removed so that its return shows the withdraw step writing the files anew.
	std::filesystem::remove(vitreo + "LIBGL_ES");
	layerMessagesOn = 1;
	shutdownENV_gl4es();
	EXPECT_EQ(layerMessagesOn, 0);
	for (int option = 0; option < LAYER_OPTIONS; option++) {
		EXPECT_EQ(Env(LayerOptionName(option)), "<unset>") << LayerOptionName(option);
	}
	// LIBGL_FB 1 had put 3 in this file; the 2 comes from the 0 read at shutdown.
	EXPECT_EQ(Read("LIBGL_FB"), "2\n");
	EXPECT_EQ(Read("LIBGL_ES"), "2\n");
	EXPECT_EQ(Read("LIBGL_GL"), "20\n");
}

TEST_F(GLLayerSettingsTest, ReaderKeepsKeyAndNumberFromLineToLine) {
	// A line without a number takes the last one read, so "# 8" followed by "bpp" sets 8. An empty
	// line changes nothing, keys are case-sensitive, and "#bpp" is a word of its own that matches
	// no key. "sound" and "inputrate" share a field, where the later line wins. A number too large
	// stops at INT32_MAX.
	const struct {
		const char *text;
		int32_t eglOptions_t::*field;
		int32_t value;
	} cases[] = {
		{"bpp 16\n", &eglOptions_t::bpp, 16},
		{"  bpp    16 more words\n", &eglOptions_t::bpp, 16},
		{"bpp\t16\r\n", &eglOptions_t::bpp, 16},
		{"BPP 16\n", &eglOptions_t::bpp, 1},
		{"# 8\nbpp\n", &eglOptions_t::bpp, 8},
		{"bpp 16\n\n", &eglOptions_t::bpp, 16},
		{"sound 4\n", &eglOptions_t::inputrate, 4},
		{"inputrate 4\n", &eglOptions_t::inputrate, 4},
		{"inputrate 5\nsound 4\n", &eglOptions_t::inputrate, 4},
		{"sound 4\ninputrate 5\n", &eglOptions_t::inputrate, 5},
		{"soundbuffer 3\n", &eglOptions_t::buffer, 3},
		{"#bpp 16\n", &eglOptions_t::bpp, 1},
		{"bpp x\n", &eglOptions_t::bpp, 0},
		{"bpp 99999999999\n", &eglOptions_t::bpp, INT32_MAX},
		{"LIBGL_NOPSA 0\n", &eglOptions_t::LIBGL_NOPSA, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		// Each case starts from a number of 0 in the reader.
		WriteSettings("# 0\n" + std::string(c.text));
		load_cfg_egl();
		EXPECT_EQ(options.*c.field, c.value);
	}

	// A first word of more than 127 characters matches no key.
	WriteSettings("# 0\n" + std::string(200, 'b') + " 7\n");
	load_cfg_egl();
	EXPECT_TRUE(SameOptions(options, Defaults()));
	// The rest of a line beyond 254 characters is a line of its own.
	WriteSettings("fps 0" + std::string(249, ' ') + "bpp 9\n");
	// "fps 0" and 249 spaces fill exactly 254 characters, so "bpp 9" begins the next line.
	load_cfg_egl();
	EXPECT_EQ(options.bpp, 9);
	EXPECT_EQ(options.fps, 0);
}

TEST_F(GLLayerSettingsTest, EglDebugTracesTheSteps) {
	WriteSettings("egldebug 1\n");
	testing::internal::CaptureStdout();
	initialyzeENV_gl4es();
	const std::string loading = testing::internal::GetCapturedStdout();
	std::string expected = "-------- enter on initialyzeENV_gl4es --------\noptions.egldebug == 1\n";
	// The trace follows the order of the layer's switches, not that of the settings table, so each
	// switch is looked up by its key. Values are the defaults, since the file sets only egldebug.
	for (int option = 0; option < LAYER_OPTIONS; option++) {
		const eglOptions_t defaults = Defaults();
		for (const eglSetting_t &setting : eglSettings) {
			if (std::strcmp(setting.key, LayerOptionName(option)) == 0) {
				expected += "options." + std::string(setting.key) + " == " + std::to_string(defaults.*setting.field) + "\n";
				break;
			}
		}
	}
	EXPECT_EQ(loading, expected);
	EXPECT_NE(loading.find("options.LIBGL_BLITFB0 == 0\n"), std::string::npos);

	testing::internal::CaptureStdout();
	initialyzeENV_gl4es();
	// The load trace appears only now: in the first call the flag came on after the file had been
	// read. The apply step lists no options.
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"-------- enter on load_cfg_egl --------\n-------- initialyzeENV_gl4es is initialyzed now!! --------\n");

	// Cleared by hand so that the second half starts with tracing off.
	eglDebugFlag = 0;
	WriteSettings("egldebug 0\n");
	testing::internal::CaptureStdout();
	initialyzeENV_gl4es();
	initialyzeENV_gl4es();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GLLayerSettingsTest, LayerStartUpLoadsReadsItsEnvironmentAndApplies) {
	axStr program;
	ASSERT_TRUE(Sys_GetPath(SYS_PATH_EXECUTABLE, program));
	program.StripFilename();
	// Placed beside the test program, where start-up with the default LIBGL_NOPSA 1 must remove
	// it.
	const std::string archive = std::string(program.Text()) + "/.gl4es.psa";
	WriteTreeFile(archive, "shaders");
	WriteSettings("LIBGL_NOBANNER 0\nLIBGL_FPS 1\n");
	// The variable says 0 and the settings file 1, so the checks below can tell which of them won.
	setenv("LIBGL_FPS", "0", 1);

	testing::internal::CaptureStdout();
	GLLayer_Init(root.c_str());
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "LIBGL: Initialising Vitreo GL layer\n");
	EXPECT_FALSE(std::filesystem::exists(archive)) << "LIBGL_NOPSA 1 keeps the shader archive";
	EXPECT_EQ(layerMessagesOn, 0);
	// The settings file overrides what the layer read from its environment.
	EXPECT_EQ(glLayer.value[LAYER_FPS], 1);
	EXPECT_EQ(Env("LIBGL_FPS"), "1");

	GLLayer_Shutdown();
	EXPECT_EQ(Env("LIBGL_FPS"), "<unset>");

	// With the default LIBGL_NOBANNER 1 the layer stays quiet.
	WriteSettings("bpp 1\n");
	testing::internal::CaptureStdout();
	GLLayer_Init(root.c_str());
	GLLayer_Shutdown();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GLLayerSettingsTest, WithoutAConfigurationPathTheLayerWritesNoFile) {
	// Started in the tree, the layer leaves nothing there or anywhere else
	// it could name.
	const std::filesystem::path previous = std::filesystem::current_path();
	// A file written under a relative name would now land in the empty tree, where the is_empty
	// check finds it. The old directory is restored before the checks, so a failure cannot leave
	// later tests in a removed directory.
	std::filesystem::current_path(root);
	GLLayer_Init("");
	GLLayer_Shutdown();
	std::filesystem::current_path(previous);
	EXPECT_TRUE(std::filesystem::is_empty(root));
	// 64 bytes are ample for this name, so the refusal comes from the absent configuration path
	// and not from lack of room.
	char path[64];
	EXPECT_FALSE(VitreoPath("vitreo.cfg", path, sizeof(path)));
}
