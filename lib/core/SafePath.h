// The check every game-relative path from outside passes before it is used.
#ifndef VORN3_LIB_CORE_SAFEPATH_H
#define VORN3_LIB_CORE_SAFEPATH_H

// The one check of a game-relative path taken from outside (a command, a
// data file, a peer) before it is read, written, removed or listed: the
// path must stay below the game's folders on every host. Refused are ".."
// anywhere (also inside a name such as "a..b"), "::", any ":" (a volume on
// the target, "PROGDIR:"), an empty component ("a//b", "a/") and a leading
// separator (an absolute path). The empty path, the game root, passes.
bool IsSafeRelativePath(const char *path);

// The path without the one leading "/", "\\" or ":" that the file system's
// callers may write; a second one stays and fails the check above.
const char *SkipLeadingSeparator(const char *path);

// An address from outside that may be fetched or handed to the system's
// opener: "http://" or "https://" in any case; every other scheme (file:,
// a program's own, none at all) is refused.
bool IsWebAddress(const char *address);

#endif
