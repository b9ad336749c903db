// Drawing the map compiler's optimiser graph through the GL.
#include "renderer/backend/debug/OptimizerViewGL.h"

#include <GL/gl.h>

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"
#include "renderer/backend/passes/Set2DDrawing.h"

// Plots the optimiser's shapes straight in map units, seen along z. Clear must come first, because
// it loads the projection that the drawing calls rely on and turns texturing off so that their
// plain colours show. Those calls drop z and the colour's fourth component, and Flush hands the
// queued commands to the GL.
axOptimizerViewGL optimizerViewGL;

void axOptimizerViewGL::Clear(const axBounds &area) {
	RB_Set2DDrawing();
	glDisable(GL_TEXTURE_2D);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// The area fills the window whatever its shape, so an area twice as wide as high looks
	// squeezed in a square window.
	glOrtho(area[0].x, area[1].x, area[0].y, area[1].y, -1, 1);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
}

void axOptimizerViewGL::Point(const axVec3 &p, const axVec4 &color) {
	glColor3f(color.x, color.y, color.z);
	glBegin(GL_POINTS);
	glVertex2f(p.x, p.y);
	glEnd();
}

void axOptimizerViewGL::Line(const axVec3 &a, const axVec3 &b, const axVec4 &color) {
	glColor3f(color.x, color.y, color.z);
	glBegin(GL_LINES);
	glVertex2f(a.x, a.y);
	glVertex2f(b.x, b.y);
	glEnd();
}

void axOptimizerViewGL::Triangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, const axVec4 &color) {
	glColor3f(color.x, color.y, color.z);
	glBegin(GL_TRIANGLES);
	glVertex2f(a.x, a.y);
	glVertex2f(b.x, b.y);
	glVertex2f(c.x, c.y);
	glEnd();
}

void axOptimizerViewGL::Flush() {
	glFlush();
}
