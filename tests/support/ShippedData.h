// The game's own data for tests that check what ships, and the repository's top directory.
#ifndef VORN3_TESTS_SUPPORT_SHIPPEDDATA_H
#define VORN3_TESTS_SUPPORT_SHIPPEDDATA_H

#include <string>
#include <vector>

// The game's own data for tests that check what ships: the sources under
// data/base and the files the build's generators draw, by their path in
// the game tree ("materials/session.mtr"). Empty when the file is missing.
std::string ShippedSourceFile(const std::string &path);
std::string ShippedGeneratedFile(const std::string &path);
// The directories they lie in.
std::string ShippedSourceDirectory();
std::string ShippedGeneratedDirectory();

// What follows each place the word stands in the text, up to the first of
// the ending characters: the names a data file gives after a keyword.
std::vector<std::string> NamesAfter(const std::string &text, const std::string &word, const char *endings);

// The repository's top directory, for tests that read the sources.
std::string ProjectSourceDirectory();

#endif
