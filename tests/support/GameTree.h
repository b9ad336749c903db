// Temporary game trees on disk for tests that start the real file system.
#ifndef VORN3_TESTS_SUPPORT_GAMETREE_H
#define VORN3_TESTS_SUPPORT_GAMETREE_H

#include <string>

// Temporary game trees on disk for tests that start the real file system.

// A new empty directory below /tmp; RemoveTree takes it away again.
std::string MakeTempDirectory(const char *prefix);
void RemoveTree(const std::string &directory);
// The whole file, empty when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Writes the file, creating the directories above it; false when it could not.
bool WriteTreeFile(const std::string &path, const std::string &bytes);
// The "default.cfg" the file system's start-up requires, in base/ below the base path.
void WriteDefaultConfig(const std::string &basePath);

#endif
