// An entity in a save game, with the checks that refuse a forged one.
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "renderer/RenderWorld.h"

namespace {

// The flags as two bytes, byte and bit order of the 16-bit word reversed:
// the first byte holds the last four flags from bit 0 up, the second the
// first eight.
void PackFlags(const axEntity::entityFlags_s &flags, uint8_t bytes[2]) {
	// The upper four bits of this byte stay zero.
	bytes[0] = static_cast<uint8_t>(flags.neverDormant | flags.isDormant << 1 | flags.hasAwakened << 2 |
									flags.networkSync << 3);
	// An entity with only takedamage and hidden set gives 4 + 8, so the pair is 0x00, 0x0C.
	bytes[1] = static_cast<uint8_t>(flags.notarget | flags.noknockback << 1 | flags.takedamage << 2 |
									flags.hidden << 3 | flags.bindOrientated << 4 | flags.solidForTeam << 5 |
									flags.forcePhysicsUpdate << 6 | flags.selected << 7);
}

// The exact mirror of PackFlags: a flag moved in one must move in the other. The upper four bits
// of the first byte are ignored.
void UnpackFlags(const uint8_t bytes[2], axEntity::entityFlags_s &flags) {
	flags.neverDormant = bytes[0] & 1;
	flags.isDormant = (bytes[0] >> 1) & 1;
	flags.hasAwakened = (bytes[0] >> 2) & 1;
	flags.networkSync = (bytes[0] >> 3) & 1;
	flags.notarget = bytes[1] & 1;
	flags.noknockback = (bytes[1] >> 1) & 1;
	flags.takedamage = (bytes[1] >> 2) & 1;
	flags.hidden = (bytes[1] >> 3) & 1;
	flags.bindOrientated = (bytes[1] >> 4) & 1;
	flags.solidForTeam = (bytes[1] >> 5) & 1;
	flags.forcePhysicsUpdate = (bytes[1] >> 6) & 1;
	flags.selected = (bytes[1] >> 7) & 1;
}

}

// The bits are placed by hand because the layout of bit fields is left to the compiler; the saved
// bytes do not depend on it.
void axEntity::WriteFlags(axSaveGame *savefile) const {
	uint8_t flagBytes[2];
	PackFlags(flags, flagBytes);
	savefile->Write(flagBytes, sizeof(flagBytes));
}

void axEntity::ReadFlags(axRestoreGame *savefile) {
	uint8_t flagBytes[2];
	savefile->Read(flagBytes, sizeof(flagBytes));
	UnpackFlags(flagBytes, flags);
}

namespace {

// An entity reference of the save: none, or an object that is an entity.
axEntity *ReadEntity(axRestoreGame *savefile, const char *what) {
	axClass *obj;
	savefile->ReadObject(obj);
	// The type is checked before the cast, which itself checks nothing. A null reference passes
	// and means no entity; the second parameter only names the field in the message.
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axEntity::Restore: %s is a '%s'", what, obj->GetClassname());
	}
	return static_cast<axEntity *>(obj);
}

// Whether the walk from the entity along the links, the first one given,
// comes round again; no chain of entities is longer than the table.
bool Loops(const axEntity *start, const axEntity *first, axEntity *(axEntity::*next)() const) {
	int steps = 0;
	for (const axEntity *ent = first; ent; ent = (ent->*next)()) {
		// The start is compared first, so a link straight to itself is found at once. The step
		// count ends a walk caught in a loop that does not contain the start, which the comparison
		// alone would follow for ever.
		if (ent == start || ++steps > MAX_GENTITIES) {
			return true;
		}
	}
	return false;
}

}

// The save holds no field names, so the order of these writes is the format. A field added,
// dropped or moved here needs the same change in Restore.
void axEntity::Save(axSaveGame *savefile) const {
	savefile->WriteInt(entityNumber);
	savefile->WriteInt(entityDefNumber);
	savefile->WriteInt(snapshotSequence);
	savefile->WriteInt(snapshotBitCount);

	savefile->WriteDict(&spawnArgs);
	savefile->WriteString(name.Text());
	scriptObject.Save(savefile);

	savefile->WriteInt(thinkFlags);
	savefile->WriteInt(dormantStartTime);
	savefile->WriteBool(cinematic);
	savefile->WriteObject(cameraTarget);

	savefile->WriteInt(health);
	axEntityHandle::SaveList(savefile, targets);

	WriteFlags(savefile);

	savefile->WriteRenderEntity(renderEntity);
	savefile->WriteInt(modelDefHandle);
	savefile->WriteRefSound(refSound);

	savefile->WriteObject(bindMaster);
	savefile->WriteJoint(bindJoint);
	savefile->WriteInt(bindBody);
	savefile->WriteObject(teamMaster);
	savefile->WriteObject(teamChain);

	// Only the default physics object is written here, not which object is current.
	savefile->WriteStaticObject(defaultPhysics);

	savefile->WriteInt(numPVSAreas);
	// The whole array is written whatever numPVSAreas says, and Restore reads it whole too.
	for (int area : pvsAreas) {
		savefile->WriteInt(area);
	}

	// Tells the reader whether the signal lists follow at all.
	savefile->WriteBool(signals != nullptr);
	if (signals) {
		for (const axList<signal_t> &list : signals->signal) {
			savefile->WriteInt(list.Num());
			for (int j = 0; j < list.Num(); j++) {
				savefile->WriteInt(list[j].threadnum);
				// A function pointer means nothing in another run, so the name is saved and
				// Restore looks it up.
				savefile->WriteString(list[j].function->Name());
			}
		}
	}

	savefile->WriteInt(guiNetworkState);
}

// Reads in the order Save wrote. Numbers used as ranges are checked as they arrive, before later
// code relies on them.
void axEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(entityNumber);
	// ENTITYNUM_NONE itself is accepted.
	if (entityNumber < 0 || entityNumber > ENTITYNUM_NONE) {
		savefile->Error("axEntity::Restore: invalid entity number %d", entityNumber);
	}
	savefile->ReadInt(entityDefNumber);
	if (entityDefNumber < -1) {
		savefile->Error("axEntity::Restore: invalid entity definition %d", entityDefNumber);
	}
	savefile->ReadInt(snapshotSequence);
	savefile->ReadInt(snapshotBitCount);

	savefile->ReadDict(&spawnArgs);
	axStr savedName;
	savefile->ReadString(savedName);
	// Looked up before SetName, or the entity would find itself. An empty name is exempt, so
	// several entities may have none.
	if (savedName.Length() && gameLocal.FindEntity(savedName.Text())) {
		savefile->Error("axEntity::Restore: a second entity named '%s'", savedName.Text());
	}
	SetName(savedName.Text());
	scriptObject.Restore(savefile);

	savefile->ReadInt(thinkFlags);
	savefile->ReadInt(dormantStartTime);
	savefile->ReadBool(cinematic);
	cameraTarget = ReadEntity(savefile, "the camera target");

	savefile->ReadInt(health);
	axEntityHandle::RestoreList(savefile, targets, "axEntity::Restore: targets");

	ReadFlags(savefile);

	savefile->ReadRenderEntity(renderEntity);
	savefile->ReadInt(modelDefHandle);
	savefile->ReadRefSound(refSound);

	// Links are checked before they are kept, so that the entities deleted
	// after a refusal never walk round a loop.
	axEntity *master = ReadEntity(savefile, "the bind master");
	savefile->ReadJoint(bindJoint);
	savefile->ReadInt(bindBody);
	axEntity *savedTeamMaster = ReadEntity(savefile, "the team master");
	axEntity *chain = ReadEntity(savefile, "the team chain");
	// If A has already kept B as its master, then B reading A as its master walks to A, on to B,
	// and is refused. Whichever entity would close a loop is the one that finds it.
	if (Loops(this, master, &axEntity::GetBindMaster)) {
		savefile->Error("axEntity::Restore: '%s' is bound to itself", GetName());
	}
	if (Loops(this, chain, &axEntity::GetTeamChain)) {
		savefile->Error("axEntity::Restore: the team of '%s' loops", GetName());
	}
	bindMaster = master;
	teamMaster = savedTeamMaster;
	teamChain = chain;

	savefile->ReadStaticObject(defaultPhysics);
	// The current object is the default one after a restore; a class with its own physics has to
	// set it again afterwards.
	physics = &defaultPhysics;

	savefile->ReadInt(numPVSAreas);
	// -1 is a valid count here; only lower values are refused.
	if (numPVSAreas < -1 || numPVSAreas > MAX_PVS_AREAS) {
		savefile->Error("axEntity::Restore: invalid number of PVS areas %d", numPVSAreas);
	}
	for (int &area : pvsAreas) {
		savefile->ReadInt(area);
	}

	bool readSignals;
	savefile->ReadBool(readSignals);
	// Freed even when the save has no signals, so that none from before the restore remain.
	delete signals;
	signals = nullptr;
	if (readSignals) {
		signals = new signalList_t;
		for (axList<signal_t> &list : signals->signal) {
			int num;
			savefile->ReadInt(num);
			// Each entry is a thread number and a name's length at least.
			savefile->CheckCount(num, 8, "axEntity::Restore: signals");
			// Checked before SetNum, so the list never grows past the limit.
			if (num > MAX_SIGNAL_THREADS) {
				savefile->Error("axEntity::Restore: %d threads wait for one signal", num);
			}
			list.SetNum(num);
			for (int j = 0; j < num; j++) {
				axStr funcname;
				savefile->ReadInt(list[j].threadnum);
				savefile->ReadString(funcname);
				list[j].function = gameLocal.program.FindFunction(funcname.Text());
				if (!list[j].function) {
					savefile->Error("Function '%s' not found", funcname.Text());
				}
			}
		}
	}

	savefile->ReadInt(guiNetworkState);

	// The saved handle belonged to an earlier render world and only tells whether the model was
	// shown. A fresh handle comes from the render entity read above; without a render world it
	// becomes -1.
	if (modelDefHandle != -1) {
		modelDefHandle =
			gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddEntityDef(&renderEntity) : -1;
	}
}

// Drops the links without following them: no Unbind, and no change to the entities on the other
// end. The signal lists are owned by this entity and so are deleted.
void axEntity::ForgetRestoredLinks() {
	bindMaster = nullptr;
	teamMaster = nullptr;
	teamChain = nullptr;
	cameraTarget = nullptr;
	delete signals;
	signals = nullptr;
}
