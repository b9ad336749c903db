// The r_show counter lines printed once a frame.
#include "renderer/frontend/FrameReport.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"

// Prints the counter lines whose r_show cvars are on, then zeroes the counters for the next frame.
// Front end counts come from frameCounters and drawing counts from backEnd.pc. Both are cleared
// whether or not a line was printed, so the report has to run after the frame's counting, and
// other readers of these numbers have to come before it.
static axCVar r_showDynamic("r_showDynamic", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report stats on dynamic surface generation", axCmdSystem::CompleteBoolean);
static axCVar r_showCull("r_showCull", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "report sphere and box culling stats", axCmdSystem::CompleteBoolean);
static axCVar r_showAlloc("r_showAlloc", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "report alloc/free counts", axCmdSystem::CompleteBoolean);
static axCVar r_showInteractions("r_showInteractions", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report interaction generation activity", axCmdSystem::CompleteBoolean);
static axCVar r_showDefs("r_showDefs", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"report the number of modeDefs and lightDefs in view", axCmdSystem::CompleteBoolean);
static axCVar r_showMemory("r_showMemory", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC, "print frame memory utilization", axCmdSystem::CompleteBoolean);

void R_ReportFrameCounters() {
	const frameCounters_t &c = frameCounters;
	const backEndCounters_t &pc = backEnd.pc;
	// 0 prints nothing, a value above 1 the long line, and other values the short one.
	if (r_showPrimitives.GetInteger() != 0) {
		const float megaBytes = imageManager->UsedImageBytes() / (1024.0f * 1024.0f);
		if (r_showPrimitives.GetInteger() > 1) {
			// Three indexes make a triangle. The second number of a pair leaves out the referenced
			// part: 3000 indexes, 600 of them referenced, print as t:1000/800.
			common->Printf("v:%i ds:%i t:%i/%i v:%i/%i st:%i sv:%i image:%5.1f MB\n", c.viewsCount,
				pc.drawElements + pc.shadowElements, pc.drawIndexes / 3, (pc.drawIndexes - pc.drawRefIndexes) / 3,
				pc.drawVertexes, pc.drawVertexes - pc.drawRefVertexes, pc.shadowIndexes / 3, pc.shadowVertexes,
				megaBytes);
		} else {
			// Unlike the long line, tris includes the shadow triangles: 3000 drawn and 900 shadow
			// indexes print as tris:1300 (shdw:300).
			common->Printf("views:%i draws:%i tris:%i (shdw:%i) (vbo:%i) image:%5.1f MB\n", c.viewsCount,
				pc.drawElements + pc.shadowElements, (pc.shadowIndexes + pc.drawIndexes) / 3, pc.shadowIndexes / 3,
				pc.vboIndexes / 3, megaBytes);
		}
	}
	if (r_showDynamic.GetBool()) {
		common->Printf("callback:%i md5:%i dfrmVerts:%i dfrmTris:%i tangTris:%i guis:%i\n", c.entityDefCallbacks,
			c.md5Generated, c.deformedVerts, c.deformedIndexes / 3, c.tangentIndexes / 3, c.guiSurfs);
	}
	if (r_showCull.GetBool()) {
		common->Printf("%i sin %i sclip  %i sout %i bin %i bout\n", c.sphereCullIn, c.sphereCullClip, c.sphereCullOut,
			c.boxCullIn, c.boxCullOut);
	}
	if (r_showAlloc.GetBool()) {
		common->Printf("alloc:%i free:%i\n", c.allocCount, c.freeCount);
	}
	if (r_showInteractions.GetBool()) {
		common->Printf("createInteractions:%i createLightTris:%i createShadowVolumes:%i\n", c.createInteractions,
			c.createLightTris, c.createShadowVolumes);
	}
	if (r_showDefs.GetBool()) {
		common->Printf("viewEntities:%i  shadowEntities:%i  viewLights:%i\n", c.visibleViewEntities,
			c.shadowViewEntities, c.viewLights);
	}
	if (r_showUpdates.GetBool()) {
		common->Printf("entityUpdates:%i  entityRefs:%i  lightUpdates:%i  lightRefs:%i\n", c.entityUpdates,
			c.entityReferences, c.lightUpdates, c.lightReferences);
	}
	if (r_showMemory.GetBool()) {
		// Read before R_FrameMemoryInUse, which raises the mark itself. With an old peak of 1000
		// bytes and 1200 in use, the line reads 1200 (1000), and the mark is 1200 afterwards.
		// Without frame data both numbers are 0.
		const int highWater = frameData ? frameData->highWaterBytes : 0;
		common->Printf("frameData: %i (%i)\n", frameData ? R_FrameMemoryInUse() : 0, highWater);
	}
	if (r_showLightScale.GetBool()) {
		common->Printf("lightScale: %f\n", backEnd.lightScale);
	}
	// Has to stay last, since c and pc are references to these counters and not copies. The light
	// scale lies outside pc and keeps its value.
	std::memset(&frameCounters, 0, sizeof(frameCounters));
	std::memset(&backEnd.pc, 0, sizeof(backEnd.pc));
}
