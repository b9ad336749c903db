// Shader programs from source texts, and the joystick, key and driver reports of the input.
#include "tests/port/PortTest.h"

#include "port/system/Gles2Values.h"
#include "port/vitreo/DriverInfo.h"
#include "port/vitreo/Glues.h"
#include "port/vitreo/Input.h"
#include "port/vitreo/Shaders.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Exercises shader programs built from source texts, then joystick polling, key conversion and the
// driver dump. The driver, the joystick ports and the processor are scripted through the record,
// and the results are read from return values, printed text, recorded calls and the library's
// globals. The joystick tests share one list that the callback fills, so each clears it before
// polling. Expected names follow the recorder's counting: vertex shader 1, fragment shader 2,
// program 3.
class ShadersInputTest : public axPortLibrariesTest {};

TEST_F(ShadersInputTest, AProgramLinksFromTwoCompiledShadersWhichItKeeps) {
	// The compile and link status lines are expected only because this switch is on; the failing
	// cases below print their errors with it off.
	gludebug = 1;
	aos::glUint_t program = 0;
	const axPortOutput output = Captured([&] { program = loadProgram("vertex text", "fragment text"); });
	EXPECT_EQ(program, 3u);
	EXPECT_EQ(output.out, " compiled=1\n compiled=1\n linked=1\n");
	EXPECT_EQ(ArgsOf("glAttachShader"), (std::vector<std::vector<int64_t>>{{3, 1}, {3, 2}}));
	// Under GL's rules a deleted shader that is still attached lives on until its program lets go
	// of it, so deleting both here does not harm program 3.
	EXPECT_EQ(ArgsOf("glDeleteShader"), (std::vector<std::vector<int64_t>>{{1}, {2}}));
	EXPECT_EQ(record::CallsNamed("glShaderSource")[0].text, "vertex text");
	EXPECT_EQ(record::CallsNamed("glShaderSource")[1].text, "fragment text");
}

TEST_F(ShadersInputTest, AFragmentShaderThatFailsPrintsItsLogAndTheVertexShaderGoes) {
	record::Driver().compileStatus[aos::GL_FRAGMENT_SHADER] = 0;
	record::Driver().shaderLog[aos::GL_FRAGMENT_SHADER] = "0:3: syntax error";
	// A value other than 0, so that the check sees the failure's 0 really being returned.
	aos::glUint_t program = 9;
	const axPortOutput output = Captured([&] { program = loadProgram("vertex", "broken"); });
	EXPECT_EQ(program, 0u);
	EXPECT_EQ(output.out, "Error compiling shader:\n0:3: syntax error\n");
	// The failed fragment shader 2 goes first, inside its own load, and then the vertex shader 1
	// that had compiled. No program has been created by then, so there is none to delete.
	EXPECT_EQ(ArgsOf("glDeleteShader"), (std::vector<std::vector<int64_t>>{{2}, {1}}));
	EXPECT_EQ(record::CountOf("glCreateProgram"), 0);
}

TEST_F(ShadersInputTest, ALogOfOnlyItsTerminatorIsNotPrinted) {
	record::Driver().compileStatus[aos::GL_VERTEX_SHADER] = 0;
	// A length of 1 counts the terminator alone, so neither a log nor its heading is printed and
	// the driver is not even asked for the text.
	record::Driver().shaderLogLength[aos::GL_VERTEX_SHADER] = 1;
	EXPECT_EQ(Captured([] { EXPECT_EQ(loadShader(aos::GL_VERTEX_SHADER, "x"), 0u); }).out, "");
	EXPECT_EQ(record::CountOf("glGetShaderInfoLog"), 0);
	// Call number 1 is still to come only because the case above allocated nothing. With the
	// allocation failing, the log is dropped without a message.
	record::FailCall("AllocVecTags", 1);
	record::Driver().shaderLogLength.clear();
	record::Driver().shaderLog[aos::GL_VERTEX_SHADER] = "unallocated";
	// A null source has to be accepted too, and is recorded as an empty text.
	EXPECT_EQ(Captured([] { EXPECT_EQ(loadShader(aos::GL_VERTEX_SHADER, nullptr), 0u); }).out, "");
	EXPECT_EQ(record::CallsNamed("glShaderSource").back().text, "");
}

TEST_F(ShadersInputTest, AProgramThatFailsToLinkPrintsItsLog) {
	record::Driver().linkStatus = 0;
	record::Driver().programLog = "unresolved varying";
	EXPECT_EQ(Captured([] { EXPECT_EQ(loadProgram("v", "f"), 0u); }).out,
		"Error linking program:\nunresolved varying\nShit linked shader error\n");
	// The program that did not link is deleted, and the caller gets 0 in place of its name.
	EXPECT_EQ(ArgsOf("glDeleteProgram"), (std::vector<std::vector<int64_t>>{{3}}));
	record::FailCall("glCreateShader", 2);
	EXPECT_EQ(loadProgram("v", "f"), 0u);
}

// The library takes a plain function as its callback, which can carry no state of its own, so the
// calls are collected here.
std::vector<std::vector<int>> joystickCalls;

void Joystick(LibContext *, int state, int a, int b) {
	joystickCalls.push_back({state, a, b});
}

TEST_F(ShadersInputTest, TheFirstPortWithAJoystickIsReportedAndAMouseAloneIsNot) {
	joystickCalls.clear();
	LibContext context{};
	context.joystick = Joystick;
	const uint32_t joystick = aos::PORT_TYPE_JOYSTICK | aos::PORT_UP | aos::PORT_RIGHT | aos::PORT_RED |
		aos::PORT_YELLOW;
	// Port 0 holds a mouse with buttons down and is passed over, port 1 holds the joystick, and
	// port 2 would also qualify.
	record::SetJoyPort(0, aos::PORT_TYPE_MOUSE | 0x3);
	record::SetJoyPort(1, joystick);
	record::SetJoyPort(2, aos::PORT_TYPE_GAME_CONTROLLER | aos::PORT_DOWN);
	pollJoystick(&context);
	// The callback gets the low eight bits of the port's state and zeros for the rest.
	EXPECT_EQ(joystickCalls, (std::vector<std::vector<int>>{{int(joystick & 0xFF), 0, 0}}));
	// A direction that is held keeps the port's own bit value in its byte, while a held button is
	// stored as 1. What is not held is 0.
	const uint8_t expected[15] = {aos::PORT_UP, 0, 0, aos::PORT_RIGHT, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
	EXPECT_EQ(std::vector<uint8_t>(libSettings.joystickBytes, libSettings.joystickBytes + 15),
		std::vector<uint8_t>(expected, expected + 15));
	EXPECT_EQ(joystickPresent, 1);
	// Two reads show that the search ends at port 1 and port 2 is not looked at.
	EXPECT_EQ(ArgsOf("ReadJoyPort").size(), 2u);
}

TEST_F(ShadersInputTest, WithNothingConnectedNoCallbackAndTheBytesStay) {
	joystickCalls.clear();
	LibContext context{};
	context.joystick = Joystick;
	// A mark that polling would overwrite if it cleared the bytes when nothing is connected.
	libSettings.joystickBytes[0] = 7;
	pollJoystick(&context);
	EXPECT_TRUE(joystickCalls.empty());
	EXPECT_EQ(libSettings.joystickBytes[0], 7);
	EXPECT_EQ(joystickPresent, 0);
}

TEST_F(ShadersInputTest, AGlutWindowSizeChoosesTheGlutCallbackWithoutFallingBack) {
	joystickCalls.clear();
	LibContext context{};
	context.joystick = Joystick;
	// A device of unknown type is reported like a joystick, and the search reaches as far as port
	// 3.
	record::SetJoyPort(3, aos::PORT_TYPE_UNKNOWN | aos::PORT_LEFT);
	// With this set only gluJoystick is used. The first poll finds it null and calls nothing,
	// although context.joystick is there; the second calls it once.
	gluWindowSizeSet = 1;
	pollJoystick(&context);
	EXPECT_TRUE(joystickCalls.empty());
	context.gluJoystick = Joystick;
	pollJoystick(&context);
	EXPECT_EQ(joystickCalls.size(), 1u);
	// A null context must be accepted even with a device connected.
	pollJoystick(nullptr);
}

TEST_F(ShadersInputTest, TheKeysDebugListsThePortByDeviceType) {
	keysdebug = 1;
	const struct {
		uint32_t state;
		const char *out;
	} cases[] = {
		{aos::PORT_TYPE_JOYSTICK | aos::PORT_UP | aos::PORT_PLAY | aos::PORT_BLUE,
			"UNIT0: 00110000100000100000000000001000 - JOYSTICK - [UP][PLAY][BLUE]\nNo game controller connected\n"
			"No mouse controller connected\n"},
		{aos::PORT_TYPE_GAME_CONTROLLER | aos::PORT_LEFT | aos::PORT_RED,
			"UNIT0: 00010000010000000000000000000010 - \nNo joystick controller connected\nGAME CONTROLLER - [LEFT][RED]\n"
			"No mouse controller connected\n"},
		{aos::PORT_TYPE_UNKNOWN,
			"UNIT0: 01000000000000000000000000000000 - UNKNOWN DEVICE\nNo joystick controller connected\n"
			"No game controller connected\nNo mouse controller connected\n"},
		{0x50000000u,
			"UNIT0: 01010000000000000000000000000000 - \nNo joystick controller connected\n"
			"No game controller connected\nNo mouse controller connected\n"},
	};
	// The digits are the port's 32 bits with the highest first. 0x50000000 sets bits 30 and 28,
	// which together match no device type, so nothing follows the dash and all three devices are
	// reported missing. A joystick's buttons follow on the UNIT0 line, a game controller's on a
	// line of their own.
	for (const auto &c : cases) {
		record::SetJoyPort(0, c.state);
		// The listing needs no context: it is printed during the poll itself, without a callback.
		EXPECT_EQ(Captured([] { pollJoystick(nullptr); }).out, c.out);
	}
}

TEST_F(ShadersInputTest, RawKeysBecomeTheirCharactersAndReleasesNone) {
	EXPECT_EQ(rawKeyToChar(aos::RAWKEY_A), 'a');
	EXPECT_EQ(rawKeyToChar(aos::RAWKEY_ESCAPE), 27);
	EXPECT_EQ(rawKeyToChar(aos::RAWKEY_SPACE), ' ');
	// A released key gives no character, nor does a key that has none, such as shift. Both return
	// -1, which cannot be taken for a character code.
	EXPECT_EQ(rawKeyToChar(aos::RAWKEY_A | aos::RAWKEY_RELEASE), -1);
	EXPECT_EQ(rawKeyToChar(aos::RAWKEY_LEFT_SHIFT), -1);
	// Only the first conversion is looked at, the one for the A key, passed on without a
	// qualifier.
	const std::vector<int64_t> conversion = ArgsOf("RawKeyConvert")[0];
	EXPECT_EQ(conversion, (std::vector<int64_t>{aos::INPUT_CLASS_RAWKEY, aos::RAWKEY_A, 0, 5, 0}));
}

TEST_F(ShadersInputTest, TheDumpNamesTheDriverTheLibraryAndTheProcessor) {
	record::Driver().strings = {{aos::GL_VENDOR, "Record"}, {aos::GL_RENDERER, "Recorder"}, {aos::GL_VERSION, "2.0"},
		{aos::GL_SHADING_LANGUAGE_VERSION, "1.00"}, {aos::GL_EXTENSIONS, "GL_OES_a GL_OES_b"}};
	// Speed, cache sizes and version are left as they were after the reset, hence 0 Mhz, no cache
	// lines and V1.0 in the expected text.
	record::CpuInfo().family = 3;
	record::CpuInfo().model = 6;
	record::CpuInfo().modelString = "7410";
	gludebug = 1;
	// The library's version is spelled out in this text, so it has to change together with the
	// library's own.
	EXPECT_EQ(Captured([] { dumpInfo(); }).out,
		"dumpInfo GLU:\nVendor: Record\nRenderer: Recorder\nVersion: 2.0\nGLSL: 1.00\nExtensions: GL_OES_a GL_OES_b\n"
		"vitreo.library: Version 0.7.21 of the Vorn3 project's port\n"
		"CPU Family: G4 PowerPC 74xx\nCPU Model: PPC 7410\nCPU Vector Unit: none\nCPU Speed: 0 Mhz\n"
		"CPU:\xA0" "7410 V1.0\nCPU: 7410\n\n");
}

}
