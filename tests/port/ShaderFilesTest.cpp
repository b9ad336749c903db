// Shader programs from files, GL error checks, vertex buffers and the processor report.
#include "tests/port/PortTest.h"

#include <csignal>
#include <sys/stat.h>

#include "port/system/Gles2Values.h"
#include "port/vitreo/CpuReport.h"
#include "port/vitreo/GLChecks.h"
#include "port/vitreo/ShaderFiles.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Exercises shader programs loaded from files, the GL error check, vertex buffers, the frame rate
// switch and the processor report against a recording driver. A test first scripts the driver's
// answers, then runs a library function under Captured or RunToExit, and last compares the printed
// text, the results and the recorded calls. The system libraries are open before each body starts,
// and files are written to the test's own directory. The driver hands out names by counting up, so
// a program made after two shaders is number 3.
class ShaderFilesTest : public axPortLibrariesTest {
protected:
	std::string Path(const char *name) { return prefsDirectory + "/" + name; }
};

TEST_F(ShaderFilesTest, AFileIsReadWholeWithATerminator) {
	WriteFile(Path("empty.vert"), "");
	// The text is 15 characters of source, a zero byte and "tail", 20 in all. The length is passed
	// because the string would otherwise end at the zero byte, and the read must not stop there
	// either.
	WriteFile(Path("full.vert"), std::string("void main() {}\n\0tail", 20));
	char *empty = readShaderFile(Path("empty.vert").c_str());
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty[0], '\0');
	char *full = readShaderFile(Path("full.vert").c_str());
	ASSERT_NE(full, nullptr);
	EXPECT_EQ(std::string(full, 20), std::string("void main() {}\n\0tail", 20));
	EXPECT_EQ(full[20], '\0');
	// The buffers belong to the caller and go back through FreeVec. The count of open memory
	// blocks at the end relies on it.
	aos::IExec->FreeVec(empty);
	aos::IExec->FreeVec(full);
	EXPECT_EQ(readShaderFile(Path("missing").c_str()), nullptr);
	EXPECT_EQ(readShaderFile(nullptr), nullptr);
	// A directory has no size to read: nothing, and nothing stored before the buffer.
	mkdir(Path("directory").c_str(), 0777);
	EXPECT_EQ(readShaderFile(Path("directory").c_str()), nullptr);
	// FailCall takes the number of the call counted over the whole record, so one more than the
	// count so far makes the very next allocation fail.
	record::FailCall("AllocVecTags", record::CountOf("AllocVecTags") + 1);
	EXPECT_EQ(readShaderFile(Path("full.vert").c_str()), nullptr);
	// With both returned buffers freed, a block still open could only come from one of the reads
	// that gave nothing.
	EXPECT_EQ(record::OpenCount("memory block"), 0);
}

TEST_F(ShaderFilesTest, AProgramFromFilesIsBuiltWithItsLogsUnderTheirNames) {
	WriteFile(Path("a.vert"), "vertex source");
	WriteFile(Path("a.frag"), "fragment source");
	record::Driver().shaderLog[aos::GL_VERTEX_SHADER] = "vertex warning";
	// A length of 2 is one character and its terminator. The fragment log "x" is missing from the
	// expected output, so a log this short is not printed, while the vertex warning is.
	record::Driver().shaderLogLength[aos::GL_FRAGMENT_SHADER] = 2;
	record::Driver().shaderLog[aos::GL_FRAGMENT_SHADER] = "x";
	record::Driver().programLog = "linked with notes";
	aos::glUint_t program = 0;
	const axPortOutput output =
		Captured([&] { program = loadShaderProgramFiles(Path("a.vert").c_str(), Path("a.frag").c_str()); });
	EXPECT_EQ(program, 3u);
	// The vertex log stands under its file's path and the link log under both paths joined by a
	// plus sign.
	EXPECT_EQ(output.err, "[From " + Path("a.vert") + ":]\nvertex warning\n[From " + Path("a.vert") + "+" +
							  Path("a.frag") + ":]\nlinked with notes\n");
	EXPECT_EQ(ArgsOf("glUseProgram"), (std::vector<std::vector<int64_t>>{{3}}));
	// This loader leaves its two shaders undeleted, unlike loadProgram, which deletes both after
	// linking.
	EXPECT_EQ(record::CountOf("glDeleteShader"), 0);
	EXPECT_EQ(record::CallsNamed("glShaderSource")[1].text, "fragment source");
	EXPECT_EQ(record::OpenCount("memory block"), 0);
}

TEST_F(ShaderFilesTest, AMissingFileIsNamedAndGivesNoProgram) {
	WriteFile(Path("b.frag"), "fragment");
	const axPortOutput vertex =
		Captured([&] { EXPECT_EQ(loadShaderProgramFiles(Path("none.vert").c_str(), Path("b.frag").c_str()), 0u); });
	EXPECT_EQ(vertex.err, "Failed to read " + Path("none.vert") + " from disk.\n");
	// With both files missing only the vertex file is named: the first failure ends the load.
	const axPortOutput both =
		Captured([&] { EXPECT_EQ(loadShaderProgramFiles(Path("x.vert").c_str(), Path("y.frag").c_str()), 0u); });
	EXPECT_EQ(both.err, "Failed to read " + Path("x.vert") + " from disk.\n");
	// An existing file stands in the vertex place so that the second read is the one that fails.
	// The text already read must then be freed, which the count of open blocks checks.
	const axPortOutput fragment =
		Captured([&] { EXPECT_EQ(loadShaderProgramFiles(Path("b.frag").c_str(), Path("y.frag").c_str()), 0u); });
	EXPECT_EQ(fragment.err, "Failed to read " + Path("y.frag") + " from disk.\n");
	EXPECT_EQ(record::OpenCount("memory block"), 0);
	EXPECT_EQ(record::CountOf("glCreateProgram"), 0);
}

// A report is held back only when both the error and the site match the last one printed. Two
// pending 0x500 errors at "draw" give one line, and a third there gives none. The same error at
// "swap" prints again, and so does 0x505 at "swap".
TEST_F(ShaderFilesTest, AnErrorStillPendingAtTheSameSiteIsPrintedOnce) {
	record::Driver().errors = {aos::GL_INVALID_ENUM, aos::GL_INVALID_ENUM};
	EXPECT_EQ(Captured([] { checkGLError("draw"); }).err, "GL error 0x500 detected in draw\n");
	record::Driver().errors = {aos::GL_INVALID_ENUM};
	EXPECT_EQ(Captured([] { checkGLError("draw"); }).err, "");
	record::Driver().errors = {aos::GL_INVALID_ENUM};
	EXPECT_EQ(Captured([] { checkGLError("swap"); }).err, "GL error 0x500 detected in swap\n");
	record::Driver().errors = {aos::GL_OUT_OF_MEMORY};
	EXPECT_EQ(Captured([] { checkGLError("swap"); }).err, "GL error 0x505 detected in swap\n");
	EXPECT_EQ(lastGLError, aos::GL_OUT_OF_MEMORY);
	EXPECT_STREQ(lastGLErrorSite, "swap");
}

TEST_F(ShaderFilesTest, ADriverThatAlwaysReportsAnErrorIsReadSixteenTimesAndLongSitesAreCut) {
	record::Driver().stickyError = aos::GL_INVALID_OPERATION;
	const std::string site(3000, 's');
	// Drops the calls made while the libraries were opened, so that the count of glGetError is
	// this check's alone.
	record::ClearCalls();
	const axPortOutput output = Captured([&] { checkGLError(site.c_str()); });
	// A loop that read until no error was left would never end with this driver, so the reading
	// stops after 16. The errors are all the same at one site, which makes one printed line.
	EXPECT_EQ(record::CountOf("glGetError"), 16);
	// The site of 3000 letters is kept as 1023 and a terminator, and the printed line is cut to
	// the same length.
	EXPECT_EQ(output.err, "GL error 0x502 detected in " + std::string(1023, 's') + "\n");
	EXPECT_EQ(std::string(lastGLErrorSite).size(), 1023u);
	record::Driver().stickyError = 0;
	EXPECT_EQ(Captured([] { checkGLError(nullptr); }).err, "");
}

TEST_F(ShaderFilesTest, TheDriversStringsThenTheErrorCheck) {
	record::Driver().strings = {{aos::GL_VENDOR, "V"}, {aos::GL_VERSION, "2.0"}};
	record::Driver().errors = {aos::GL_INVALID_VALUE};
	const axPortOutput output = Captured([] { printGLStrings(); });
	// The driver has no answer for the renderer and the shading language, and these print as empty
	// rather than being left out.
	EXPECT_EQ(output.out, "Vendor: V\nRenderer: \nVersion: 2.0\nGLSL: \n");
	EXPECT_EQ(output.err, "GL error 0x501 detected in dumpInfo\n");
}

TEST_F(ShaderFilesTest, AVertexBufferIsMadeAndLeftUnbound) {
	const float data[6] = {};
	// Six floats of four bytes make the 24 recorded below. The second bind, to 0, keeps later
	// buffer calls from changing this buffer by accident.
	EXPECT_EQ(createVertexBuffer(sizeof(data), data, aos::GL_STATIC_DRAW), 1u);
	EXPECT_EQ(ArgsOf("glBindBuffer"), (std::vector<std::vector<int64_t>>{{aos::GL_ARRAY_BUFFER, 1}, {aos::GL_ARRAY_BUFFER, 0}}));
	EXPECT_EQ(ArgsOf("glBufferData"), (std::vector<std::vector<int64_t>>{{aos::GL_ARRAY_BUFFER, 24, aos::GL_STATIC_DRAW}}));
	// A failed check aborts the process, so it runs in a child. Calls recorded there do not reach
	// this process.
	const axPortExit noData = RunToExit([] { createVertexBuffer(4, nullptr, aos::GL_STATIC_DRAW); });
	EXPECT_EQ(noData.signal, SIGABRT);
	EXPECT_NE(noData.err.find("\"data != NULL\""), std::string::npos);
	EXPECT_NE(noData.err.find("\"vitreo\""), std::string::npos);
	// The buffer made above was call 1 in this process, and the child that aborted adds nothing to
	// the count here. The next child starts from that count, so its own call is number 2 and gets
	// no name.
	record::FailCall("glGenBuffers", 2);
	const axPortExit noName = RunToExit([&] { createVertexBuffer(4, data, aos::GL_STATIC_DRAW); });
	EXPECT_EQ(noName.signal, SIGABRT);
	EXPECT_NE(noName.err.find("\"vbo_object != 0\""), std::string::npos);
}

TEST_F(ShaderFilesTest, TheFrameRateDisplayIsOnForOneOnly) {
	egldebug = 1;
	gludebug = 1;
	// With both debug switches on the line is printed twice.
	EXPECT_EQ(Captured([] { setShowFps(1); }).out, " FPSactivated=1\n FPSactivated=1\n");
	EXPECT_EQ(showFPSopenglES, 1);
	// 2 turns the display off: only exactly 1 counts as on, not just any value other than zero.
	Captured([] { setShowFps(2); });
	EXPECT_EQ(showFPSopenglES, 0);
}

TEST_F(ShaderFilesTest, TheProcessorReportGoesThroughDosAndGivesTheModel) {
	// The cache sizes are in bytes and printed in units of 1024: 65536 becomes 64 and 2097152
	// becomes 2048. The third size is 0 and gets no line.
	record::CpuInfo() = aos::cpuInfo_t{5, 18, 2000, 1, {65536, 2097152, 0}, "PA6T-1682M", "1.2"};
	const char *model = nullptr;
	const axPortOutput output = Captured([&] { model = printCpuInfo(); });
	EXPECT_STREQ(model, "PA6T-1682M");
	// The literals are split after \xA0 because a hex escape takes every hex digit that follows,
	// so "\xA064" would be read as one number.
	const std::string expected = "CPU Family: Semi PowerPC\nCPU Model: PPC PA6T\nCPU Vector Unit: AltiVec\n"
								 "CPU Speed: 2000 Mhz\nL1CacheSize:\xA0" "64 kBytes\nL2CacheSize:\xA0" "2048 kBytes\n"
								 "CPU:\xA0" "PA6T-1682M V1.2\n";
	EXPECT_EQ(output.out, expected);
	// The whole report goes out in a single PutStr call, so the first recorded text is already
	// complete.
	EXPECT_EQ(record::CallsNamed("PutStr")[0].text, expected);
}

}
