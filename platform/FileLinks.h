// The check that keeps tree walks from following symbolic links.
#ifndef VORN3_PLATFORM_FILELINKS_H
#define VORN3_PLATFORM_FILELINKS_H

// Whether the path itself is a symbolic link (the link is not followed), so
// that walks over a tree never leave it through one.
bool Sys_IsSymbolicLink(const char *path);

// The file a path names once every link on the way is followed, written
// into target; false when a link leads to nothing, round in a loop, or the
// result does not fit.
bool Sys_ResolveLinks(const char *path, char *target, int size);

#endif
