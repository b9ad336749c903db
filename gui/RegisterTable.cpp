// A window's registers: found by name, and copied to and from the
// expression results.
#include "gui/RegisterTable.h"

#include <cctype>

#include "framework/Common.h"
#include "gui/Window.h"
#include "lib/math/Math.h"
#include "lib/text/LangDict.h"
#include "lib/text/Parser.h"

// Moves window variables through the shared float array that expressions work on. AddRegister and
// AddConstantRegister tie a variable to the array slots of its components, and SetToRegs and
// GetFromRegs then copy the values out to those slots and back. The table owns its registers but
// not the variables they point to, so a variable must outlive its use here. Names are looked up
// through a hash of list positions, so the list and the hash have to change together. The counts
// below are indexed by REGTYPE and must keep the order of that enum.
const int axRegister::REGCOUNT[NUMTYPES] = {4, 1, 1, 1, 0, 2, 3, 4};

// A string has no float components, so its register starts disabled and the copy functions pass
// over it instead of reaching their fatal default case.
axRegister::axRegister(const char *registerName, int registerType)
	: enabled(registerType != STRING), type(static_cast<int16_t>(registerType)), name(registerName),
	  regCount(REGCOUNT[registerType]), regs{0, 0, 0, 0} {}

void axRegister::SetToRegs(float *registers) const {
	// A bound variable takes its value from the gui state, so expressions neither read nor drive
	// it here. GetFromRegs uses the same test, which keeps both directions covering the same
	// variables.
	if (!enabled || !var || var->IsBound() || !var->GetEval()) {
		return;
	}
	float v[4] = {0, 0, 0, 0};
	switch (type) {
	case VEC4: {
		const axVec4 &value = static_cast<axWinVec4 *>(var)->Value();
		v[0] = value.x, v[1] = value.y, v[2] = value.z, v[3] = value.w;
		break;
	}
	case RECTANGLE: {
		const axRectangle &value = static_cast<axWinRectangle *>(var)->Value();
		v[0] = value.x, v[1] = value.y, v[2] = value.w, v[3] = value.h;
		break;
	}
	case FLOAT:
		v[0] = *static_cast<axWinFloat *>(var);
		break;
	case BOOL:
		v[0] = *static_cast<axWinBool *>(var) ? 1.0f : 0.0f;
		break;
	case INT:
		// A float holds whole numbers exactly only up to 16777216, so 16777217 would come back
		// from the registers as 16777216.
		v[0] = static_cast<float>(static_cast<int>(*static_cast<axWinInt *>(var)));
		break;
	case VEC2: {
		const axVec2 &value = static_cast<axWinVec2 *>(var)->Value();
		v[0] = value.x, v[1] = value.y;
		break;
	}
	case VEC3: {
		const axVec4 &value = static_cast<axWinVec4 *>(var)->Value();
		v[0] = value.x, v[1] = value.y, v[2] = value.z;
		break;
	}
	default:
		axLib::common->FatalError("axRegister::SetToRegs: bad reg type");
	}
	for (int i = 0; i < regCount; i++) {
		// The components need not be adjacent: with regs {7, 2}, a two-part value puts x in slot 7
		// and y in slot 2.
		registers[regs[i]] = v[i];
	}
}

void axRegister::GetFromRegs(const float *registers) {
	if (!enabled || !var || var->IsBound() || !var->GetEval()) {
		return;
	}
	float v[4] = {0, 0, 0, 0};
	for (int i = 0; i < regCount; i++) {
		v[i] = registers[regs[i]];
	}
	switch (type) {
	case VEC4:
		static_cast<axWinVec4 *>(var)->Assign(axVec4(v[0], v[1], v[2], v[3]));
		break;
	case RECTANGLE:
		static_cast<axWinRectangle *>(var)->Assign(axRectangle(v[0], v[1], v[2], v[3]));
		break;
	case FLOAT:
		static_cast<axWinFloat *>(var)->Assign(v[0]);
		break;
	case BOOL:
		static_cast<axWinBool *>(var)->Assign(v[0] != 0.0f);
		break;
	case INT:
		// The fraction is dropped, not rounded: a result of 2.9 stores 2.
		static_cast<axWinInt *>(var)->Assign(axMath::TruncateToInt(v[0]));
		break;
	case VEC2:
		static_cast<axWinVec2 *>(var)->Assign(axVec2(v[0], v[1]));
		break;
	case VEC3: {
		// A three-part register lives in a four-part variable. Its w has no slot, so the old one
		// is carried over; v[3] is still 0 here and would wipe it.
		const axVec4 &old = static_cast<axWinVec4 *>(var)->Value();
		static_cast<axWinVec4 *>(var)->Assign(axVec4(v[0], v[1], v[2], old.w));
		break;
	}
	default:
		axLib::common->FatalError("axRegister::GetFromRegs: bad reg type");
	}
}

axRegisterTable::axRegisterTable() : regs(16) {}

axRegisterTable::~axRegisterTable() { Reset(); }

// Lower-casing makes names that differ only in case share a key, as FindRegister's comparison
// needs. The position factor separates reordered letters: "ab" gives 97*119 + 98*120 = 23303, "ba"
// gives 98*119 + 97*120 = 23302.
int axRegisterTable::NameKey(const char *name) {
	int key = 0;
	for (int i = 0; name[i]; i++) {
		key += tolower(static_cast<unsigned char>(name[i])) * (i + 119);
	}
	return key;
}

// Whether the register copies of the type can go in and out of the variable.
static bool Drives(int type, const axWinVar *var) {
	// The copy functions use unchecked static casts, so this test must accept exactly the classes
	// they cast to. A null variable fails the dynamic casts and is refused for the numeric types.
	switch (type) {
	case axRegister::VEC4:
	case axRegister::VEC3:
		return dynamic_cast<const axWinVec4 *>(var) != nullptr;
	case axRegister::RECTANGLE:
		return dynamic_cast<const axWinRectangle *>(var) != nullptr;
	case axRegister::FLOAT:
		return dynamic_cast<const axWinFloat *>(var) != nullptr;
	case axRegister::BOOL:
		return dynamic_cast<const axWinBool *>(var) != nullptr;
	case axRegister::INT:
		return dynamic_cast<const axWinInt *>(var) != nullptr;
	case axRegister::VEC2:
		return dynamic_cast<const axWinVec2 *>(var) != nullptr;
	default:
		return true;
	}
}

// Overwriting the existing object in place keeps its address and list position, so its hash entry
// stays valid. A new register belongs to the caller until it is appended to the table.
axRegister *axRegisterTable::Claim(const char *name, int type, axWinVar *var, bool &isNew) {
	axRegister *reg = FindRegister(name);
	isNew = reg == nullptr;
	if (isNew) {
		reg = new axRegister(name, type);
	} else if (reg->type != type) {
		// Defined again in another shape: the register takes the new one.
		*reg = axRegister(name, type);
	}
	reg->var = var;
	return reg;
}

void axRegisterTable::AddRegister(const char *name, int type, axParser *src, axWindow *win, axWinVar *var) {
	if (!Drives(type, var)) {
		// A name whose register would copy components into a variable of
		// another kind: the expressions are read past and drive nothing.
		axRegister unused(name, type);
		for (int i = 0; i < unused.regCount; i++) {
			win->ParseExpression(src, nullptr);
			// Components are separated by commas with none after the last, so skipping has to
			// consume the same tokens as the real parse below for the parser to end up at the next
			// definition.
			if (i < unused.regCount - 1) {
				src->ExpectTokenString(",");
			}
		}
		return;
	}
	bool isNew;
	axRegister *reg = Claim(name, type, var, isNew);
	if (type == axRegister::STRING) {
		axToken token;
		if (src->ReadToken(&token)) {
			const char *value = token.Text();
			if (isNew) {
				value = axLib::common->GetLanguageDict()->GetString(value);
			}
			var->Init(value, win);
		}
	} else {
		for (int i = 0; i < reg->regCount; i++) {
			// ParseExpression answers the slot that will hold the result, not the result itself;
			// the value is fetched later by GetFromRegs.
			reg->regs[i] = static_cast<uint16_t>(win->ParseExpression(src, nullptr));
			if (i < reg->regCount - 1) {
				src->ExpectTokenString(",");
			}
		}
	}
	// Only a new register is entered. Adding a re-pointed one again would put the same pointer in
	// the list twice, and Reset would delete it twice.
	if (isNew) {
		regHash.Add(NameKey(name), regs.Append(reg));
	}
}

void axRegisterTable::AddConstantRegister(const char *name, int type, const float *values, axWindow *win,
	axWinVar *var) {
	if (!Drives(type, var)) {
		return;
	}
	bool isNew;
	axRegister *reg = Claim(name, type, var, isNew);
	for (int i = 0; i < reg->regCount; i++) {
		// Each constant gets a slot of its own, so the register is then evaluated and copied like
		// one with parsed expressions.
		reg->regs[i] = static_cast<uint16_t>(win->ExpressionConstant(values[i]));
	}
	if (isNew) {
		regHash.Add(NameKey(name), regs.Append(reg));
	}
}

axRegister *axRegisterTable::FindRegister(const char *name) const {
	for (int i = regHash.First(NameKey(name)); i != -1; i = regHash.Next(i)) {
		// Different names can share a key, so each entry in the chain is compared by its full
		// name.
		if (!regs[i]->name.CompareNoCase(name)) {
			return regs[i];
		}
	}
	return nullptr;
}

void axRegisterTable::SetToRegs(float *registers) const {
	for (int i = 0; i < regs.Num(); i++) {
		regs[i]->SetToRegs(registers);
	}
}

void axRegisterTable::GetFromRegs(const float *registers) {
	for (int i = 0; i < regs.Num(); i++) {
		regs[i]->GetFromRegs(registers);
	}
}

// The registers are deleted before the list forgets them, and the hash is emptied with it because
// its entries are positions in that list.
void axRegisterTable::Reset() {
	for (int i = 0; i < regs.Num(); i++) {
		delete regs[i];
	}
	regs.Clear();
	regHash.Free();
}
