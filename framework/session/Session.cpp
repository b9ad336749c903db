// The session's global pointer.
#include "framework/session/Session.h"

// None until the common object installs the engine's session.
axSession *session = nullptr;
