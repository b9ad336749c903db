// Until the ARB2 light loop is built, views draw without lit interactions.
#include "renderer/view/InteractionPaths.h"

void RB_ARB2_DrawInteractions() {
}
