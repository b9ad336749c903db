// Sound emitters, render entities, sound references and other engine
// records that game objects keep, written and read field by field.
#include "collision/CollisionModel.h"
#include "framework/UsercmdGen.h"
#include "game/GameWorld.h"
#include "game/entities/SoundRef.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "lib/geometry/TraceModel.h"
#include "framework/services/UserInterface.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

// The records of engine types that game classes keep as members, field by
// field. Fields that are not written are rebuilt or left by the reader.

void axSaveGame::WriteSoundEmitter(const axSoundEmitter *emitter) {
	// An index of 0 means no emitter, so a missing one needs no flag of its own and
	// ReadSoundEmitter can tell it apart before it asks the sound world.
	WriteInt(emitter ? emitter->Index() : 0);
}

// The sound world's state is read before any object, so its emitters exist
// again under their saved indices.
void axRestoreGame::ReadSoundEmitter(axSoundEmitter *&emitter) {
	int index;
	ReadInt(index);
	// Zero returns before the sound world is looked at, so records without an emitter load even
	// when there is no sound world.
	if (index == 0) {
		emitter = nullptr;
		return;
	}
	if (!gameLocal.gameSoundWorld) {
		Error("axRestoreGame::ReadSoundEmitter: emitter %d without a sound world", index);
	}
	// An index past the emitters is the sound world's own error.
	emitter = index > 0 ? gameLocal.gameSoundWorld->EmitterForIndex(index) : nullptr;
	// A negative index was turned into null above without asking the sound world, so it ends in
	// this error too.
	if (!emitter) {
		Error("axRestoreGame::ReadSoundEmitter: no emitter %d", index);
	}
}

// The callback, the remote view and the joints belong to the running
// entity and are not written; neither are the last two integers.
void axSaveGame::WriteRenderEntity(const renderEntity_t &renderEntity) {
	// The stream holds no field names: ReadRenderEntity has to make the same calls in the same
	// order and widths. A field added here without its twin there shifts everything read after it.
	WriteModel(renderEntity.hModel);
	WriteInt(renderEntity.entityNum);
	WriteInt(renderEntity.bodyId);
	WriteBounds(renderEntity.bounds);
	WriteInt(renderEntity.suppressSurfaceInView);
	WriteInt(renderEntity.suppressShadowInView);
	WriteInt(renderEntity.suppressShadowForLight);
	WriteInt(renderEntity.allowSurfaceInView);
	WriteVec3(renderEntity.origin);
	WriteMat3(renderEntity.axis);
	WriteMaterial(renderEntity.overrideMaterial);
	WriteMaterial(renderEntity.referenceMaterial);
	WriteSkin(renderEntity.overrideSkin);
	WriteSoundEmitter(renderEntity.soundEmitter);
	// No count is written. The array's own size fixes how many floats follow, so resizing it
	// changes the layout of the save.
	for (float parm : renderEntity.shaderParms) {
		WriteFloat(parm);
	}
	for (const axUserInterface *gui : renderEntity.gui) {
		// For a null GUI, WriteUserInterface writes an empty name and returns before the flag, so
		// this false never reaches the file. The test only keeps a null pointer from being asked.
		WriteUserInterface(gui, gui ? gui->IsUniqued() : false);
	}
	WriteFloat(renderEntity.depthHackAmount);
	WriteBool(renderEntity.noSelfShadow);
	WriteBool(renderEntity.noShadow);
	WriteBool(renderEntity.noDynamicInteractions);
	WriteBool(renderEntity.viewModelDepthHack);
	WriteInt(renderEntity.forceUpdate);
}

// Fills the entity in the writer's order and sets the pointers that the stream lacks to null, so
// none from before the load survives. Until its owner sets them again, the entity has no callback,
// remote view or joints.
void axRestoreGame::ReadRenderEntity(renderEntity_t &renderEntity) {
	ReadModel(renderEntity.hModel);
	ReadInt(renderEntity.entityNum);
	ReadInt(renderEntity.bodyId);
	ReadBounds(renderEntity.bounds);
	renderEntity.callback = nullptr;
	renderEntity.callbackArgument = nullptr;
	ReadInt(renderEntity.suppressSurfaceInView);
	ReadInt(renderEntity.suppressShadowInView);
	ReadInt(renderEntity.suppressShadowForLight);
	ReadInt(renderEntity.allowSurfaceInView);
	ReadVec3(renderEntity.origin);
	ReadMat3(renderEntity.axis);
	ReadMaterial(renderEntity.overrideMaterial);
	ReadMaterial(renderEntity.referenceMaterial);
	ReadSkin(renderEntity.overrideSkin);
	ReadSoundEmitter(renderEntity.soundEmitter);
	for (float &parm : renderEntity.shaderParms) {
		ReadFloat(parm);
	}
	// The loop variable is a reference to the slot's pointer, so ReadUserInterface sets the array
	// itself, to null where the saved name was empty.
	for (axUserInterface *&gui : renderEntity.gui) {
		ReadUserInterface(gui);
	}
	renderEntity.remoteView = nullptr;
	// Count and pointer are cleared together, so that a joint count is never left beside a null
	// array.
	renderEntity.numJoints = 0;
	renderEntity.joints = nullptr;
	ReadFloat(renderEntity.depthHackAmount);
	ReadBool(renderEntity.noSelfShadow);
	ReadBool(renderEntity.noShadow);
	ReadBool(renderEntity.noDynamicInteractions);
	ReadBool(renderEntity.viewModelDepthHack);
	ReadInt(renderEntity.forceUpdate);
}

// The fixed fields take 4 + 12 + 4 + 4 + 1 + 16 + 8 = 49 bytes. The shader goes by name, and the
// other 4 of SAVEGAME_REFSOUND_SIZE are what it takes when the name is empty.
void axSaveGame::WriteRefSound(const axSoundRef &refSound) {
	WriteSoundEmitter(refSound.referenceSound);
	WriteVec3(refSound.origin);
	WriteInt(refSound.listenerId);
	WriteSoundShader(refSound.shader);
	WriteFloat(refSound.diversity);
	WriteBool(refSound.waitfortrigger);
	WriteFloat(refSound.parms.minDistance);
	WriteFloat(refSound.parms.maxDistance);
	WriteFloat(refSound.parms.volume);
	WriteFloat(refSound.parms.shakes);
	WriteInt(refSound.parms.soundShaderFlags);
	WriteInt(refSound.parms.soundClass);
}

// The nested parms are read member by member, so the order of the calls, not the struct's layout
// in memory, decides what each value means.
void axRestoreGame::ReadRefSound(axSoundRef &refSound) {
	ReadSoundEmitter(refSound.referenceSound);
	ReadVec3(refSound.origin);
	ReadInt(refSound.listenerId);
	ReadSoundShader(refSound.shader);
	ReadFloat(refSound.diversity);
	ReadBool(refSound.waitfortrigger);
	ReadFloat(refSound.parms.minDistance);
	ReadFloat(refSound.parms.maxDistance);
	ReadFloat(refSound.parms.volume);
	ReadFloat(refSound.parms.shakes);
	ReadInt(refSound.parms.soundShaderFlags);
	ReadInt(refSound.parms.soundClass);
}

// The prelight model is not written; the reader clears it.
void axSaveGame::WriteRenderLight(const renderLight_t &light) {
	// The axis comes before the origin here, the other way round from a render entity. Swapping
	// them on one side would still take 48 bytes, so no length check would notice.
	WriteMat3(light.axis);
	WriteVec3(light.origin);
	WriteInt(light.suppressLightInView);
	WriteInt(light.allowLightInView);
	WriteBool(light.noShadows);
	WriteBool(light.noSpecular);
	WriteBool(light.pointLight);
	WriteBool(light.parallel);
	WriteVec3(light.lightRadius);
	WriteVec3(light.lightCenter);
	WriteVec3(light.target);
	WriteVec3(light.right);
	WriteVec3(light.up);
	WriteVec3(light.start);
	WriteVec3(light.end);
	WriteInt(light.lightNumber);
	WriteMaterial(light.shader);
	for (float parm : light.shaderParms) {
		WriteFloat(parm);
	}
	WriteSoundEmitter(light.soundEmitter);
}

void axRestoreGame::ReadRenderLight(renderLight_t &light) {
	ReadMat3(light.axis);
	ReadVec3(light.origin);
	ReadInt(light.suppressLightInView);
	ReadInt(light.allowLightInView);
	ReadBool(light.noShadows);
	ReadBool(light.noSpecular);
	ReadBool(light.pointLight);
	ReadBool(light.parallel);
	ReadVec3(light.lightRadius);
	ReadVec3(light.lightCenter);
	ReadVec3(light.target);
	ReadVec3(light.right);
	ReadVec3(light.up);
	ReadVec3(light.start);
	ReadVec3(light.end);
	// Takes nothing from the stream. It only drops whatever pointer the caller's struct held.
	light.prelightModel = nullptr;
	ReadInt(light.lightNumber);
	ReadMaterial(light.shader);
	for (float &parm : light.shaderParms) {
		ReadFloat(parm);
	}
	ReadSoundEmitter(light.soundEmitter);
}

void axSaveGame::WriteRenderView(const renderView_t &view) {
	WriteInt(view.viewId);
	WriteInt(view.x);
	WriteInt(view.y);
	WriteInt(view.width);
	WriteInt(view.height);
	WriteFloat(view.fovX);
	WriteFloat(view.fovY);
	WriteVec3(view.viewOrigin);
	WriteMat3(view.viewAxis);
	WriteBool(view.quarterNearPlane);
	WriteInt(view.time);
	for (float parm : view.shaderParms) {
		WriteFloat(parm);
	}
}

// The values read here are plain numbers and flags, so this record needs no object table,
// declaration or sound world to be ready.
void axRestoreGame::ReadRenderView(renderView_t &view) {
	ReadInt(view.viewId);
	ReadInt(view.x);
	ReadInt(view.y);
	ReadInt(view.width);
	ReadInt(view.height);
	ReadFloat(view.fovX);
	ReadFloat(view.fovY);
	ReadVec3(view.viewOrigin);
	ReadMat3(view.viewAxis);
	ReadBool(view.quarterNearPlane);
	ReadInt(view.time);
	for (float &parm : view.shaderParms) {
		ReadFloat(parm);
	}
}

// Each width and sign must match the reader's call. A move of -127 goes out as the byte 0x81, and
// read back unsigned it would be 129.
void axSaveGame::WriteUsercmd(const axUsercmd &usercmd) {
	WriteInt(usercmd.gameFrame);
	WriteInt(usercmd.gameTime);
	WriteInt(usercmd.duplicateCount);
	WriteByte(usercmd.buttons);
	WriteSignedChar(usercmd.forwardMove);
	WriteSignedChar(usercmd.rightMove);
	WriteSignedChar(usercmd.upMove);
	for (int16_t angle : usercmd.angles) {
		WriteShort(angle);
	}
	WriteShort(usercmd.mouseX);
	WriteShort(usercmd.mouseY);
	WriteSignedChar(usercmd.impulse);
	WriteByte(usercmd.flags);
	WriteInt(usercmd.sequence);
}

void axRestoreGame::ReadUsercmd(axUsercmd &usercmd) {
	ReadInt(usercmd.gameFrame);
	ReadInt(usercmd.gameTime);
	ReadInt(usercmd.duplicateCount);
	ReadByte(usercmd.buttons);
	ReadSignedChar(usercmd.forwardMove);
	ReadSignedChar(usercmd.rightMove);
	ReadSignedChar(usercmd.upMove);
	for (int16_t &angle : usercmd.angles) {
		ReadShort(angle);
	}
	ReadShort(usercmd.mouseX);
	ReadShort(usercmd.mouseY);
	ReadSignedChar(usercmd.impulse);
	ReadByte(usercmd.flags);
	ReadInt(usercmd.sequence);
}

void axSaveGame::WriteContactInfo(const axContactInfo &contactInfo) {
	WriteInt(contactInfo.type);
	WriteVec3(contactInfo.point);
	WriteVec3(contactInfo.normal);
	WriteFloat(contactInfo.dist);
	WriteInt(contactInfo.contents);
	WriteMaterial(contactInfo.material);
	WriteInt(contactInfo.modelFeature);
	WriteInt(contactInfo.trmFeature);
	WriteInt(contactInfo.entityNum);
	WriteInt(contactInfo.clipIdentifier);
}

// The type is read into an int and tested before the cast, so the enum never holds a value outside
// its range. A contact type added after CONTACT_TRMVERTEX would be refused until this test is
// widened.
void axRestoreGame::ReadContactInfo(axContactInfo &contactInfo) {
	int type;
	ReadInt(type);
	if (type < CONTACT_NONE || type > CONTACT_TRMVERTEX) {
		Error("axRestoreGame::ReadContactInfo: invalid contact type %d", type);
	}
	contactInfo.type = static_cast<axContactType>(type);
	ReadVec3(contactInfo.point);
	ReadVec3(contactInfo.normal);
	ReadFloat(contactInfo.dist);
	ReadInt(contactInfo.contents);
	ReadMaterial(contactInfo.material);
	ReadInt(contactInfo.modelFeature);
	ReadInt(contactInfo.trmFeature);
	// It indexes the entity table: a bad one is not even kept.
	int entityNum;
	ReadInt(entityNum);
	// Valid numbers run from 0 to MAX_GENTITIES - 1. Only the range is tested; whether an entity
	// stands in that slot is left to whoever looks it up.
	if (entityNum < 0 || entityNum >= MAX_GENTITIES) {
		Error("axRestoreGame::ReadContactInfo: invalid entity number %d", entityNum);
	}
	contactInfo.entityNum = entityNum;
	ReadInt(contactInfo.clipIdentifier);
}

void axSaveGame::WriteTrace(const axTraceResult &trace) {
	WriteFloat(trace.fraction);
	WriteVec3(trace.endpos);
	WriteMat3(trace.endAxis);
	// The contact is written even when the trace hit nothing. Its type and entity number must be
	// valid then too, as ReadContactInfo tests them every time.
	WriteContactInfo(trace.c);
}

void axRestoreGame::ReadTrace(axTraceResult &trace) {
	ReadFloat(trace.fraction);
	ReadVec3(trace.endpos);
	ReadMat3(trace.endAxis);
	ReadContactInfo(trace.c);
}

// Every slot is written, used or not, so the record has one size.
void axSaveGame::WriteTraceModel(const axTraceModel &trace) {
	WriteInt(trace.type);
	WriteInt(trace.numVerts);
	for (const axVec3 &vert : trace.verts) {
		WriteVec3(vert);
	}
	WriteInt(trace.numEdges);
	// This includes slot 0, which no polygon refers to: the edges in use are 1 to numEdges.
	for (const axTraceModelEdge &edge : trace.edges) {
		WriteInt(edge.v[0]);
		WriteInt(edge.v[1]);
		WriteVec3(edge.normal);
	}
	WriteInt(trace.numPolys);
	for (const axTraceModelPoly &poly : trace.polys) {
		WriteVec3(poly.normal);
		WriteFloat(poly.dist);
		WriteBounds(poly.bounds);
		WriteInt(poly.numEdges);
		for (int edge : poly.edges) {
			WriteInt(edge);
		}
	}
	WriteVec3(trace.offset);
	WriteBounds(trace.bounds);
	WriteBool(trace.isConvex);
	// The bool and these three bytes make up 4, which keeps the record a multiple of four like its
	// other fields: 2828 is 707 times 4.
	const uint8_t padding[3] = {};
	Write(padding, sizeof(padding));
}

// The counts and the indices of the used slots must fit the arrays: the
// collision code walks them without checking.
void axRestoreGame::ReadTraceModel(axTraceModel &trace) {
	int type;
	ReadInt(type);
	if (type < TRM_INVALID || type > TRM_CUSTOM) {
		Error("axRestoreGame::ReadTraceModel: invalid shape type %d", type);
	}
	trace.type = static_cast<axTraceModelType>(type);
	ReadInt(trace.numVerts);
	// The maximum itself is allowed, as the used slots are 0 to numVerts - 1. A count of 0 passes
	// too and leaves no vertex an edge could name.
	if (trace.numVerts < 0 || trace.numVerts > MAX_TRM_VERTS) {
		Error("axRestoreGame::ReadTraceModel: invalid vertex count %d", trace.numVerts);
	}
	for (axVec3 &vert : trace.verts) {
		ReadVec3(vert);
	}
	ReadInt(trace.numEdges);
	if (trace.numEdges < 0 || trace.numEdges > MAX_TRM_EDGES) {
		Error("axRestoreGame::ReadTraceModel: invalid edge count %d", trace.numEdges);
	}
	for (axTraceModelEdge &edge : trace.edges) {
		ReadInt(edge.v[0]);
		ReadInt(edge.v[1]);
		ReadVec3(edge.normal);
	}
	// Only the edges in use are tested, from 1 up to and including numEdges. With 8 vertices, an
	// edge may name 0 to 7.
	for (int i = 1; i <= trace.numEdges; i++) {
		const axTraceModelEdge &edge = trace.edges[i];
		if (edge.v[0] < 0 || edge.v[0] >= trace.numVerts || edge.v[1] < 0 || edge.v[1] >= trace.numVerts) {
			Error("axRestoreGame::ReadTraceModel: invalid vertex index on edge %d", i);
		}
	}
	ReadInt(trace.numPolys);
	if (trace.numPolys < 0 || trace.numPolys > MAX_TRM_POLYS) {
		Error("axRestoreGame::ReadTraceModel: invalid polygon count %d", trace.numPolys);
	}
	for (int i = 0; i < MAX_TRM_POLYS; i++) {
		axTraceModelPoly &poly = trace.polys[i];
		ReadVec3(poly.normal);
		ReadFloat(poly.dist);
		ReadBounds(poly.bounds);
		ReadInt(poly.numEdges);
		for (int &edge : poly.edges) {
			ReadInt(edge);
		}
		// An unused slot still has to be read to keep the stream in step, but its contents mean
		// nothing, so the tests below skip it.
		if (i >= trace.numPolys) {
			continue;
		}
		if (poly.numEdges < 0 || poly.numEdges > MAX_TRM_POLYEDGES) {
			Error("axRestoreGame::ReadTraceModel: invalid edge count %d on polygon %d", poly.numEdges, i);
		}
		for (int j = 0; j < poly.numEdges; j++) {
			const int edge = poly.edges[j];
			// Edge numbers are signed and start at 1, so -3 and 3 both name edges[3]. With 12
			// edges, -12 to 12 passes except 0, which is no edge.
			if (edge == 0 || edge < -trace.numEdges || edge > trace.numEdges) {
				Error("axRestoreGame::ReadTraceModel: invalid edge number on polygon %d", i);
			}
		}
	}
	ReadVec3(trace.offset);
	ReadBounds(trace.bounds);
	ReadBool(trace.isConvex);
	// Read only to move past the writer's padding; without it the next record would start three
	// bytes early.
	uint8_t padding[3];
	Read(padding, sizeof(padding));
}

// The leading flag stands for the pointer: a null clip model is the flag alone, and anything else
// is followed by the data of its own Save.
void axSaveGame::WriteClipModel(const axClipModel *clipModel) {
	WriteBool(clipModel != nullptr);
	if (clipModel) {
		clipModel->Save(this);
	}
}

void axRestoreGame::ReadClipModel(axClipModel *&clipModel) {
	bool present;
	ReadBool(present);
	if (!present) {
		clipModel = nullptr;
		return;
	}
	// The new model is stored in the caller's pointer before Restore runs, so the owner already
	// holds it if the restore raises an error. What the pointer held before is overwritten, not
	// deleted.
	clipModel = new axClipModel;
	clipModel->Restore(this);
}
