// The check that keeps tree walks from following symbolic links.
#ifndef VORN3_PLATFORM_FILELINKS_H
#define VORN3_PLATFORM_FILELINKS_H

// Whether the path itself is a symbolic link (the link is not followed), so
// that walks over a tree never leave it through one.
bool Sys_IsSymbolicLink(const char *path);

#endif
