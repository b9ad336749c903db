// The render demo's record codes and the recording the session writes.
#ifndef VORN3_RENDERER_SCENE_RENDERDEMO_H
#define VORN3_RENDERER_SCENE_RENDERDEMO_H

class axDemoFile;

// The render records of a render demo. Each is the session's render marker,
// the code, then the record's payload; codes 0, 13 and above 14 are none.
enum demoCommand_t {
	DC_BAD = 0,
	DC_RENDERVIEW = 1,
	DC_UPDATE_ENTITYDEF = 2,
	DC_DELETE_ENTITYDEF = 3,
	DC_UPDATE_LIGHTDEF = 4,
	DC_DELETE_LIGHTDEF = 5,
	DC_LOADMAP = 6,
	DC_CROP_RENDER = 7,
	DC_UNCROP = 8,
	DC_CAPTURE_RENDER = 9,
	DC_END_FRAME = 10,
	DC_DEFINE_MODEL = 11,
	DC_SET_PORTAL_STATE = 12,
	DC_GUI_MODEL = 14,
};

// The version of the load-map record; the sizes it names of the entity and
// light records.
constexpr int RENDERDEMO_VERSION = 4;
constexpr int DEMO_ENTITY_RECORD_SIZE = 216;
constexpr int DEMO_LIGHT_RECORD_SIZE = 208;
constexpr int DEMO_MAP_NAME_LENGTH = 256;

// The session's render demo being recorded, or null.
axDemoFile *R_RenderDemoBeingWritten();
// While a demo is recorded: the marker and the code written, the demo to
// write the payload into; null otherwise.
axDemoFile *R_BeginDemoRecord(demoCommand_t code);

#endif
