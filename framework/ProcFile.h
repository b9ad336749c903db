#pragma once
// The compiled level file (".proc"): its id and its sections' tokens, written
// by the map compiler and read by the render world, the collision models and
// the navigation compiler.

constexpr const char *PROC_FILE_ID = "mapProcFile003";
constexpr const char *PROC_MODEL = "model";
constexpr const char *PROC_SHADOW_MODEL = "shadowModel";
constexpr const char *PROC_INTER_AREA_PORTALS = "interAreaPortals";
constexpr const char *PROC_NODES = "nodes";
