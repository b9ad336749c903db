// The entity tests' fixture: recording worlds, test entities and the room.
#include "tests/game/entities/entity/EntityTest.h"

#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "game/GameLocal.h"
#include "lib/core/BitMsg.h"
#include "game/anim/DeclModelDef.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "lib/text/Lexer.h"
#include "game/script/Script_Thread.h"
#include "sound/SoundShader.h"
#include "tests/support/ShippedData.h"

int axRecordingRenderWorld::AddEntityDef(const renderEntity_t *re) {
	const int handle = nextHandle++;
	defs[handle] = *re;
	calls.push_back("add " + std::to_string(handle));
	return handle;
}

void axRecordingRenderWorld::UpdateEntityDef(int handle, const renderEntity_t *re) {
	defs[handle] = *re;
	calls.push_back("update " + std::to_string(handle));
}

void axRecordingRenderWorld::FreeEntityDef(int handle) {
	defs.erase(handle);
	calls.push_back("free " + std::to_string(handle));
}

int axRecordingRenderWorld::AddLightDef(const renderLight_t *rlight) {
	// Lights and entities draw on one counter, so a light added after entity 1 gets handle 2.
	// Handles are not given out again after a free.
	const int handle = nextHandle++;
	lights[handle] = *rlight;
	lightCalls.push_back("add " + std::to_string(handle));
	return handle;
}

void axRecordingRenderWorld::UpdateLightDef(int handle, const renderLight_t *rlight) {
	lights[handle] = *rlight;
	lightCalls.push_back("update " + std::to_string(handle));
}

void axRecordingRenderWorld::FreeLightDef(int handle) {
	lights.erase(handle);
	lightCalls.push_back("free " + std::to_string(handle));
}

// The result points into the stored copy, so it must not be kept past the FreeEntityDef of that
// handle.
const renderEntity_t *axRecordingRenderWorld::GetRenderEntity(int handle) const {
	const auto found = defs.find(handle);
	return found == defs.end() ? nullptr : &found->second;
}

// Where areas overlap the lowest index wins; -1 means the point is outside them all.
int axRecordingRenderWorld::PointInArea(const axVec3 &point) const {
	for (size_t i = 0; i < areas.size(); i++) {
		if (areas[i].bounds.ContainsPoint(point)) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

// The search stops when the list is full, so the result is the number of entries written and can
// be less than the number of areas touched.
int axRecordingRenderWorld::BoundsInAreas(const axBounds &bounds, int *areaList, int maxAreas) const {
	int num = 0;
	for (size_t i = 0; i < areas.size() && num < maxAreas; i++) {
		if (areas[i].bounds.IntersectsBounds(bounds)) {
			areaList[num++] = static_cast<int>(i);
		}
	}
	return num;
}

int axRecordingRenderWorld::NumPortalsInArea(int area) {
	int num = 0;
	for (const portal_t &p : portals) {
		num += p.areas[0] == area || p.areas[1] == area;
	}
	return num;
}

areaExitPortal_t axRecordingRenderWorld::GetPortal(int area, int portal) {
	for (const portal_t &p : portals) {
		// The index is counted down only on portals that touch the area, because the && skips the
		// decrement for the rest. With portals 0-1, 1-2 and 1-3, asking area 1 for portal 2 goes
		// 2, 1, 0 and returns 1-3. The two areas keep their stored order, whichever side was asked
		// for.
		if ((p.areas[0] == area || p.areas[1] == area) && portal-- == 0) {
			areaExitPortal_t exit = {};
			exit.areas[0] = p.areas[0];
			exit.areas[1] = p.areas[1];
			exit.blockingBits = p.blockingBits;
			return exit;
		}
	}
	return areaExitPortal_t{};
}

// Portal handles start at 1 so that 0 can mean none; the setter and getter below subtract 1 again.
int axRecordingRenderWorld::FindPortal(const axBounds &bounds) const {
	for (size_t i = 0; i < portals.size(); i++) {
		if (portals[i].bounds.IntersectsBounds(bounds)) {
			return static_cast<int>(i) + 1;
		}
	}
	return 0;
}

void axRecordingRenderWorld::SetPortalState(int portal, int blockingBits) {
	if (portal >= 1 && portal <= NumPortals()) {
		portals[static_cast<size_t>(portal - 1)].blockingBits = blockingBits;
	}
}

// An unknown handle gives 0, the same answer as a portal that blocks nothing.
int axRecordingRenderWorld::GetPortalState(int portal) {
	return portal >= 1 && portal <= NumPortals() ? portals[static_cast<size_t>(portal - 1)].blockingBits : 0;
}

// Searches outward from area1 through portals that do not block the given kind of connection. An
// area is connected to itself without any portal.
bool axRecordingRenderWorld::AreasAreConnected(int area1, int area2, portalConnection_t connection) {
	std::vector<bool> reached(areas.size(), false);
	std::vector<int> open = {area1};
	// The range check has to come before area1 is used as an index into reached.
	if (area1 < 0 || area1 >= NumAreas()) {
		return false;
	}
	reached[static_cast<size_t>(area1)] = true;
	while (!open.empty()) {
		const int area = open.back();
		open.pop_back();
		if (area == area2) {
			return true;
		}
		for (const portal_t &p : portals) {
			// Only the bits asked about count: a portal that blocks view alone still lets another
			// kind of connection through.
			if (p.blockingBits & connection) {
				continue;
			}
			for (int side = 0; side < 2; side++) {
				const int next = p.areas[1 - side];
				// A portal may name an area outside the list, which is not entered. Marking an
				// area when it is queued keeps loops of portals from running forever.
				if (p.areas[side] == area && next >= 0 && next < NumAreas() && !reached[static_cast<size_t>(next)]) {
					reached[static_cast<size_t>(next)] = true;
					open.push_back(next);
				}
			}
		}
	}
	return false;
}

// Each start returns the same 1500, whatever the shader, so tests can count on a fixed result. The
// diversity goes to its own list and stays out of the text line.
int axRecordingEmitter::StartSound(const axSoundShader *shader, int channel, float diversity, int flags, bool) {
	calls.push_back(std::string("start ") + shader->GetName() + " " + std::to_string(channel) + " " +
					std::to_string(flags));
	diversities.push_back(diversity);
	return 1500;
}

void axRecordingEmitter::FadeSound(int channel, float to, float over) {
	// std::to_string writes a float with six decimals, so a fade of channel 2 to 0.5 over 1 reads
	// "fade 2 0.500000 1.000000".
	calls.push_back("fade " + std::to_string(channel) + " " + std::to_string(to) + " " + std::to_string(over));
}

void axRecordingEmitter::UpdateEmitter(const axVec3 &newOrigin, int newListenerId, const axSoundShaderParms *) {
	origin = newOrigin;
	listenerId = newListenerId;
}

// The emitter's number is the list's size before it is added plus one, so numbers start at 1 and
// match EmitterForIndex. The list holds pointers, so an emitter handed out earlier stays where it
// is when the list grows.
axSoundEmitter *axRecordingSoundWorld::AllocSoundEmitter() {
	emitters.push_back(std::make_unique<axRecordingEmitter>(static_cast<int>(emitters.size()) + 1));
	return emitters.back().get();
}

axSoundEmitter *axRecordingSoundWorld::EmitterForIndex(int index) {
	return index >= 1 && index <= static_cast<int>(emitters.size()) ? Emitter(index) : nullptr;
}

bool axStateGui::WriteToSaveGame(axFile *savefile) const {
	savefile->WriteString(name.c_str());
	return true;
}

// Only the name is saved, and reading checks it against this object's own name without replacing
// it, so false means the save was written by another gui.
bool axStateGui::ReadFromSaveGame(axFile *savefile) {
	axStr saved;
	savefile->ReadString(saved);
	return saved == name.c_str();
}

const axEventDef EV_Test_Vanish("testVanish");

// Events listed here go to the logging handlers below; those not listed are left to axEntity.
CLASS_DECLARATION(axEntity, axTestEntity)
	EVENT(EV_Test_Vanish, axTestEntity::Event_Vanish)
	EVENT(EV_Activate, axTestEntity::Event_Activate)
	EVENT(EV_Touch, axTestEntity::Event_Touch)
	EVENT(EV_ReachedPos, axTestEntity::Event_ReachedPos)
	EVENT(EV_TeamBlocked, axTestEntity::Event_TeamBlocked)
	EVENT(EV_PartBlocked, axTestEntity::Event_PartBlocked)
END_CLASS

bool axTestEntity::HandleSingleGuiCommand(axEntity *, axLexer *src) {
	axToken token;
	if (!src->ReadToken(&token)) {
		return false;
	}
	if (token.CompareNoCase("take") == 0) {
		log.push_back("took");
		return true;
	}
	// A word that is not ours goes back to the lexer, so that the caller can still read the
	// command from its start.
	src->unreadToken(&token);
	return false;
}

bool axTestEntity::Pain(axEntity *, axEntity *, int damage, const axVec3 &, int) {
	log.push_back("pain " + std::to_string(damage));
	return true;
}

void axTestEntity::Killed(axEntity *, axEntity *attacker, int damage, const axVec3 &, int) {
	log.push_back("killed " + std::to_string(damage) + " by " + (attacker ? attacker->GetName() : "none"));
	// A test can have another entity deleted in the middle of a death through this. When none is
	// set GetEntity gives null, and deleting null does nothing.
	delete removeOnDeath.GetEntity();
}

void axTestEntity::ProjectOverlay(const axVec3 &, const axVec3 &, float size, const char *material) {
	// The size is cut to a whole number, so 12.9 is logged as 12.
	log.push_back("overlay " + std::string(material) + " " + std::to_string(static_cast<int>(size)));
}

void axTestEntity::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
	float damageScale, int location) {
	// The values are noted as they arrive, before the base class handles the damage, so a hit
	// appears here even when it takes no health.
	damageScales.push_back(damageScale);
	damageDirs.push_back(dir);
	axEntity::Damage(inflictor, attacker, dir, damageDefName, damageScale, location);
}

void axTestEntity::ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) {
	impulses.push_back(impulse);
	axEntity::ApplyImpulse(ent, id, point, impulse);
}

void axRecordingRenderWorld::ProjectDecalOntoWorld(const axFixedWinding &winding, const axVec3 &projectionOrigin,
	bool parallel, float fadeDepth, const axMaterial *material, int startTime) {
	decals.push_back({winding, projectionOrigin, parallel, fadeDepth, material ? material->GetName() : "", startTime});
}

void axRecordingRenderWorld::ProjectOverlay(int entityHandle, const axPlane localTextureAxis[2],
	const axMaterial *material) {
	// The array parameter is only a pointer to the caller's planes, so both are copied one by one.
	// A null material is recorded as an empty name.
	overlays.push_back({entityHandle, {localTextureAxis[0], localTextureAxis[1]}, material ? material->GetName() : ""});
}

namespace {
// Copies the bytes out, so that what was sent can still be read after the sender's buffer is gone.
std::vector<unsigned char> MessageBytes(const axBitMsg &msg) {
	return std::vector<unsigned char>(msg.GetData(), msg.GetData() + msg.GetSize());
}
} // namespace

void axRecordingNetworkSystem::ServerSendReliableMessage(int clientNum, const axBitMsg &msg) {
	// Client -1 addresses everyone and is recorded as "all"; other numbers name the single
	// receiver.
	sent.push_back({clientNum == -1 ? "all" : "client " + std::to_string(clientNum), MessageBytes(msg)});
}

void axRecordingNetworkSystem::ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg) {
	sent.push_back({"all but " + std::to_string(clientNum), MessageBytes(msg)});
}

void axRecordingNetworkSystem::ClientSendReliableMessage(const axBitMsg &msg) {
	sent.push_back({"server", MessageBytes(msg)});
}

// Feeds recorded bytes to the client side and returns true if that raised no new developer
// warning. Comparing the count before and after leaves older warnings out of it.
bool ClientTakesMessage(const std::vector<unsigned char> &bytes) {
	axBitMsg msg;
	msg.Init(bytes.data(), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	const size_t warnings = TestCommon().devWarnings.size();
	gameLocalObject.ClientProcessReliableMessage(0, msg);
	// A message may only queue an event, so the queue is run before the warnings are counted
	// again.
	gameLocalObject.ClientRunNetEvents();
	return TestCommon().devWarnings.size() == warnings;
}

void axTestEntity::Event_Activate(axEntity *activator) {
	log.push_back(std::string("activated by ") + (activator ? activator->GetName() : "none"));
}

void axTestEntity::Event_Touch(axEntity *other, axTraceResult *trace) {
	// The line is written before the delete because it needs the toucher's name.
	log.push_back(std::string("touched by ") + other->GetName() + " " + std::to_string(trace->c.entityNum));
	if (removeToucher) {
		delete other;
	}
}

void axTestEntity::Event_TeamBlocked(axEntity *part, axEntity *blocker) {
	log.push_back(std::string("team blocked at ") + part->GetName() + " by " + blocker->GetName());
}

void axTestEntity::Event_PartBlocked(axEntity *blocker) {
	log.push_back(std::string("blocked by ") + blocker->GetName());
}

// Builds the game in order of need: the base fixture, declaration files, models, the room, then
// the PVS and the script program. The order of the later steps matters, since each builds on the
// ones before.
void axEntityTest::SetUp() {
	axPhysicsTest::SetUp();
	decls.AddDeclFile("def/base.def", ShippedSourceFile("def/base.def"));
	// The ammunition types every player's inventory reads and writes by name;
	// read last, so that a test's own types come first and hold.
	decls.AddDeclFile("def/zz_ammo.def", ShippedSourceFile("def/ammo.def"));
	// test_entity is the class most tests spawn. test_abstract names axEntity itself, which a
	// spawn has to refuse.
	decls.AddDeclFile("def/test.def", "entityDef test_entity { \"spawnclass\" \"axTestEntity\" }\n"
									  "entityDef test_abstract { \"spawnclass\" \"axEntity\" }\n"
									  // The least player: no body, no script object.
									  "entityDef player_vornmarine { \"spawnclass\" \"axPlayer\" }\n");
	decls.AddDeclFile("sound/test.sndshd", "tone { sound/tone.wav }\n");
	// The script events the game declares, for the tests' scripts.
	decls.AddDeclFile("script/vorn_defs.script", ShippedSourceFile("script/vorn_defs.script"));
	// The declaration kinds and folders the game's start-up adds.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	// The surface data is set up before the model manager, and TearDown shuts the two down in
	// reverse.
	R_InitTriSurfData();
	renderModelManager->Init();
	gameLocal.gameRenderWorld = &renderWorld;
	gameLocal.gameSoundWorld = &soundWorld;
	gameLocal.previousTime = 0;
	gameLocal.time = 16;
	gameLocal.gamestate = GAMESTATE_ACTIVE;
	gameLocal.isServer = false;
	LoadRoom();
	// The PVS is built from the areas of the render world, so it comes after the room.
	gameLocal.pvs.Init();
	axThread::Restart();
	// The program is left open for compiling, so Compile can add a test's script and finish it.
	gameLocal.program.BeginCompile();
}

// A failed ASSERT or FAIL ends only this function, not the test that called it, which runs on
// unless it checks for a fatal failure.
void axEntityTest::Compile(const std::string &text) {
	try {
		ASSERT_TRUE(gameLocal.program.CompileText("test.script", text.c_str(), false));
		gameLocal.program.FinishCompile();
	} catch (const axException &err) {
		FAIL() << err.GetError();
	}
	// Output recorded while compiling is dropped, so that a test sees only what it causes itself.
	common->Clear();
}

// Entities are deleted as if the game were shutting down. The earlier state is then put back, so a
// test can call this between cases and go on spawning.
void axEntityTest::DeleteEntities() {
	const gameState_t state = gameLocal.gamestate;
	gameLocal.gamestate = GAMESTATE_SHUTDOWN;
	// The loop variable refers to the slot itself, so setting it to null empties the table and
	// leaves no pointer to a deleted entity.
	for (axEntity *&ent : gameLocal.entities) {
		delete ent;
		ent = nullptr;
	}
	gameLocal.gamestate = state;
}

// Entities go first, while scripts, models and the PVS they may refer to are still there; the base
// fixture is taken down last.
void axEntityTest::TearDown() {
	DeleteEntities();
	axThread::Restart();
	gameLocal.program.FreeData();
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	gameLocal.pvs.Shutdown();
	gameLocal.SetCamera(nullptr);
	gameLocal.gameSoundWorld = nullptr;
	// The frames refresh the players' persistent info.
	for (axDict &info : gameLocal.persistentPlayerInfo) {
		info.Clear();
	}
	// And the commands the frames or the test gave the players: a spawn's
	// first think moves the player by them.
	for (axUsercmd &cmd : gameLocal.usercmds) {
		cmd = axUsercmd{};
	}
	axPhysicsTest::TearDown();
}

// Returns null when no entity was made. A game error is not caught here and reaches the test;
// SpawnError is the way to examine one.
axEntity *axEntityTest::SpawnArgs(std::initializer_list<std::pair<const char *, const char *>> args) {
	axDict dict;
	for (const auto &kv : args) {
		dict.Set(kv.first, kv.second);
	}
	axEntity *ent = nullptr;
	gameLocal.SpawnEntityDef(dict, &ent);
	return ent;
}

std::string axEntityTest::SpawnError(std::initializer_list<std::pair<const char *, const char *>> args) {
	axDict dict;
	for (const auto &kv : args) {
		dict.Set(kv.first, kv.second);
	}
	return SpawnError(dict);
}

// Returns the text of the game error, or an empty string if none was raised. Earlier output is
// cleared first, so what is recorded afterwards belongs to this spawn.
std::string axEntityTest::SpawnError(const axDict &args, axEntity **ent) {
	common->Clear();
	try {
		gameLocal.SpawnEntityDef(args, ent);
	} catch (const axException &error) {
		return error.GetError();
	}
	return "";
}

// Runs whole frames, so the time can end past the one asked for; a time already reached runs none.
void axEntityTest::RunUntil(int time) {
	while (gameLocal.time < time) {
		gameLocalObject.RunFrame(nullptr);
	}
}

void axEntityTest::LayOutTwoAreas() {
	// The first area ends just short of x = 0, so a point on the border lies in the second area
	// alone.
	renderWorld.areas = {{axBounds(axVec3(-256, -256, 0), axVec3(-0.001f, 256, 256))},
		{axBounds(axVec3(0, -256, 0), axVec3(256, 256, 256))}};
	// One portal joins areas 0 and 1 and starts open; a test shuts it by setting its blocking
	// bits.
	renderWorld.portals = {{{0, 1}, 0}};
	gameLocal.pvs.Init();
}
