// The debug tables drawn over the view: lines, stroke texts and polygons,
// those without a depth test first.
#include <GL/gl.h>

#include <algorithm>

#include "framework/CVarSystem.h"
#include "renderer/DrawStateBits.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/debug/DebugTables.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/debug/StrokeFont.h"

namespace {

// Lines of the debug line width in world space.
void BeginTables() {
	RB_DebugWorldSetup();
	RB_DebugNoTexture();
	// The setting is held between 1 and 10, so a width of 0, which GL rejects, becomes 1.
	glLineWidth(std::clamp(static_cast<float>(r_debugLineWidth.GetInteger()), 1.0f, 10.0f));
	GL_State(GLS_POLYMODE_LINE);
}

void EndTables() {
	// The line width is global GL state, and leaving it set would thicken the outlines drawn after
	// the tables.
	glLineWidth(1.0f);
	GL_State(GLS_DEPTHFUNC_ALWAYS);
}

// Entries of one depth kind: first those without the test (drawn over
// everything unless r_debugLineDepthTest), then those with it.
template <class Draw> void InDepthOrder(Draw draw) {
	if (!r_debugLineDepthTest.GetBool()) {
		glDisable(GL_DEPTH_TEST);
	}
	// The callback runs twice over the whole table and must skip entries whose flag differs from
	// its argument, or they would be drawn twice. The depth test is on when this returns.
	draw(false);
	glEnable(GL_DEPTH_TEST);
	draw(true);
}

void StrokeSegment(const axVec3 &start, const axVec3 &end, void *) {
	glVertex3fv(start.ToFloatPtr());
	glVertex3fv(end.ToFloatPtr());
}

}  // namespace

// Draws the line table in two passes by depth flag. An empty table gives empty glBegin pairs,
// which draw nothing.
void RB_ShowDebugLines() {
	BeginTables();
	const rbDebugLine_t *lines = RB_DebugLines();
	const int count = RB_NumDebugLines();
	InDepthOrder([lines, count](bool depthTest) {
		glBegin(GL_LINES);
		for (int i = 0; i < count; i++) {
			if (lines[i].depthTest != depthTest) {
				continue;
			}
			glColor4fv(lines[i].color.ToFloatPtr());
			glVertex3fv(lines[i].start.ToFloatPtr());
			glVertex3fv(lines[i].end.ToFloatPtr());
		}
		glEnd();
	});
	EndTables();
}

void RB_ShowDebugText() {
	BeginTables();
	const rbDebugText_t *texts = RB_DebugText();
	const int count = RB_NumDebugText();
	InDepthOrder([texts, count](bool depthTest) {
		glBegin(GL_LINES);
		for (int i = 0; i < count; i++) {
			const rbDebugText_t &text = texts[i];
			if (text.depthTest != depthTest) {
				continue;
			}
			glColor4fv(text.color.ToFloatPtr());
			// The strokes arrive through StrokeSegment as vertex pairs in the glBegin above, in
			// the colour just set.
			R_StrokeText(text.text.Text(), text.origin, text.scale, text.viewAxis, text.align, StrokeSegment, nullptr);
		}
		glEnd();
	});
	EndTables();
}

void RB_ShowDebugPolygons() {
	const int count = RB_NumDebugPolygons();
	// Returning here leaves the GL state untouched when there is nothing to draw.
	if (count == 0) {
		return;
	}
	RB_DebugWorldSetup();
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	glEnable(GL_DEPTH_TEST);
	// GL has separate offset switches for filled and outlined polygons, so the one enabled must
	// match the polygon mode set below. The choice is kept in a variable so that the same switch
	// is turned off at the end.
	const GLenum offset = r_debugPolygonFilled.GetBool() ? GL_POLYGON_OFFSET_FILL : GL_POLYGON_OFFSET_LINE;
	if (r_debugPolygonFilled.GetBool()) {
		GL_State(GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA | GLS_DEPTHMASK);
	} else {
		GL_State(GLS_POLYMODE_LINE);
	}
	glEnable(offset);
	// The offset pulls the polygons toward the viewer, so one lying on a wall isn't lost in the
	// wall's own depth.
	glPolygonOffset(-1.0f, -2.0f);
	const rbDebugPolygon_t *polygons = RB_DebugPolygons();
	for (int i = 0; i < count; i++) {
		glColor4fv(polygons[i].color.ToFloatPtr());
		// GL_POLYGON is defined for convex outlines, so the windings in the table need to be
		// convex to fill correctly.
		glBegin(GL_POLYGON);
		for (int j = 0; j < polygons[i].winding.GetNumPoints(); j++) {
			glVertex3fv(polygons[i].winding[j].ToFloatPtr());
		}
		glEnd();
	}
	glDisable(offset);
	glDepthRange(0.0, 1.0);
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
