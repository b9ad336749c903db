#include "framework/Session.h"

axSession *session = nullptr;
