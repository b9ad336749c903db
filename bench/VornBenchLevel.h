// The box room with the vorn figure, for the monster benchmarks.
#ifndef VORN3_BENCH_VORNBENCHLEVEL_H
#define VORN3_BENCH_VORNBENCHLEVEL_H

#include <initializer_list>
#include <string>

#include "bench/BenchLevel.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

// The box room with the vorn figure's mesh and animations, the shipped files
// named, the vorn's script object and the game's script events.
class axVornBenchLevel : public axModelBenchLevel {
public:
	explicit axVornBenchLevel(std::initializer_list<const char *> shipped) {
		const axSkeletalFigure figure = VornFigure();
		const std::string folder = "models/md5/monsters/vorn/";
		files.AddFile(folder + "vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
		for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
			files.AddFile(folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		for (const char *path : shipped) {
			files.AddFile(path, ShippedSourceFile(path));
		}
		ReadDecls();
		declManager->RegisterDeclFolder("af", ".af", DECL_AF);
		gameLocal.program.CompileText("bench.script", "#include \"script/ai_vorn.script\"\n", false);
		gameLocal.program.FinishCompile();
		gameLocal.isNewFrame = true;
	}
	// A monster_vorn of the spawn class, name and team at the origin.
	axEntity *Vorn(const char *spawnclass, const char *name, const axVec3 &origin, int team) {
		axDict args;
		args.Set("classname", "monster_vorn");
		args.Set("spawnclass", spawnclass);
		args.Set("name", name);
		args.Set("team", std::to_string(team).c_str());
		args.Set("origin", origin.ToString());
		axEntity *ent = Spawn(args);
		if (!ent) {
			common->FatalError("no vorn to spawn");
		}
		return ent;
	}
};

#endif
