// The back end's extension entry points, looked up through the platform in
// Mesa's GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "renderer/GLConfig.h"
#include "renderer/backend/gl/GLExtensions.h"
#include "tests/renderer/RendererWindow.h"

namespace {

// Starts the renderer in a window and compares the pointers kept in glExtensions with the
// platform's own lookup and with what glConfig reports about the context. The recording common
// goes in before start-up, so the printed text can be checked, and it stays until the renderer has
// shut down. Each test opens the window itself, because the version override has to be in the
// environment before the context is made.
class GLExtensionsTest : public axEngineTest {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
	}
	void TearDown() override {
		renderSystem->Shutdown();
		common = saved;
	}
	static bool Offered(const char *extension) { return std::strstr(glConfig.extensionText, extension) != nullptr; }
	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

// Each entry point is what the platform's lookup gives for its name, and is
// there exactly when its extension is.
TEST_F(GLExtensionsTest, EachEntryPointIsThePlatformsLookupOfItsName) {
	ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	// The two compressed texture functions are expected only when both extensions are there;
	// either one alone must leave them null.
	const bool compression = Offered("GL_ARB_texture_compression") && Offered("GL_EXT_texture_compression_s3tc");
	const struct {
		void *entryPoint;
		const char *name;
		bool present;
	} cases[] = {
		{reinterpret_cast<void *>(glExtensions.glActiveTextureARB), "glActiveTextureARB", glConfig.hasMultitexture},
		{reinterpret_cast<void *>(glExtensions.glClientActiveTextureARB), "glClientActiveTextureARB",
			glConfig.hasMultitexture},
		{reinterpret_cast<void *>(glExtensions.glCompressedTexImage2DARB), "glCompressedTexImage2DARB", compression},
		{reinterpret_cast<void *>(glExtensions.glGetCompressedTexImageARB), "glGetCompressedTexImageARB", compression},
		{reinterpret_cast<void *>(glExtensions.glTexImage3D), "glTexImage3D", true},
		{reinterpret_cast<void *>(glExtensions.glStencilOpSeparate), "glStencilOpSeparate",
			glConfig.versionNumber >= 2.0f},
		{reinterpret_cast<void *>(glExtensions.glBindBufferARB), "glBindBufferARB", true},
		{reinterpret_cast<void *>(glExtensions.glDeleteBuffersARB), "glDeleteBuffersARB", true},
		{reinterpret_cast<void *>(glExtensions.glGenBuffersARB), "glGenBuffersARB", true},
		{reinterpret_cast<void *>(glExtensions.glBufferDataARB), "glBufferDataARB", true},
		{reinterpret_cast<void *>(glExtensions.glBufferSubDataARB), "glBufferSubDataARB", true},
		{reinterpret_cast<void *>(glExtensions.glVertexAttribPointerARB), "glVertexAttribPointerARB", true},
		{reinterpret_cast<void *>(glExtensions.glEnableVertexAttribArrayARB), "glEnableVertexAttribArrayARB", true},
		{reinterpret_cast<void *>(glExtensions.glDisableVertexAttribArrayARB), "glDisableVertexAttribArrayARB", true},
		{reinterpret_cast<void *>(glExtensions.glProgramStringARB), "glProgramStringARB", true},
		{reinterpret_cast<void *>(glExtensions.glBindProgramARB), "glBindProgramARB", true},
		{reinterpret_cast<void *>(glExtensions.glProgramEnvParameter4fvARB), "glProgramEnvParameter4fvARB", true},
		{reinterpret_cast<void *>(glExtensions.glProgramLocalParameter4fvARB), "glProgramLocalParameter4fvARB", true},
		{reinterpret_cast<void *>(glExtensions.glDepthBoundsEXT), "glDepthBoundsEXT", glConfig.hasDepthBoundsTest},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// With the extension absent the platform is not asked at all, and the stored pointer has
		// to be null.
		EXPECT_EQ(c.entryPoint, c.present ? GLimp_ExtensionPointer(c.name) : nullptr);
		// Without this check a failed lookup would pass above, as null equals null.
		EXPECT_EQ(c.entryPoint != nullptr, c.present);
	}
}

// Below GL 2.0 the separate stencil operations are not looked up at all.
TEST_F(GLExtensionsTest, BelowGLTwoTheSeparateStencilOperationsStayNull) {
	// Mesa reads this variable when it creates a context. It is removed right after start-up so
	// that later windows get their real version.
	setenv("MESA_GL_VERSION_OVERRIDE", "1.5", 1);
	ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
	unsetenv("MESA_GL_VERSION_OVERRIDE");
	// Makes sure the override took effect; on a newer context the null check below would say
	// nothing about the version.
	ASSERT_LT(glConfig.versionNumber, 2.0f);
	EXPECT_EQ(glExtensions.glStencilOpSeparate, nullptr);
	EXPECT_NE(recorded->printed.find("... don't have GL2.0+ glStencilOpSeparate()\n"), std::string::npos);
	// A buffer function must still be found, which shows that the low version costs the stencil
	// function and not the whole lookup.
	EXPECT_NE(glExtensions.glBindBufferARB, nullptr);
}

} // namespace
