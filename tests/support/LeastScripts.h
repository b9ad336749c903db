// The smallest game scripts the game compiles when it starts, for trees without shipped data.
#ifndef VORN3_TESTS_SUPPORT_LEASTSCRIPTS_H
#define VORN3_TESTS_SUPPORT_LEASTSCRIPTS_H

// The smallest pair of game scripts the game compiles when it starts, for
// trees that start the game without the shipped data.
inline constexpr const char LEAST_SCRIPT_DEFS_PATH[] = "script/vorn_defs.script";
inline constexpr const char LEAST_SCRIPT_DEFS[] = "scriptEvent void wait(float time);\n";
inline constexpr const char LEAST_SCRIPT_MAIN_PATH[] = "script/vorn_main.script";
inline constexpr const char LEAST_SCRIPT_MAIN[] = "void main() { sys.wait(1); }\n";

// The entity classes a level and its player need.
inline constexpr const char LEAST_ENTITY_DEFS_PATH[] = "def/least.def";
inline constexpr const char LEAST_ENTITY_DEFS[] = "entityDef worldspawn { \"spawnclass\" \"axWorldspawn\" }\n"
												  "entityDef info_player_start { \"spawnclass\" \"axPlayerStart\" }\n"
												  "entityDef player_vornmarine { \"spawnclass\" \"axPlayer\" }\n"
												  "entityDef ammo_types { \"ammo_cells\" \"1\" \"ammo_souls\" \"2\" }\n"
												  "entityDef ammo_names { \"ammo_cells\" \"Cells\" \"ammo_souls\" \"Souls\" }\n";

#endif
