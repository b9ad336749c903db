// The world tests' two-room level, its level texts, lights and loads.
#include "tests/renderer/world/WorldTest.h"

#include <cstring>

#include "framework/decl/DeclManager.h"
#include "lib/core/Exception.h"
#include "lib/core/Str.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/DeclaredVariables.h"

namespace {
// Initializing this variable registers the environment before main runs the tests. GoogleTest then
// owns the object and deletes it.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);
}

std::string ProcFile(const std::string &blocks) {
	return "mapProcFile003\n\n" + blocks;
}

// The triangle stands upright in the plane of the given x, with its corner on the floor at y = 0
// and sides of 64 along y and z.
std::string AreaModel(int area, float x) {
	axStr text;
	axStr::Format(text,
		"model { /* name = */ \"_area%i\" /* numSurfaces = */ 1\n"
		"/* surface 0 */ { \"textures/room%i\" /* numVerts = */ 3 /* numIndexes = */ 3\n"
		"( %g 0 0 0 0 0 0 1 ) ( %g 64 0 1 0 0 0 1 ) ( %g 0 64 0 1 0 0 1 )\n"
		"0 1 2\n}\n}\n\n",
		area, area, static_cast<double>(x), static_cast<double>(x), static_cast<double>(x));
	return text.Text();
}

// A negative child in the node names an area as -1 minus the child: -2 on the positive side of x =
// 0 is area 1, and -1 is area 0. This must agree with the portal's sides, written as 1 then 0. The
// doorway is 64 wide and 128 high.
std::string TwoRoomProc() {
	return ProcFile(AreaModel(0, -128.0f) + AreaModel(1, 128.0f) +
					"interAreaPortals { /* numAreas = */ 2 /* numIAP = */ 1\n"
					"/* interAreaPortal format is: numPoints positiveSideArea negativeSideArea ( point) ... */\n"
					"/* iap 0 */ 4 1 0 ( 0 -32 0 ) ( 0 -32 128 ) ( 0 32 128 ) ( 0 32 0 )\n}\n\n"
					"nodes { /* numNodes = */ 1\n"
					"/* node format is: ( planeVector ) positiveChild negativeChild */\n"
					"/* node 0 */ ( 1 0 0 0 ) -2 -1\n}\n\n");
}

std::string ErrorOf(const std::function<void()> &call) {
	try {
		call();
	} catch (const axException &e) {
		return e.GetError();
	}
	return std::string();
}

// The digits are joined without separators, so the result is clear only for area numbers below
// ten.
std::string AreasOf(const areaRef_t *chain) {
	std::string areas;
	for (; chain != nullptr; chain = chain->ownerNext) {
		areas += std::to_string(chain->area->areaNum);
	}
	return areas;
}

renderLight_t PointLight(const axVec3 &origin, float radius) {
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.axis.Identity();
	light.pointLight = true;
	light.origin = origin;
	light.lightRadius.Set(radius, radius, radius);
	return light;
}

void WorldTest::SetUp() {
	savedSession = session;
	session = &quietSession;
	declManager->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	world = new axRenderWorldLocal;
	// Drops what the start-up printed, so a test sees only its own output.
	common->Clear();
}

// Undoes SetUp in reverse; the world goes first, while the models and triangle data it uses still
// exist.
void WorldTest::TearDown() {
	delete world;
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	session = savedSession;
}

// The file is added as .proc but the world is given the .map name. InitFromMap's return value is
// not passed on, so an empty result means only that no axException was raised.
std::string WorldTest::Load(const char *name, const std::string &text, int32_t timestamp) {
	axStr path;
	axStr::Format(path, "maps/%s.proc", name);
	files.AddFile(path.Text(), text, timestamp);
	axStr mapName;
	axStr::Format(mapName, "maps/%s.map", name);
	try {
		world->InitFromMap(mapName.Text());
	} catch (const axException &e) {
		return e.GetError();
	}
	return std::string();
}
