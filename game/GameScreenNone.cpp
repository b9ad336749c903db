#include "game/GameLocal.h"

// The self-contained build has no render system and so no screen: views
// keep the 4:3 shape of the base field of view.
void axGameLocal::GetScreenSize(int &width, int &height) const {
	width = 0;
	height = 0;
}
