// Reading a "model" declaration: inherit, mesh, remove, channel and anim
// statements, anim options and the frame lines that attach commands.
#include <cstring>

#include "framework/Common.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimManager.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "lib/text/Lexer.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"

namespace {

// Reads a word that a statement cannot do without. Running out of text here fails the statement,
// whereas the loop in Parse simply ends when no token is left.
bool ReadArgument(axLexer &src, axToken &token) {
	if (!src.ReadToken(&token)) {
		src.Warning("Unexpected end of file");
		return false;
	}
	return true;
}

bool IsDigit(char c) {
	return c >= '0' && c <= '9';
}

// Marks the definition as being parsed while its statements run.
class axParsingMark {
public:
	// The constructor raises the flag and the destructor lowers it, so each way out of Parse
	// leaves it false, including the early return after a failed statement.
	explicit axParsingMark(bool &flag) : flag(flag) { flag = true; }
	~axParsingMark() { flag = false; }
	// A copy would lower the flag on its own destruction while the first mark still stands, so
	// copying is ruled out.
	axParsingMark(const axParsingMark &) = delete;
	axParsingMark &operator=(const axParsingMark &) = delete;

private:
	bool &flag;
};

}  // namespace

// Runs the statements in the order of the text and gives up at the first that fails: MakeDefault
// is called and false returned. Order matters, because "anim" and "channel" are refused while
// modelHandle is null.
bool axDeclModelDef::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	const axParsingMark mark(parsing);
	// The inherited anims stand first in the list, and this counts them. With 5 inherited, indices
	// 0 to 4 may be redefined or removed, while index 5 and up are the definition's own.
	int numDefaultAnims = 0;
	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		bool parsed;
		if (token == "inherit") {
			parsed = ParseInherit(src, numDefaultAnims);
		} else if (token == "skin") {
			parsed = ReadArgument(src, token);
			if (parsed) {
				skin = declManager->FindSkin(token.Text());
				if (!skin) {
					src.Warning("Skin '%s' not found", token.Text());
					parsed = false;
				}
			}
		} else if (token == "mesh") {
			parsed = ParseMesh(src);
		} else if (token == "remove") {
			parsed = ParseRemove(src, numDefaultAnims);
		} else if (token == "anim") {
			parsed = modelHandle != nullptr;
			if (!parsed) {
				src.Warning("Must specify mesh before defining anims");
			} else {
				parsed = ParseAnim(src, numDefaultAnims);
			}
		} else if (token == "offset") {
			parsed = src.Parse1DMatrix(3, offset.ToFloatPtr()) != 0;
			if (!parsed) {
				src.Warning("Expected vector following 'offset'");
			}
		} else if (token == "channel") {
			parsed = ParseChannel(src);
		} else {
			src.Warning("unknown token '%s'", token.Text());
			parsed = false;
		}
		if (!parsed) {
			MakeDefault();
			return false;
		}
	}
	anims.SetGranularity(1);
	return true;
}

bool axDeclModelDef::ParseInherit(axLexer &src, int &numDefaultAnims) {
	axToken token;
	if (!ReadArgument(src, token)) {
		return false;
	}
	const axDeclModelDef *copy =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, token.Text(), false));
	// An unknown name costs only a warning: the statement counts as handled and parsing goes on
	// without inherited data.
	if (!copy) {
		axLib::common->Warning("Unknown model definition '%s'", token.Text());
		return true;
	}
	// A definition still being parsed is this one or one that inherits it:
	// its data are not whole, and copying them would go round for ever.
	if (copy->parsing) {
		axLib::common->Printf("inherited model definition '%s' defaulted\n", token.Text());
		return false;
	}
	if (copy->GetState() == DS_DEFAULTED) {
		axLib::common->Warning("inherited model definition '%s' defaulted", token.Text());
		return false;
	}
	CopyDecl(*copy);
	// Everything in the list at this point counts as inherited; anims appended later fall behind
	// this mark.
	numDefaultAnims = anims.Num();
	return true;
}

bool axDeclModelDef::ParseMesh(axLexer &src) {
	axToken token;
	if (!ReadArgument(src, token)) {
		return false;
	}
	axStr extension;
	token.ExtractFileExtension(extension);
	if (extension != "md5mesh") {
		src.Warning("Invalid model for MD5 mesh");
		return false;
	}
	modelHandle = renderModelManager->FindModel(token.Text());
	if (!modelHandle) {
		src.Warning("Model '%s' not found", token.Text());
		return false;
	}
	if (modelHandle->IsDefaultModel()) {
		src.Warning("Model '%s' defaulted", token.Text());
		return false;
	}
	const int num = modelHandle->NumJoints();
	// Zero joints is only warned about; the lists are then sized to 0 and the loop below does
	// nothing.
	if (!num) {
		src.Warning("Model '%s' has no joints", token.Text());
	}
	const axMD5Joint *md5Joints = modelHandle->GetJoints();
	joints.SetGranularity(1);
	joints.SetNum(num);
	jointParents.SetGranularity(1);
	jointParents.SetNum(num);
	channelJoints[ANIMCHANNEL_ALL].SetGranularity(1);
	channelJoints[ANIMCHANNEL_ALL].SetNum(num);
	for (int i = 0; i < num; i++) {
		// The model links joints by pointer, the definition by index. A parent pointing at
		// md5Joints + 3 becomes 3, and a joint without a parent gets -1.
		const int parent = md5Joints[i].parent ? static_cast<int>(md5Joints[i].parent - md5Joints) : -1;
		joints[i].jointNum = i;
		joints[i].parentNum = parent;
		// ParseChannel takes this value to mean that no channel has claimed the joint yet, so
		// "channel" statements have to come after the mesh.
		joints[i].channel = ANIMCHANNEL_ALL;
		jointParents[i] = parent;
		channelJoints[ANIMCHANNEL_ALL][i] = i;
	}
	return true;
}

// Drops each anim whose full name or other name matches, so one statement can remove several.
// Matching nothing is an error, and so is hitting an anim that this definition added itself.
bool axDeclModelDef::ParseRemove(axLexer &src, int &numDefaultAnims) {
	axToken token;
	if (!ReadArgument(src, token)) {
		return false;
	}
	bool removed = false;
	for (int i = 0; i < anims.Num();) {
		if (token != anims[i]->FullName() && token != anims[i]->Name()) {
			i++;
			continue;
		}
		// The list holds bare pointers, so the anim is freed and its slot removed together. The
		// index stays put, since the next anim has moved into this slot.
		delete anims[i];
		anims.RemoveIndex(i);
		removed = true;
		if (i >= numDefaultAnims) {
			src.Warning("Anim '%s' was not inherited.  Anim should be removed from the model def.", token.Text());
			return false;
		}
		// One inherited anim fewer: without this step the first of the definition's own anims
		// would pass for an inherited one.
		numDefaultAnims--;
	}
	if (!removed) {
		src.Warning("Couldn't find anim '%s' to remove", token.Text());
		return false;
	}
	return true;
}

bool axDeclModelDef::ParseChannel(axLexer &src) {
	if (!modelHandle) {
		src.Warning("Must specify mesh before defining channels");
		return false;
	}
	axToken token;
	if (!ReadArgument(src, token)) {
		return false;
	}
	// The search starts past ANIMCHANNEL_ALL, which therefore cannot be named in a statement; it
	// holds all joints from ParseMesh on.
	int channel = ANIMCHANNEL_ALL + 1;
	while (channel < ANIM_NumAnimChannels && axStr::CompareNoCase(animChannelNames[channel], token.Text()) != 0) {
		channel++;
	}
	if (channel == ANIM_NumAnimChannels) {
		src.Warning("Unknown channel '%s'", token.Text());
		return false;
	}
	const axStr channelName = token;
	if (!src.ReadToken(&token) || token != "(") {
		src.Warning("Expected { after '%s'\n", channelName.Text());
		return false;
	}
	// "*" and "-" stay joined to the name that follows them.
	axStr jointNames;
	while (true) {
		if (!ReadArgument(src, token)) {
			return false;
		}
		if (token == ")") {
			break;
		}
		// The tokens are joined again into one string for JointListFromNames: "*", "hips", "-",
		// "arm" become "*hips -arm ".
		jointNames += token;
		if (token != "*" && token != "-") {
			jointNames += " ";
		}
	}
	axList<int> jointList;
	JointListFromNames(jointNames.Text(), jointList);
	axList<int> &list = channelJoints[channel];
	list.SetGranularity(1);
	list.Clear();
	for (int i = 0; i < jointList.Num(); i++) {
		axModelDefJoint &joint = joints[jointList[i]];
		// A joint belongs to at most one special channel. The first to claim it keeps it, and a
		// later claim is skipped with a warning without failing the statement.
		if (joint.channel != ANIMCHANNEL_ALL) {
			src.Warning("Joint '%s' assigned to multiple channels", GetJointName(jointList[i]));
			continue;
		}
		joint.channel = channel;
		list.Append(jointList[i]);
	}
	return true;
}

bool axDeclModelDef::ParseAnim(axLexer &src, int numDefaultAnims) {
	axToken fullName;
	if (!ReadArgument(src, fullName)) {
		return false;
	}
	int index = 0;
	while (index < anims.Num() && fullName != anims[index]->FullName()) {
		index++;
	}
	// A name found among the inherited anims is a redefinition and is allowed; one found behind
	// them was already defined here.
	if (index < anims.Num() && index >= numDefaultAnims) {
		src.Warning("Duplicate anim '%s'", fullName.Text());
		return false;
	}

	// The alias drops the trailing digits; the first character always stays.
	int last = fullName.Length() - 1;
	// For "walk12" the index goes from 5 to 3, the "k", and the alias is "walk". "a1" ends at 0
	// and is refused below, as is the plain name "a".
	while (last > 0 && IsDigit(fullName[last])) {
		last--;
	}
	if (last == 0) {
		src.Warning("Invalid animation name '%s'", fullName.Text());
		return false;
	}
	const axStr alias = fullName.Left(last + 1);

	axMD5Anim *md5Anims[ANIM_MaxSyncedAnims] = {};
	int numAnims = 0;
	do {
		axToken token;
		if (!ReadArgument(src, token)) {
			return false;
		}
		axMD5Anim *md5Anim = animManager.GetAnim(token.Text());
		if (!md5Anim) {
			src.Warning("Couldn't load anim '%s'", token.Text());
			return false;
		}
		md5Anim->CheckModelHierarchy(modelHandle);
		if (numAnims > 0) {
			// Anims joined by commas play as one, so each must last as long as the first.
			if (md5Anim->Length() != md5Anims[0]->Length()) {
				src.Warning("Anim '%s' does not match length of anim '%s'", md5Anim->Name(), md5Anims[0]->Name());
				return false;
			}
			// Tested before the store below, so that one anim too many cannot be written past the
			// end of md5Anims.
			if (numAnims >= ANIM_MaxSyncedAnims) {
				src.Warning("Exceeded max synced anims (%d)", ANIM_MaxSyncedAnims);
				return false;
			}
		}
		md5Anims[numAnims++] = md5Anim;
	} while (src.CheckTokenString(","));

	// Only a whole animation enters the list: a skeleton error above leaves
	// none without its files behind.
	axAnim *anim = index < anims.Num() ? anims[index] : anims[anims.Append(new axAnim)];
	// Setup comes before the options, because a "frame" line checks its number against the anim's
	// frame count.
	anim->Setup(this, fullName.Text(), alias.Text(), numAnims, md5Anims);
	return !src.CheckTokenString("{") || ParseAnimOptions(src, *anim);
}

bool axDeclModelDef::ParseFrameLine(axLexer &src, axAnim &anim) const {
	axToken token;
	if (!src.ReadTokenOnLine(&token)) {
		src.Warning("Missing frame # after 'frame'");
		return false;
	}
	int frameNum = 0;
	if (token.type == TOKEN_PUNCTUATION && token == "-") {
		src.Warning("Invalid frame # after 'frame'");
		return false;
	}
	if (token.type == TOKEN_NUMBER) {
		frameNum = token.IntValue();
	} else {
		// Only a warning at this point, but frameNum stays 0 and ParseFrameCommand refuses it as
		// out of range, since frames are numbered from 1.
		src.Warning("expected integer value, found '%s'", token.Text());
	}
	if (const char *error = anim.ParseFrameCommand(this, frameNum, src)) {
		// The message may quote a word from the text, so it is passed as an argument and not as
		// the format, where a "%" in it would be interpreted.
		src.Warning("%s", error);
		return false;
	}
	return true;
}

bool axDeclModelDef::ParseAnimOptions(axLexer &src, axAnim &anim) {
	// Flags gather here and are set once the closing brace is reached, replacing the anim's flags
	// as a whole. Frame commands, in contrast, are attached as their lines are read.
	axAnimFlags flags;
	axToken token;
	while (true) {
		if (!ReadArgument(src, token)) {
			return false;
		}
		if (token == "}") {
			break;
		}
		if (token == "prevent_idle_override") {
			flags.prevent_idle_override = true;
		} else if (token == "random_cycle_start") {
			flags.random_cycle_start = true;
		} else if (token == "ai_no_turn") {
			flags.ai_no_turn = true;
		} else if (token == "anim_turn") {
			flags.anim_turn = true;
		} else if (token == "frame") {
			if (!ParseFrameLine(src, anim)) {
				return false;
			}
		} else {
			src.Warning("Unknown command '%s'", token.Text());
			return false;
		}
	}
	anim.SetFlags(flags);
	return true;
}
