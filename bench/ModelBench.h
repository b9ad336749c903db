// The model side as start-up leaves it, for the model benchmarks.
#ifndef VORN3_BENCH_MODELBENCH_H
#define VORN3_BENCH_MODELBENCH_H

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"

// The model side as start-up leaves it, for the benchmarks that load models:
// commands, variables, declarations, triangle surfaces and the model manager.
inline void R_StartModelBench() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	declManager->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
}

// The pools' blocks go back before the heap they came from stops.
inline void R_StopModelBench() {
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
}

#endif
