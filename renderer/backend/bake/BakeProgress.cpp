// Drawing the normal-map baker's map over the window through the GL.
#include "renderer/backend/BackEnd.h"

#include <GL/gl.h>

#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/passes/Set2DDrawing.h"

// Shows a picture over the whole window. RB_BakeProgressBegin sets the projection and drawing
// state, which RB_BakeProgressShow relies on for its raster position.
void RB_BakeProgressBegin() {
	RB_Set2DDrawing();
	glColor3f(1.0f, 1.0f, 1.0f);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(0, 1, 1, 0, -1, 1);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
}

void RB_BakeProgressShow(const uint8_t *rgba, int width, int height) {
	glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	// With y running downward, (0, 1) is the bottom left corner, where glDrawPixels puts the first
	// row.
	glRasterPos2f(0.0f, 1.0f);
	glPixelZoom(static_cast<float>(glConfig.windowWidth) / width, static_cast<float>(glConfig.windowHeight) / height);
	glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
	// The zoom is lasting GL state and would scale later pixel drawing.
	glPixelZoom(1.0f, 1.0f);
	glFlush();
	GLimp_SwapBuffers();
}
