// The GL entry points of the extensions the back end calls, looked up by
// name through the platform when the context opens.
#ifndef VORN3_RENDERER_BACKEND_GL_GLEXTENSIONS_H
#define VORN3_RENDERER_BACKEND_GL_GLEXTENSIONS_H

#include <GL/gl.h>
#include <GL/glext.h>

// Filled by R_ProbeGLConfig from GLimp_ExtensionPointer as each extension is
// found; an entry point not looked up is null, glStencilOpSeparate among
// them below GL 2.0.
struct glExtensions_t {
	PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
	PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
	PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB;
	PFNGLGETCOMPRESSEDTEXIMAGEARBPROC glGetCompressedTexImageARB;
	PFNGLTEXIMAGE3DPROC glTexImage3D;
	PFNGLSTENCILOPSEPARATEPROC glStencilOpSeparate;
	PFNGLBINDBUFFERARBPROC glBindBufferARB;
	PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB;
	PFNGLGENBUFFERSARBPROC glGenBuffersARB;
	PFNGLBUFFERDATAARBPROC glBufferDataARB;
	PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB;
	PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB;
	PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB;
	PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB;
	PFNGLPROGRAMSTRINGARBPROC glProgramStringARB;
	PFNGLBINDPROGRAMARBPROC glBindProgramARB;
	PFNGLPROGRAMENVPARAMETER4FVARBPROC glProgramEnvParameter4fvARB;
	PFNGLPROGRAMLOCALPARAMETER4FVARBPROC glProgramLocalParameter4fvARB;
	PFNGLDEPTHBOUNDSEXTPROC glDepthBoundsEXT;
};

extern glExtensions_t glExtensions;

#endif
