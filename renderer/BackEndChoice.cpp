// The back-end choice the renderer has made.
#include "renderer/BackEndChoice.h"

bool backEndSelected = false;
bool backEndIsARB = false;
int backEndChoice = BE_NONE;
