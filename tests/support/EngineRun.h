// The vorn3 program itself run over a temporary game tree, headless or in a GL window.
#ifndef VORN3_TESTS_SUPPORT_ENGINERUN_H
#define VORN3_TESTS_SUPPORT_ENGINERUN_H

#include <string>

#include "tests/support/GameTree.h"

// The vorn3 program itself run over a temporary game tree: B (the base
// path, with the base pak the build made), S (the save path) and C (the
// configuration path).

// A new tree below /tmp; RemoveTree takes it away again.
std::string MakeEngineTree(const char *prefix);

// Runs vorn3 in the tree with the arguments after its paths: headless as a
// dedicated server that allows the tools, or in a GL window under a virtual
// X server of its own. The output (both streams) lands in out; the result
// is the program's exit status.
int RunEngine(const std::string &tree, const std::string &arguments, bool window, std::string &out);

#endif
