// The entity tests' fixture: the game over a box room with recording worlds.
#ifndef VORN3_TESTS_GAME_ENTITIES_ENTITY_ENTITYTEST_H
#define VORN3_TESTS_GAME_ENTITIES_ENTITY_ENTITYTEST_H

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "lib/geometry/Winding.h"
#include "framework/services/UserInterface.h"
#include "network/NetworkSystem.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/NullSound.h"
#include "tests/support/StateKeysGui.h"

// A render world that keeps every entity definition it is given, by handle,
// and answers area queries from boxes the test lays out, joined by portals
// whose blocking bits the test sets.
class axRecordingRenderWorld : public axNullRenderWorld {
public:
	struct area_t {
		axBounds bounds;
	};
	// Portals are handles from 1 in list order; bounds are where FindPortal
	// finds them.
	struct portal_t {
		int areas[2];
		int blockingBits;
		axBounds bounds = axBounds(axVec3(0.0f, 0.0f, 0.0f));
	};

	int AddEntityDef(const renderEntity_t *re) override;
	void UpdateEntityDef(int handle, const renderEntity_t *re) override;
	void FreeEntityDef(int handle) override;
	const renderEntity_t *GetRenderEntity(int handle) const override;
	int NumAreas() const override { return static_cast<int>(areas.size()); }
	int PointInArea(const axVec3 &point) const override;
	int BoundsInAreas(const axBounds &bounds, int *areaList, int maxAreas) const override;
	int NumPortalsInArea(int area) override;
	areaExitPortal_t GetPortal(int area, int portal) override;
	int NumPortals() const override { return static_cast<int>(portals.size()); }
	int FindPortal(const axBounds &bounds) const override;
	// A handle outside the portals is ignored, as the render world does.
	void SetPortalState(int portal, int blockingBits) override;
	int GetPortalState(int portal) override;
	// Through the portals that block none of the connection's bits.
	bool AreasAreConnected(int area1, int area2, portalConnection_t connection) override;

	// Decals and overlays as given.
	struct decal_t {
		axFixedWinding winding;
		axVec3 projectionOrigin;
		bool parallel;
		float fadeDepth;
		std::string material;
		int startTime;
	};
	struct overlay_t {
		int handle;
		axPlane planes[2];
		std::string material;
	};
	void ProjectDecalOntoWorld(const axFixedWinding &winding, const axVec3 &projectionOrigin, bool parallel,
		float fadeDepth, const axMaterial *material, int startTime) override;
	void ProjectOverlay(int entityHandle, const axPlane localTextureAxis[2], const axMaterial *material) override;

	std::vector<area_t> areas;
	std::vector<portal_t> portals;
	std::vector<decal_t> decals;
	std::vector<overlay_t> overlays;
	int AddLightDef(const renderLight_t *rlight) override;
	void UpdateLightDef(int handle, const renderLight_t *rlight) override;
	void FreeLightDef(int handle) override;
	std::map<int, renderEntity_t> defs;
	// "add 3", "update 3", "free 3" in call order.
	std::vector<std::string> calls;
	std::map<int, renderLight_t> lights;
	// As calls, for the light definitions.
	std::vector<std::string> lightCalls;
	int nextHandle = 1;
};

// An emitter that records what is started, stopped, faded and placed; a
// start lasts 1500 ms.
class axRecordingEmitter : public axNullSoundEmitter {
public:
	explicit axRecordingEmitter(int index) : index(index) {}
	int StartSound(const axSoundShader *shader, int channel, float diversity, int flags, bool allowSlow) override;
	void StopSound(int channel) override { calls.push_back("stop " + std::to_string(channel)); }
	void FadeSound(int channel, float to, float over) override;
	void UpdateEmitter(const axVec3 &origin, int listenerId, const axSoundShaderParms *parms) override;
	void FreeSound(bool immediate) override { calls.push_back(immediate ? "free now" : "free"); }
	int Index() const override { return index; }

	int index;
	std::vector<std::string> calls;
	std::vector<float> diversities;
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
	int listenerId = 0;
};

// A sound world whose emitters stay, by index from 1, for the test to read.
class axRecordingSoundWorld : public axNullSoundWorld {
public:
	axSoundEmitter *AllocSoundEmitter() override;
	axSoundEmitter *EmitterForIndex(int index) override;
	axRecordingEmitter *Emitter(int index) { return emitters[static_cast<size_t>(index - 1)].get(); }

	std::vector<std::unique_ptr<axRecordingEmitter>> emitters;
};

// A GUI of state keys only, recording triggers and named events.
class axStateGui : public axStateKeysGui {
public:
	explicit axStateGui(const char *name = "guis/test.gui") : name(name) {}
	const char *Name() const override { return name.c_str(); }
	bool IsInteractive() const override { return true; }
	bool IsUniqued() const override { return uniqued; }
	void SetUniqued(bool set) override { uniqued = set; }
	void HandleNamedEvent(const char *eventName) override { events.push_back(eventName); }
	void StateChanged(int time, bool) override { events.push_back("changed " + std::to_string(time)); }
	void Trigger(int time) override { events.push_back("trigger " + std::to_string(time)); }
	bool WriteToSaveGame(axFile *savefile) const override;
	// Its state is its name, which a read must find again.
	bool ReadFromSaveGame(axFile *savefile) override;

	std::string name;
	bool uniqued = false;
	std::vector<std::string> events;
};

// A GUI manager that gives a new state GUI for every name asked for.
class axStateGuiManager : public axUserInterfaceManager {
public:
	void Init() override {}
	void Shutdown() override {}
	void Touch(const char *) override {}
	void WritePrecacheCommands(axFile *) override {}
	void SetSize(float, float) override {}
	void BeginLevelLoad() override {}
	void EndLevelLoad() override {}
	void Reload(bool) override {}
	void ListGuis() const override {}
	bool CheckGui(const char *) const override { return true; }
	axUserInterface *Alloc() const override { return nullptr; }
	void DeAlloc(axUserInterface *) override {}
	axUserInterface *FindGui(const char *qpath, bool, bool needUnique, bool) override {
		guis.push_back(std::make_unique<axStateGui>(qpath));
		guis.back()->uniqued = needUnique;
		return guis.back().get();
	}
	axUserInterface *FindDemoGui(const char *) override { return nullptr; }
	axListGUI *AllocListGUI() const override { return nullptr; }
	void FreeListGUI(axListGUI *) override {}

	std::vector<std::unique_ptr<axStateGui>> guis;
};

// The network as the game reaches it, keeping every message sent: to whom
// ("all", "client 3", "all but 3", "server") and its bytes, and answering
// the time since the last packet with the test's figure. Installed as
// networkSystem while it lives.
class axRecordingNetworkSystem : public axNetworkSystem {
public:
	axRecordingNetworkSystem() : previous(networkSystem) { networkSystem = this; }
	~axRecordingNetworkSystem() override { networkSystem = previous; }
	void ServerSendReliableMessage(int clientNum, const axBitMsg &msg) override;
	void ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg) override;
	void ClientSendReliableMessage(const axBitMsg &msg) override;
	// Both sides hear from the other this many milliseconds ago.
	int ServerGetClientTimeSinceLastPacket(int) override { return sinceLastPacket; }
	int ClientGetTimeSinceLastPacket() override { return sinceLastPacket; }

	int sinceLastPacket = 0;
	struct sent_t {
		std::string to;
		std::vector<unsigned char> bytes;
	};
	std::vector<sent_t> sent;

private:
	axNetworkSystem *previous;
};

// A server's reliable game message as client 0 takes it, and the entity
// events due by then delivered; whether no event warning came of it.
bool ClientTakesMessage(const std::vector<unsigned char> &bytes);

// An entity that names what happens to it: activations, touches, moves
// reached, blocks, dormancy, binds, and the GUI words it takes ("take").
class axTestEntity : public axEntity {
	CLASS_PROTOTYPE(axTestEntity);

public:
	void DormantBegin() override { log.push_back("dormant"); }
	void DormantEnd() override { log.push_back("awake"); }
	bool HandleSingleGuiCommand(axEntity *entityGui, axLexer *src) override;
	void Event_Activate(axEntity *activator);
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_ReachedPos() { log.push_back("reached"); }
	void Event_TeamBlocked(axEntity *part, axEntity *blocker);
	void Event_PartBlocked(axEntity *blocker);
	// Deletes the entity at once, inside whatever called it.
	void Event_Vanish() { delete this; }
	// "pain 30", "killed 40 by attacker", "overlay material"; a death removes
	// the entity removeOnDeath names.
	bool Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material) override;
	axEntityPtr<axEntity> removeOnDeath;
	// The damage scale and direction of each Damage call.
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	std::vector<float> damageScales;
	std::vector<axVec3> damageDirs;
	// Every impulse applied, and the point it was applied at.
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) override;
	std::vector<axVec3> impulses;

	std::vector<std::string> log;
	// A touch of this entity removes the toucher.
	bool removeToucher = false;
};

// The game over a compiled box room (floor at 0, walls at +-256) with its
// clip world, recording render and sound worlds, the shipped entity
// definitions and the test's own; areas of the render world as the test
// lays them out.
class axEntityTest : public axPhysicsTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// An entity spawned through the game from the spawn arguments.
	axEntity *SpawnArgs(std::initializer_list<std::pair<const char *, const char *>> args);
	template <class T = axTestEntity> T *SpawnTest(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", "test_entity");
		dict.Set("name", name);
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<T *>(ent);
	}
	// The game error the spawn raises; "" when it spawns (the entity into
	// *ent when given).
	std::string SpawnError(std::initializer_list<std::pair<const char *, const char *>> args);
	std::string SpawnError(const axDict &args, axEntity **ent = nullptr);
	// Game frames until the game time reaches the time.
	void RunUntil(int time);
	// Compiles the text as "test.script" beside the game's script events. Only
	// entities spawned after it are known to it by "$name".
	void Compile(const std::string &text);
	// Two areas side by side (x < 0 and x >= 0) joined by one portal.
	void LayOutTwoAreas();
	void DeleteEntities();

	axRecordingRenderWorld renderWorld;
	axRecordingSoundWorld soundWorld;
};

#endif
