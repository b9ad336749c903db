#ifndef VORN3_FRAMEWORK_SESSION_H
#define VORN3_FRAMEWORK_SESSION_H

// The session: menus, map changes and the game loop; none until it is started.
class axSession {
public:
	virtual ~axSession() = default;

	// True while the asynchronous network server or client is active.
	virtual bool IsMultiplayer() = 0;
};

extern axSession *session;

#endif
