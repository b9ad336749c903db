// The particle declaration, its stages and their values over a life.
#ifndef VORN3_FRAMEWORK_DECL_DECLPARTICLE_H
#define VORN3_FRAMEWORK_DECL_DECLPARTICLE_H

#include <cstdint>

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Mat3.h"
#include "lib/math/Random.h"
#include "lib/math/Vector.h"

class axDeclTable;
struct renderEntity_t;
struct renderView_t;

// A value over a particle's life: a table, or a line from `from` to `to`.
class axParticleParm {
public:
	float ValueAt(float frac) const;
	// The integral of ValueAt from 0 to frac.
	float Integrate(float frac) const;

	const axDeclTable *table = nullptr;
	float from = 0.0f;
	float to = 0.0f;
};

enum prtDistribution_t { PDIST_RECT, PDIST_CYLINDER, PDIST_SPHERE };
enum prtDirection_t { PDIR_CONE, PDIR_OUTWARD };
enum prtCustomPth_t { PPATH_STANDARD, PPATH_HELIX, PPATH_FLIES, PPATH_ORBIT, PPATH_DRIP };
enum prtOrientation_t { POR_VIEW, POR_AIMED, POR_X, POR_Y, POR_Z };

// What the caller knows of one live particle; the stage advances `random`
// with every draw and writes `frameFrac`.
struct particleEval_t {
	const renderEntity_t *entity = nullptr;
	const renderView_t *view = nullptr;
	int index = 0;
	float frac = 0.0f;
	uint32_t random = 0;
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 axis = axMat3::identity;
	float age = 0.0f;
	uint32_t seed = 0;
	float frameFrac = 0.0f;
};

// One emitter of a particle system.
class axParticleStage {
public:
	axParticleStage();
	virtual ~axParticleStage() = default;

	// An aimed particle draws at most this many quads: a trail count from the
	// text beyond it is taken as the largest.
	static constexpr int MAX_TRAIL_QUADS = 1024;

	// Quads drawn for each particle.
	virtual int QuadsPerParticle() const;
	// Writes the particle's vertices; returns how many (0 when it is invisible).
	virtual int BuildParticle(particleEval_t *g, axDrawVert *verts) const;

	void ApplyDefaults();
	void ParticleOrigin(particleEval_t *g, axVec3 &out) const;
	void ShadeVertices(particleEval_t *g, axDrawVert *verts) const;
	void MapTexCoords(particleEval_t *g, axDrawVert *verts) const;
	int BuildQuads(particleEval_t *g, const axVec3 &origin, axDrawVert *verts) const;
	int TrailQuads() const;

	const char *CustomPathName() const;
	const char *CustomPathDescription() const;
	int CustomPathParmCount() const;
	void SetCustomPathByName(const char *name);

	const axMaterial *material;
	int count;
	float cycles;
	int cycleMs;
	float bunching;
	float time;
	float timeOffset;
	float deadTime;
	int distributionType;
	float distributionParms[4];
	int directionType;
	float directionParms[4];
	axParticleParm speed;
	float gravity;
	bool worldGravity;
	bool randomDistribution;
	bool entityColor;
	int customPathType;
	float customPathParms[8];
	axVec3 offset;
	int animationFrames;
	float animationRate;
	float angle;
	axParticleParm rotation;
	int orientation;
	float orientationParms[4];
	axParticleParm size;
	axParticleParm aspect;
	axVec4 color;
	axVec4 fadeColor;
	float fadeIn;
	float fadeOut;
	float fadeIndex;
	bool hidden;
	float boundsExpansion;
	axBounds bounds;
};

// A particle system: stages drawn together, with bounds over all of them.
class axDeclParticle : public axDecl {
public:
	~axDeclParticle() override;

	size_t Size() const override { return sizeof(axDeclParticle); }
	const char *DefaultDefinition() const override;
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;

	// Rewrites the declaration's text from the stages.
	bool RegenerateText();
	// Rewrites the text and writes it into the declaration's file, created
	// in the named file first when one is given.
	bool StoreToFile(const char *fileName);

	axParticleStage *ReadStage(axLexer &src);
	void ReadParmLine(axLexer &src, float parms[4]);
	void ReadParmLineN(axLexer &src, float *parms, int maxParms);
	void ReadParticleParm(axLexer &src, axParticleParm &parm);
	// Samples the origins over the first MAX_BOUNDS_SECONDS of the stage's
	// time at most, so that a long time cannot stall the parse.
	static constexpr int MAX_BOUNDS_SECONDS = 60;
	void ComputeStageBounds(axParticleStage *stage) const;
	void EmitStage(axFile *f, const axParticleStage *stage) const;
	void EmitParticleParm(axFile *f, const axParticleParm &parm, const char *name) const;

	axList<axParticleStage *> stages;
	axBounds bounds;
	float depthHack = 0.0f;
};

#endif
