// The box room's game for the benchmarks, with or without the render models.
#ifndef VORN3_BENCH_BENCHLEVEL_H
#define VORN3_BENCH_BENCHLEVEL_H

#include <string>

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/ClipModel.h"
#include "game/script/Script_Thread.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/NullSound.h"

// The game over the box room with the shipped func_static and null render
// and sound worlds, for the length of one benchmark run.
class axBenchLevel {
public:
	// extraDefs: entity definitions of the benchmark's own.
	explicit axBenchLevel(const char *extraDefs = "") {
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		// The two thread events the scripts here call.
		files.AddFile("script/vorn_defs.script", "scriptEvent void pause();\n"
												 "scriptEvent void onSignal(float signalNum, entity ent, string functionName);\n");
		files.AddFile("def/bench.def",
			std::string("entityDef func_static { \"spawnclass\" \"axAnimatedEntity\" \"solid\" \"1\" }\n") + extraDefs);
		declManager->Init();
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		axClass::InitClasses();
		axEvent::Init();
		// As a map load leaves the game: no client yet, nor a command from
		// the level before that a player spawned here would think with.
		gameLocalObject.ClearEntityTable();
		gameLocalObject.ClearLevelState();
		gameLocal.gameRenderWorld = &renderWorld;
		gameLocal.gameSoundWorld = &soundWorld;
		gameLocal.time = 16;
		gameLocal.previousTime = 0;
		gameLocal.gamestate = GAMESTATE_ACTIVE;
		axMapFile source;
		AddBoxRoomMap(source, false);
		WriteAndParseMap(source, "maps/bench", map);
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
		gameLocal.pvs.Init();
		axThread::Restart();
		gameLocal.program.BeginCompile();
	}
	~axBenchLevel() {
		gameLocal.gamestate = GAMESTATE_SHUTDOWN;
		for (axEntity *&ent : gameLocal.entities) {
			delete ent;
			ent = nullptr;
		}
		axThread::Restart();
		gameLocal.program.FreeData();
		gameLocal.pvs.Shutdown();
		gameLocal.clip.Shutdown();
		axClipModel::ClearTraceModelCache();
		collisionModelManager->FreeMap();
		axEvent::Shutdown();
		axClass::ShutdownClasses();
		gameLocalObject.ClearEntityTable();
		gameLocal.gameRenderWorld = nullptr;
		gameLocal.gameSoundWorld = nullptr;
		gameLocal.gamestate = GAMESTATE_NOMAP;
		declManager->Shutdown();
	}
	axEntity *FirstSpawned() const { return gameLocal.spawnedEntities.Next(); }
	axEntity *Spawn(const axDict &args) {
		axEntity *ent = nullptr;
		gameLocal.SpawnEntityDef(args, &ent);
		return ent;
	}

	axMemoryFileSystem files;
	axMapFile map;
	axNullRenderWorld renderWorld;
	axNullSoundWorld soundWorld;
};

// The level with the render models started, for entities with meshes; the
// files the benchmark adds are read by ReadDecls.
class axModelBenchLevel : public axBenchLevel {
public:
	axModelBenchLevel() {
		R_InitTriSurfData();
		renderModelManager->Init();
	}
	// The entities go while their models still exist.
	~axModelBenchLevel() {
		gameLocal.gamestate = GAMESTATE_SHUTDOWN;
		for (axEntity *&ent : gameLocal.entities) {
			delete ent;
			ent = nullptr;
		}
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
	}
	// The declarations again, with the files added since, and the kinds and
	// folders the game adds. The collision model and the clip world hold
	// materials of the declarations that go, so they are made again over
	// the new ones.
	void ReadDecls() {
		gameLocal.clip.Shutdown();
		axClipModel::ClearTraceModelCache();
		collisionModelManager->FreeMap();
		declManager->Shutdown();
		declManager->Init();
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
	}
};

#endif
