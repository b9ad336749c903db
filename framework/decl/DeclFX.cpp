// Effect declarations: their timed actions parsed, listed and printed.
#include "framework/decl/DeclFX.h"

#include "framework/Common.h"
#include "lib/math/Angles.h"
#include "framework/services/ModelManager.h"

// Turns the text of an effect into a list of timed actions and prints that list. Parse walks the
// outer body and hands each braced block to ParseSingleFXAction, which fills one axFXSingleAction
// that Parse then appends to events. A block can refer by name to an earlier one and records its
// index, so the order of events must not change afterwards. Materials, models, sounds and entity
// definitions are looked up during the parse, but an action keeps only their names.
const char *axDeclFX::DefaultDefinition() const {
	// Parses to a single action of type FX_MODEL with data "_default" and duration 5.
	return "{\n\t{\n\t\tduration\t5\n\t\tmodel\t\t_default\n\t}\n}";
}

namespace {

// Reads three numbers with commas between them and none after, so a caller with more values to
// read must expect the next comma itself.
void ReadVector(axLexer &src, axVec3 &v) {
	v.x = src.ParseFloat();
	src.ExpectTokenString(",");
	v.y = src.ParseFloat();
	src.ExpectTokenString(",");
	v.z = src.ParseFloat();
}

} // namespace

// Keywords may come in any order. The type and data fields are single, so when a block names two
// things to play, the later one wins. Failed reads are not checked here; Parse asks src.HadError()
// once at the end.
void axDeclFX::ParseSingleFXAction(axLexer &src, axFXSingleAction &action) {
	axToken token;
	while (src.ReadToken(&token)) {
		if (!token.CompareNoCase("}")) {
			break;
		}
		if (!token.CompareNoCase("shake")) {
			action.type = FX_SHAKE;
			action.shakeTime = src.ParseFloat();
			src.ExpectTokenString(",");
			action.shakeAmplitude = src.ParseFloat();
			src.ExpectTokenString(",");
			action.shakeDistance = src.ParseFloat();
			src.ExpectTokenString(",");
			action.shakeFalloff = src.ParseBool();
			src.ExpectTokenString(",");
			action.shakeImpulse = src.ParseFloat();
		} else if (!token.CompareNoCase("noshadows")) {
			action.noshadows = true;
		} else if (!token.CompareNoCase("name")) {
			// The value replaces the keyword in token, which is fine because no further comparison
			// follows in this pass.
			src.ReadToken(&token);
			action.name = token;
		} else if (!token.CompareNoCase("fire")) {
			src.ReadToken(&token);
			action.fire = token;
		} else if (!token.CompareNoCase("random")) {
			action.random1 = src.ParseFloat();
			src.ExpectTokenString(",");
			action.random2 = src.ParseFloat();
			// Order counts: "delay 1 random 0, 2" ends with delay 0, while a delay after random
			// stays set.
			action.delay = 0.0f;
		} else if (!token.CompareNoCase("delay")) {
			action.delay = src.ParseFloat();
		} else if (!token.CompareNoCase("rotate")) {
			action.rotate = src.ParseFloat();
		} else if (!token.CompareNoCase("duration")) {
			action.duration = src.ParseFloat();
		} else if (!token.CompareNoCase("trackorigin")) {
			action.trackOrigin = src.ParseBool();
		} else if (!token.CompareNoCase("restart")) {
			action.restart = src.ParseFloat();
		} else if (!token.CompareNoCase("fadeIn")) {
			action.fadeInTime = src.ParseFloat();
		} else if (!token.CompareNoCase("fadeOut")) {
			action.fadeOutTime = src.ParseFloat();
		} else if (!token.CompareNoCase("size")) {
			action.size = src.ParseFloat();
		} else if (!token.CompareNoCase("offset")) {
			ReadVector(src, action.offset);
		} else if (!token.CompareNoCase("axis")) {
			axVec3 v;
			ReadVector(src, v);
			// The direction is brought to unit length before the matrix is built from it, so its
			// length in the text has no effect.
			v.Normalize();
			action.axis = v.ToMat3();
			action.explicitAxis = true;
		} else if (!token.CompareNoCase("angle")) {
			axAngles a;
			a.pitch = src.ParseFloat();
			src.ExpectTokenString(",");
			a.yaw = src.ParseFloat();
			src.ExpectTokenString(",");
			a.roll = src.ParseFloat();
			action.axis = a.ToMat3();
			// Tells a matrix given in the text from the identity default. Both axis and angle
			// write action.axis, so the later one stands.
			action.explicitAxis = true;
		} else if (!token.CompareNoCase("uselight")) {
			src.ReadToken(&token);
			action.data = token;
			// The current action is not in events yet, so it can match only earlier blocks. The
			// loop runs on after a match, so the last of several equal names wins; with no match
			// sibling stays -1.
			for (int i = 0; i < events.Num(); i++) {
				if (!events[i].name.CompareNoCase(action.data.Text())) {
					action.sibling = i;
					action.lightColor = events[i].lightColor;
					action.lightRadius = events[i].lightRadius;
				}
			}
			action.type = FX_LIGHT;
			declManager->FindMaterial(action.data.Text());
		} else if (!token.CompareNoCase("attachlight")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_ATTACHLIGHT;
			declManager->FindMaterial(action.data.Text());
		} else if (!token.CompareNoCase("attachentity")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_ATTACHENTITY;
			renderModelManager->FindModel(action.data.Text());
		} else if (!token.CompareNoCase("launch")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_LAUNCH;
			declManager->FindType(DECL_ENTITYDEF, action.data.Text());
		} else if (!token.CompareNoCase("useModel")) {
			src.ReadToken(&token);
			action.data = token;
			for (int i = 0; i < events.Num(); i++) {
				if (!events[i].name.CompareNoCase(action.data.Text())) {
					action.sibling = i;
				}
			}
			action.type = FX_MODEL;
			renderModelManager->FindModel(action.data.Text());
		} else if (!token.CompareNoCase("light")) {
			// "light glow, 1, 0.5, 0, 200" gives data glow, colour (1, 0.5, 0) and radius 200.
			src.ReadToken(&token);
			action.data = token;
			src.ExpectTokenString(",");
			ReadVector(src, action.lightColor);
			src.ExpectTokenString(",");
			action.lightRadius = src.ParseFloat();
			action.type = FX_LIGHT;
			declManager->FindMaterial(action.data.Text());
		} else if (!token.CompareNoCase("model")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_MODEL;
			renderModelManager->FindModel(action.data.Text());
		} else if (!token.CompareNoCase("particle")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_PARTICLE;
			renderModelManager->FindModel(action.data.Text());
		} else if (!token.CompareNoCase("decal")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_DECAL;
			declManager->FindMaterial(action.data.Text());
		} else if (!token.CompareNoCase("particleTrackVelocity")) {
			action.particleTrackVelocity = true;
		} else if (!token.CompareNoCase("sound")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_SOUND;
			declManager->FindSound(action.data.Text());
		} else if (!token.CompareNoCase("ignoreMaster")) {
			action.shakeIgnoreMaster = true;
		} else if (!token.CompareNoCase("shockwave")) {
			src.ReadToken(&token);
			action.data = token;
			action.type = FX_SHOCKWAVE;
			declManager->FindType(DECL_ENTITYDEF, action.data.Text());
		} else {
			// Only the one token is skipped, so an unknown keyword followed by a number warns
			// twice.
			src.Warning("FX File: bad token");
		}
	}
}

bool axDeclFX::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);

	axToken token;
	// The closing brace of each block is consumed by ParseSingleFXAction, so the one seen here
	// ends the effect. Tokens other than bindto and an opening brace are passed over silently.
	while (src.ReadToken(&token) && token != "}") {
		if (!token.CompareNoCase("bindto")) {
			src.ReadToken(&token);
			joint = token;
		} else if (token == "{") {
			axFXSingleAction action;
			ParseSingleFXAction(src, action);
			events.Append(action);
		}
	}
	if (src.HadError()) {
		src.Warning("FX decl '%s' had a parse error", GetName());
		return false;
	}
	return true;
}

void axDeclFX::List() const {
	axLib::common->Printf("%s, %d stages\n", GetName(), events.Num());
}

void axDeclFX::Print() const {
	// Indexed by axFXActionType, so the names must keep the order of that enum.
	static const char *const typeNames[] = {"FX_LIGHT", "FX_PARTICLE", "FX_DECAL", "FX_MODEL", "FX_SOUND",
		"FX_SHAKE", "FX_ATTACHLIGHT", "FX_ATTACHENTITY", "FX_LAUNCH", "FX_SHOCKWAVE"};
	axLib::common->Printf("%d events\n", events.Num());
	for (int i = 0; i < events.Num(); i++) {
		const int type = events[i].type;
		// An action that named nothing to play still has type -1: it is in the count above but
		// gets no line.
		if (type >= FX_LIGHT && type <= FX_SHOCKWAVE) {
			axLib::common->Printf("%s %s\n", typeNames[type], events[i].data.Text());
		}
	}
}
