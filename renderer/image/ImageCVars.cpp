// The image settings.
#include "renderer/image/ImageCVars.h"

#include "framework/CmdSystem.h"

namespace {

// Creates the image settings as file-level axCVar objects, each with its name, default, flags and
// help text. The rest of the renderer reads them through the extern declarations in the header;
// ImageDDS.cpp, for one, consults several before it reads or writes a precompressed file. Two flag
// sets divide them: RSA adds CVAR_ARCHIVE to the flags of RS. The objects are built from top to
// bottom, and image_filter draws on the name table above it.
constexpr int RSA = CVAR_RENDERER | CVAR_STATIC | CVAR_ARCHIVE;
// Without CVAR_ARCHIVE, for the development aids, the debugging and DDS writes and the offline
// compression switch.
constexpr int RS = CVAR_RENDERER | CVAR_STATIC;

}

// The order matters: image_filter takes entry 1 as its default, so a name put in front of it
// changes the default. The null must stay last, because the table is handed over without a count.
const char *imageFilterNames[] = {"GL_LINEAR_MIPMAP_NEAREST", "GL_LINEAR_MIPMAP_LINEAR", "GL_NEAREST", "GL_LINEAR",
	"GL_NEAREST_MIPMAP_NEAREST", "GL_NEAREST_MIPMAP_LINEAR", nullptr};

// The one table supplies the default, the allowed values and the console completion, so the three
// cannot drift apart.
axCVar image_filter("image_filter", imageFilterNames[1], RSA, "changes texture filtering on mipmapped images",
	imageFilterNames, axCmdSystem::CompleteStringList<imageFilterNames>);
axCVar image_anisotropy("image_anisotropy", "0", RSA, "set the maximum texture anisotropy if available");
axCVar image_lodbias("image_lodbias", "0", RSA, "change lod bias on mipmapped images");
axCVar image_downSize("image_downSize", "0", RSA, "controls texture downsampling");
axCVar image_forceDownSize("image_forceDownSize", "0", RSA | CVAR_BOOL, "", axCmdSystem::CompleteBoolean);
axCVar image_roundDown("image_roundDown", "1", RSA | CVAR_BOOL, "round bad sizes down to nearest power of two",
	axCmdSystem::CompleteBoolean);
axCVar image_colorMipLevels("image_colorMipLevels", "0", RS | CVAR_BOOL, "development aid to see texture mip usage",
	axCmdSystem::CompleteBoolean);
axCVar image_preload("image_preload", "1", RSA | CVAR_BOOL, "if 0, dynamically load all images",
	axCmdSystem::CompleteBoolean);
axCVar image_useCompression("image_useCompression", "1", RSA | CVAR_BOOL, "0 = force everything to high quality",
	axCmdSystem::CompleteBoolean);
axCVar image_useAllFormats("image_useAllFormats", "1", RSA | CVAR_BOOL,
	"allow alpha/intensity/luminance/luminance+alpha", axCmdSystem::CompleteBoolean);
// Normal maps are taken from DDS files only at 2; at 0 or 1 TryPrecompressedImage turns every
// TD_BUMP image away before it looks for a file.
axCVar image_useNormalCompression("image_useNormalCompression", "2", RSA | CVAR_INTEGER,
	"2 = use rxgb compression for normal maps, 1 = use 256 color compression for normal maps if available");
axCVar image_usePrecompressedTextures("image_usePrecompressedTextures", "1", RSA | CVAR_BOOL,
	"use .dds files if present", axCmdSystem::CompleteBoolean);
// Outside a build (com_makingBuild) this works only together with image_usePrecompressedTextures.
axCVar image_writePrecompressedTextures("image_writePrecompressedTextures", "0", RS | CVAR_BOOL,
	"write .dds files if necessary", axCmdSystem::CompleteBoolean);
axCVar image_writeNormalTGA("image_writeNormalTGA", "0", RS | CVAR_BOOL,
	"write .tgas of the final normal maps for debugging", axCmdSystem::CompleteBoolean);
axCVar image_writeNormalTGAPalletized("image_writeNormalTGAPalletized", "0", RS | CVAR_BOOL,
	"write .tgas of the final palletized normal maps for debugging", axCmdSystem::CompleteBoolean);
axCVar image_writeTGA("image_writeTGA", "0", RS | CVAR_BOOL, "write .tgas of the non normal maps for debugging",
	axCmdSystem::CompleteBoolean);
// R_WritePrecompressedImage then queues a command for each DXT texture instead of writing its
// file; textures in other formats are still written directly.
axCVar image_useOfflineCompression("image_useOfflineCompression", "0", RS | CVAR_BOOL,
	"write a batch file for offline compression of DDS files", axCmdSystem::CompleteBoolean);
axCVar image_cacheMinK("image_cacheMinK", "200", RSA | CVAR_INTEGER,
	"maximum KB of precompressed files to read at specification time");
axCVar image_cacheMegs("image_cacheMegs", "20", RSA,
	"maximum MB set aside for temporary loading of full-sized precompressed images");
axCVar image_useCache("image_useCache", "0", RSA | CVAR_BOOL, "1 = do background load image caching",
	axCmdSystem::CompleteBoolean);
axCVar image_showBackgroundLoads("image_showBackgroundLoads", "0", RS | CVAR_BOOL,
	"1 = print number of outstanding background loads", axCmdSystem::CompleteBoolean);
axCVar image_downSizeSpecular("image_downSizeSpecular", "0", RSA, "controls specular downsampling");
axCVar image_downSizeBump("image_downSizeBump", "0", RSA, "controls normal map downsampling");
axCVar image_downSizeSpecularLimit("image_downSizeSpecularLimit", "64", RSA, "controls specular downsampled limit");
axCVar image_downSizeBumpLimit("image_downSizeBumpLimit", "128", RSA, "controls normal map downsample limit");
axCVar image_ignoreHighQuality("image_ignoreHighQuality", "0", RSA, "ignore high quality setting on materials");
axCVar image_downSizeLimit("image_downSizeLimit", "256", RSA, "controls diffuse map downsample limit");
