#include "renderer/BackEndChoice.h"

bool backEndSelected = false;
