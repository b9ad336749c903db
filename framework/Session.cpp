// The session's global pointer.
#include "framework/Session.h"

// None until the common object installs the engine's session.
axSession *session = nullptr;
