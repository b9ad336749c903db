// r_showPortals: the outline of every portal of the areas the current view
// reached, green where the view went on through it, red where it did not.
#include <GL/gl.h>

#include "lib/geometry/Winding.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"

void axRenderWorldLocal::ShowPortals() {
	const int viewNumber = renderSystemLocal.viewNumber;
	for (int i = 0; i < numPortalAreas; i++) {
		if (areas[i].viewNumber != viewNumber) {
			continue;
		}
		for (const areaPortal_t *p = areas[i].portals; p != nullptr; p = p->next) {
			if (p->winding == nullptr) {
				continue;
			}
			if (areas[p->intoArea].viewNumber != viewNumber) {
				glColor3f(1.0f, 0.0f, 0.0f);
			} else {
				glColor3f(0.0f, 1.0f, 0.0f);
			}
			glBegin(GL_LINE_LOOP);
			for (int j = 0; j < p->winding->GetNumPoints(); j++) {
				const axVec3 point = (*p->winding)[j].ToVec3();
				glVertex3fv(point.ToFloatPtr());
			}
			glEnd();
		}
	}
}
