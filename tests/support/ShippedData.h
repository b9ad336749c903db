#ifndef VORN3_TESTS_SUPPORT_SHIPPEDDATA_H
#define VORN3_TESTS_SUPPORT_SHIPPEDDATA_H

#include <string>

// The game's own data for tests that check what ships: the sources under
// data/base and the files the build's generators draw, by their path in
// the game tree ("materials/session.mtr"). Empty when the file is missing.
std::string ShippedSourceFile(const std::string &path);
std::string ShippedGeneratedFile(const std::string &path);

// The repository's top directory, for tests that read the sources.
std::string ProjectSourceDirectory();

#endif
