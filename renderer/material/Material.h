// Materials: contents, surface and material flags, sorts, stages and the
// material declaration itself.
#ifndef VORN3_RENDERER_MATERIAL_MATERIAL_H
#define VORN3_RENDERER_MATERIAL_MATERIAL_H

#include <cstddef>

#include "framework/decl/DeclManager.h"
#include "lib/core/Str.h"
#include "renderer/material/MaterialExpression.h"

class axCinematic;
class axImage;
class axMegaTexture;
class axSoundEmitter;
class axUserInterface;
struct mtrParsingData_t;
struct renderView_t;

// What a surface is to collision, movement and the navigation compiler.
enum axContentsFlags {
	CONTENTS_SOLID = 0x1,
	CONTENTS_OPAQUE = 0x2,
	CONTENTS_WATER = 0x4,
	CONTENTS_PLAYERCLIP = 0x8,
	CONTENTS_MONSTERCLIP = 0x10,
	CONTENTS_MOVEABLECLIP = 0x20,
	CONTENTS_IKCLIP = 0x40,
	CONTENTS_BLOOD = 0x80,
	CONTENTS_BODY = 0x100,
	// Flying projectiles, which hit each other.
	CONTENTS_PROJECTILE = 0x200,
	CONTENTS_CORPSE = 0x400,
	CONTENTS_RENDERMODEL = 0x800,
	CONTENTS_TRIGGER = 0x1000,
	CONTENTS_AAS_SOLID = 0x2000,
	CONTENTS_AAS_OBSTACLE = 0x4000,
	CONTENTS_FLASHLIGHT_TRIGGER = 0x8000,
	CONTENTS_AREAPORTAL = 0x100000,
	// Editor only: brushes the map compiler does not carve.
	CONTENTS_NOCARVE = 0x200000,
};

// The surface type, the low four bits of the surface flags.
enum surfTypes_t {
	SURFTYPE_NONE,
	SURFTYPE_METAL,
	SURFTYPE_STONE,
	SURFTYPE_FLESH,
	SURFTYPE_WOOD,
	SURFTYPE_CARDBOARD,
	SURFTYPE_LIQUID,
	SURFTYPE_GLASS,
	SURFTYPE_PLASTIC,
	SURFTYPE_RICOCHET,
	SURFTYPE_10,
	SURFTYPE_11,
	SURFTYPE_12,
	SURFTYPE_13,
	SURFTYPE_14,
	SURFTYPE_15
};

enum surfaceFlags_t {
	SURF_TYPE_MASK = 0xf,
	SURF_NODAMAGE = 0x10,
	SURF_SLICK = 0x20,
	SURF_COLLISION = 0x40,
	SURF_LADDER = 0x80,
	SURF_NOIMPACT = 0x100,
	SURF_NOSTEPS = 0x200,
	SURF_DISCRETE = 0x400,
	SURF_NOFRAGMENT = 0x800,
	SURF_NULLNORMAL = 0x1000,
};

enum materialFlags_t {
	MF_DEFAULTED = 0x1,
	MF_POLYGONOFFSET = 0x2,
	MF_NOSHADOWS = 0x4,
	MF_FORCESHADOWS = 0x8,
	MF_NOSELFSHADOW = 0x10,
	MF_NOPORTALFOG = 0x20,
};

// Draw order; any other number may be written in a material.
enum materialSort_t {
	SS_SUBVIEW = -3,
	SS_GUI = -2,
	SS_BAD = -1,
	SS_OPAQUE = 0,
	SS_PORTAL_SKY = 1,
	SS_DECAL = 2,
	SS_FAR = 3,
	SS_MEDIUM = 4,
	SS_CLOSE = 5,
	SS_ALMOST_NEAREST = 6,
	SS_NEAREST = 7,
	SS_POST_PROCESS = 100
};

enum materialCoverage_t {
	MC_BAD,
	MC_OPAQUE,
	// Alpha tested.
	MC_PERFORATED,
	MC_TRANSLUCENT
};

enum cullType_t {
	CT_FRONT_SIDED,
	CT_BACK_SIDED,
	CT_TWO_SIDED
};

enum deform_t {
	DFRM_NONE,
	DFRM_SPRITE,
	DFRM_TUBE,
	DFRM_FLARE,
	DFRM_EXPAND,
	DFRM_MOVE,
	DFRM_EYEBALL,
	DFRM_PARTICLE,
	DFRM_PARTICLE2,
	DFRM_TURB
};

enum stageLighting_t {
	SL_AMBIENT,
	SL_BUMP,
	SL_DIFFUSE,
	SL_SPECULAR
};

enum texgen_t {
	TG_EXPLICIT,
	TG_DIFFUSE_CUBE,
	TG_REFLECT_CUBE,
	TG_SKYBOX_CUBE,
	TG_WOBBLESKY_CUBE,
	TG_SCREEN,
	TG_SCREEN2,
	TG_GLASSWARP
};

// Images drawn by the renderer itself while it renders the frame.
enum dynamicidImage_t {
	DI_STATIC,
	DI_SCRATCH,
	DI_CUBE_RENDER,
	DI_MIRROR_RENDER,
	DI_XRAY_RENDER,
	DI_REMOTE_RENDER
};

enum stageVertexColor_t {
	SVC_IGNORE,
	SVC_MODULATE,
	SVC_INVERSE_MODULATE
};

constexpr int MAX_SHADER_STAGES = 256;
constexpr int MAX_TEXGEN_REGISTERS = 4;
constexpr int MAX_VERTEX_PARMS = 4;
constexpr int MAX_FRAGMENT_IMAGES = 8;
constexpr int MAX_ENTITY_GUIS = 3;

// How decals made from a material stay and fade.
struct decalInfo_t {
	// Milliseconds.
	int stayTime;
	int fadeTime;
	float start[4];
	float end[4];
};

struct textureStage_t {
	axCinematic *cinematic;
	axImage *image;
	texgen_t texgen;
	bool hasMatrix;
	// Registers of two rows of s, t and the offset.
	int matrix[2][3];
	dynamicidImage_t dynamic;
	// The size of a render map.
	int width;
	int height;
	int dynamicFrameCount;
};

// The vertex and fragment programs of a stage with their parameters.
struct newShaderStage_t {
	int vertexProgram;
	int numVertexParms;
	// Registers of x, y, z and w.
	int vertexParms[MAX_VERTEX_PARMS][4];
	int fragmentProgram;
	int numFragmentProgramImages;
	axImage *fragmentProgramImages[MAX_FRAGMENT_IMAGES];
	axMegaTexture *megaTexture;
};

// One pass of a material, or one map of its light interaction.
struct shaderStage_t {
	// The stage is skipped while this register is 0.
	int conditionRegister;
	stageLighting_t lighting;
	// GLS_ bits.
	int drawStateBits;
	int color[4];
	bool hasAlphaTest;
	int alphaTestRegister;
	textureStage_t texture;
	stageVertexColor_t vertexColor;
	// Drawn as translucent even on an alpha-tested surface.
	bool ignoreAlphaTest;
	float privatePolygonOffset;
	// Null when the stage has no programs.
	newShaderStage_t *newStage;
};

// A material declaration: how every drawn surface, light, GUI element and
// decal looks, and what the surface is to collision and the game.
class axMaterial : public axDecl {
public:
	axMaterial();
	~axMaterial() override;

	bool SetDefaultText() override;
	const char *DefaultDefinition() const override;
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;
	size_t Size() const override;
	void Print() const override;
	// Material texts are parsed once the renderer installs its parser, at
	// its start-up; a program without the renderer keeps them unparsed.
	static void InstallParser();
	// Back to unparsed texts, as in a program without the renderer: for a
	// program (a test) whose later parts run without it.
	static void RemoveParser();
	// The first stage's image name, else "_scratch".
	const char *ImageName() const;

	const char *GetDescription() const { return desc.Text(); }
	// Options for the offline normal-map baker.
	const char *GetRenderBump() const { return renderBump.Text(); }
	axImage *LightFalloffImage() const { return lightFalloffImage; }
	// The entity GUI surface number (1 to 3), 0 for none.
	int GetEntityGui() const { return entityGui; }
	axUserInterface *GlobalGui() const { return gui; }
	bool NoFog() const { return noFog; }
	int Spectrum() const { return spectrum; }
	float GetPolygonOffset() const { return polygonOffset; }

	int GetContentFlags() const { return contentFlags; }
	int GetSurfaceFlags() const { return surfaceFlags; }
	surfTypes_t GetSurfaceType() const { return static_cast<surfTypes_t>(surfaceFlags & SURF_TYPE_MASK); }

	int GetMaterialFlags() const { return materialFlags; }
	bool TestMaterialFlag(int flag) const { return (materialFlags & flag) != 0; }
	bool IsDefaulted() const { return TestMaterialFlag(MF_DEFAULTED); }
	bool TestPolygonOffset() const { return TestMaterialFlag(MF_POLYGONOFFSET); }
	bool NoShadows() const { return TestMaterialFlag(MF_NOSHADOWS); }
	bool ForceShadows() const { return TestMaterialFlag(MF_FORCESHADOWS); }
	bool NoSelfShadow() const { return TestMaterialFlag(MF_NOSELFSHADOW); }
	bool NoPortalFog() const { return TestMaterialFlag(MF_NOPORTALFOG); }

	const decalInfo_t &GetDecalInfo() const { return decalInfo; }
	float GetSort() const { return sort; }
	void SetSort(float value) const { sort = value; }
	materialCoverage_t Coverage() const { return coverage; }
	cullType_t GetCullType() const { return cullType; }
	bool ShouldCreateBackSides() const { return shouldCreateBackSides; }

	deform_t Deform() const { return deform; }
	int GetDeformRegister(int index) const { return deformRegisters[index]; }
	const axDecl *GetDeformDecl() const { return deformDecl; }
	int GetTexGenRegister(int index) const { return texGenRegisters[index]; }

	bool IsFogLight() const { return fogLight; }
	bool IsBlendLight() const { return blendLight; }
	bool IsAmbientLight() const { return ambientLight; }
	bool UseUnsmoothedTangents() const { return unsmoothedTangents; }
	bool HasSubview() const { return hasSubview; }
	bool AllowOverlays() const { return allowOverlays; }
	bool SuppressInSubview() const { return suppressInSubview; }
	bool IsPortalSky() const { return portalSky; }
	float GetEditorAlpha() const { return editorAlpha; }
	// Something is drawn: a stage or a GUI.
	bool IsDrawn() const { return numStages > 0 || entityGui != 0 || gui != nullptr; }

	int GetNumRegisters() const { return numRegisters; }
	int GetNumOps() const { return numOps; }
	const expOp_t *GetOps() const { return ops; }
	// The parse-time value of every register: constants hold theirs.
	const float *GetExpressionRegisters() const { return expressionRegisters; }
	// Every register evaluated once, for a material that reads nothing that
	// changes; null otherwise or while r_useConstantMaterials is off.
	const float *ConstantRegisters() const;
	// Fills numRegisters floats for one drawn surface; view and emitter may be null.
	void EvaluateRegisters(float *registers, const float shaderParms[MAX_ENTITY_SHADER_PARMS],
		const renderView_t *view, axSoundEmitter *emitter = nullptr) const;

	int GetNumStages() const { return numStages; }
	int GetNumAmbientStages() const { return numAmbientStages; }
	const shaderStage_t *GetStage(int index) const { return &stages[index]; }
	// The first bump-map stage, or null.
	const shaderStage_t *GetBumpStage() const;
	// The texture generation of the first stage that has one, else explicit.
	texgen_t Texgen() const;
	// The upload size of the first stage's image.
	int GetImageWidth() const;
	int GetImageHeight() const;

	// The first stage's video: its length, and its frame brought up to the
	// primary view's time when the main thread draws.
	int CinematicLength() const;
	void UpdateCinematic(int time) const;
	// These act on every stage's video.
	void ResetCinematicTime(int time) const;
	void CloseCinematic() const;

	// Tags every stage's image for the image listing.
	void SetImageClassifications(int tag) const;
	// Reloads every stage's image, or a program stage's fragment-map images.
	void ReloadImages(bool force) const;
	void AddReference();
	int GetReferenceCount() const { return refCount; }
	// The area of the model triangles drawn with the material, for the
	// surface-area report.
	void AddToSurfaceArea(float area) const { surfaceArea += area; }
	float GetSurfaceArea() const { return surfaceArea; }

	// The shared GUI of the name becomes the surface's GUI.
	void SetGui(const char *name) const;
	// The image an editor shows for the material, looked up on first use.
	axImage *GetEditorImage() const;

private:
	static bool (axMaterial::*textParser)(const char *text, int textLength);
	// Installed with the parser: returns once the back end has finished the
	// frame it may be drawing on the render thread, before stages are
	// freed; and frees a stage's video once the back end and the images are
	// done with it.
	static void (*backEndFence)();
	static void (*releaseVideo)(axCinematic *video);
	bool ParseText(const char *text, int textLength);

	void ResetToDefaults();
	void CommonInit();
	// Set both on the material and on the expression compiler, which stops at it.
	void SetDefaulted();
	bool ParsingDefaulted();
	// The image program that follows; one nested too deep defaults the
	// material and gives the default image's name.
	const char *ReadImageProgram(axLexer &src);
	// Deletes the stage's video.
	static void ReleaseCinematic(textureStage_t &ts);
	// The stages being built while parsing, else the material's own.
	const shaderStage_t *ParsedStages() const;

	void ParseMaterial(axLexer &src);
	bool CheckSurfaceParm(const axToken &token);
	void ParseSort(axLexer &src);
	void ParseDeform(axLexer &src);
	void ParseDecalInfo(axLexer &src);
	void ParseShorthandStage(const char *blend, const char *lexerName, const char *image, int defaultRepeat);
	void AddImplicitStages();
	void SortInteractionStages();
	void CheckCullAndTexgens();
	void DeriveValues();
	void FinishParse();

	void ParseStage(axLexer &src, int defaultRepeat);
	void ParseBlend(axLexer &src, shaderStage_t *stage);
	int SourceBlendFromName(const char *name);
	int DestBlendFromName(const char *name);
	void MultiplyTextureMatrix(textureStage_t *ts, int registers[2][3]);
	void ParseVertexParm(axLexer &src, newShaderStage_t *newStage);
	void ParseFragmentMap(axLexer &src, newShaderStage_t *newStage);
	int ParseExpression(axLexer &src);
	int GetExpressionConstant(float f);
	int EmitOp(int a, int b, expOpType_t opType);

	axStr desc;
	axStr renderBump;
	axImage *lightFalloffImage;
	int entityGui;
	mutable axUserInterface *gui;
	bool noFog;
	int spectrum;
	float polygonOffset;
	int contentFlags;
	int surfaceFlags;
	int materialFlags;
	decalInfo_t decalInfo;
	// The GUI gives its materials the GUI sort after parsing.
	mutable float sort;
	deform_t deform;
	int deformRegisters[4];
	const axDecl *deformDecl;
	int texGenRegisters[MAX_TEXGEN_REGISTERS];
	materialCoverage_t coverage;
	cullType_t cullType;
	bool shouldCreateBackSides;
	bool fogLight;
	bool blendLight;
	bool ambientLight;
	bool unsmoothedTangents;
	bool hasSubview;
	bool allowOverlays;
	int numOps;
	expOp_t *ops;
	int numRegisters;
	float *expressionRegisters;
	float *constantRegisters;
	int numStages;
	int numAmbientStages;
	shaderStage_t *stages;
	mtrParsingData_t *parsingData;
	axStr editorImageName;
	mutable axImage *editorImage;
	float editorAlpha;
	bool suppressInSubview;
	bool portalSky;
	int refCount;
	mutable float surfaceArea;
};

#endif
