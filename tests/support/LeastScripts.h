#ifndef VORN3_TESTS_SUPPORT_LEASTSCRIPTS_H
#define VORN3_TESTS_SUPPORT_LEASTSCRIPTS_H

// The smallest pair of game scripts the game compiles when it starts, for
// trees that start the game without the shipped data.
inline constexpr const char LEAST_SCRIPT_DEFS_PATH[] = "script/vorn_defs.script";
inline constexpr const char LEAST_SCRIPT_DEFS[] = "scriptEvent void wait(float time);\n";
inline constexpr const char LEAST_SCRIPT_MAIN_PATH[] = "script/vorn_main.script";
inline constexpr const char LEAST_SCRIPT_MAIN[] = "void main() { sys.wait(1); }\n";

#endif
