// A window's expressions: parsed into registers and ops, evaluated, and
// the variables refreshed from them.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclTable.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowParseState.h"
#include "lib/math/Math.h"
#include "lib/text/Parser.h"
#include "renderer/material/Material.h"

unsigned char temporaryRegisterMarks[MAX_EXPRESSION_REGISTERS];
float sharedRegisters[MAX_EXPRESSION_REGISTERS];

namespace {

constexpr float TIME_PLACEHOLDER = -9999999.0f;

const char *SourceName(const axWindow *w) { return w->gui ? w->gui->GetSourceFile() : ""; }

} // namespace

int axWindow::ExpressionConstant(float f) {
	for (int i = 1; i < expressionRegisters.Num(); i++) {
		if (!temporaryRegisterMarks[i] && expressionRegisters[i] == f) {
			return i;
		}
	}
	if (expressionRegisters.Num() == MAX_EXPRESSION_REGISTERS) {
		axLib::common->Warning("expressionConstant: gui %s hit MAX_EXPRESSION_REGISTERS", SourceName(this));
		return 0;
	}
	if (expressionRegisters.Num() == 0) {
		expressionRegisters.Append(TIME_PLACEHOLDER);
	}
	const int index = expressionRegisters.Append(f);
	temporaryRegisterMarks[index] = 0;
	return index;
}

int axWindow::ExpressionTemporary() {
	if (expressionRegisters.Num() == MAX_EXPRESSION_REGISTERS) {
		axLib::common->Warning("expressionTemporary: gui %s hit MAX_EXPRESSION_REGISTERS", SourceName(this));
		return 0;
	}
	if (expressionRegisters.Num() == 0) {
		expressionRegisters.Append(TIME_PLACEHOLDER);
	}
	const int index = expressionRegisters.Num();
	temporaryRegisterMarks[index] = 1;
	expressionRegisters.Append(0.0f);
	return index;
}

axWindowExprOp *axWindow::ExpressionOp() {
	if (ops.Num() == MAX_EXPRESSION_OPS) {
		axLib::common->Warning("expressionOp: gui %s hit MAX_EXPRESSION_OPS", SourceName(this));
		return &ops[0];
	}
	const int index = ops.Append(axWindowExprOp());
	return &ops[index];
}

int axWindow::AppendOp(intptr_t a, int b, int opType, axWindowExprOp **opOut) {
	// The temporary first: the op list may move while it grows, the
	// register list does not hold ops.
	const int c = ExpressionTemporary();
	axWindowExprOp *op = ExpressionOp();
	op->opType = opType;
	op->a = a;
	op->b = b;
	op->c = c;
	if (opOut) {
		*opOut = op;
	}
	return c;
}

int axWindow::ParseBinaryOp(axParser *src, int a, int opType, int level, axWindowExprOp **opOut) {
	// Operators of one level group to the right: each one nests.
	axGuiNesting nesting(src);
	const int b = nesting.Ok() ? ParseExpressionLevel(src, level, nullptr, 0) : 0;
	return AppendOp(a, b, opType, opOut);
}

int axWindow::ParsePrimary(axParser *src, axWinVar *var, int component) {
	axToken token;
	src->ReadToken(&token);
	if (token == "(") {
		axGuiNesting nesting(src);
		if (!nesting.Ok()) {
			return 0;
		}
		const int a = ParseExpressionLevel(src, 4, nullptr, 0);
		src->ExpectTokenString(")");
		return a;
	}
	if (!token.CompareNoCase("time")) {
		return 0;
	}
	if (token == "-") {
		src->ReadToken(&token);
		if (token.type == TOKEN_NUMBER || token == ".") {
			return ExpressionConstant(-static_cast<float>(token.FloatValue()));
		}
		src->Warning("Bad negative number '%s'", token.Text());
		return 0;
	}
	if (token.type == TOKEN_NUMBER || token == ".") {
		return ExpressionConstant(static_cast<float>(token.FloatValue()));
	}
	if (const axDecl *table = declManager->FindType(DECL_TABLE, token.Text(), false)) {
		src->ExpectTokenString("[");
		const int b = ParseExpressionLevel(src, 4, nullptr, 0);
		src->ExpectTokenString("]");
		return AppendOp(table->Index(), b, EXPR_OP_TABLE);
	}
	if (!var) {
		var = GetWinVarByName(token.Text(), true);
	}
	if (var) {
		var->Init(token.Text(), this);
		if (dynamic_cast<axWinVec4 *>(var)) {
			if (src->ReadToken(&token)) {
				if (token == "[") {
					const int b = ParseExpressionLevel(src, 4, nullptr, 0);
					src->ExpectTokenString("]");
					return AppendOp(reinterpret_cast<intptr_t>(var), b, EXPR_OP_VAR);
				}
				src->UnreadToken(&token);
			}
			return AppendOp(reinterpret_cast<intptr_t>(var), component, EXPR_OP_VAR);
		}
		if (dynamic_cast<axWinFloat *>(var)) {
			return AppendOp(reinterpret_cast<intptr_t>(var), component, EXPR_OP_VARF);
		}
		if (dynamic_cast<axWinInt *>(var)) {
			return AppendOp(reinterpret_cast<intptr_t>(var), component, EXPR_OP_VARI);
		}
		if (dynamic_cast<axWinBool *>(var)) {
			return AppendOp(reinterpret_cast<intptr_t>(var), component, EXPR_OP_VARB);
		}
		if (dynamic_cast<axWinStr *>(var)) {
			return AppendOp(reinterpret_cast<intptr_t>(var), component, EXPR_OP_VARS);
		}
		src->Warning("Var expression not vec4, float or int '%s'", token.Text());
		return 0;
	}
	// Resolved when the whole tree is read: the name may be defined later.
	char *copy = new char[token.Length() + 1];
	memcpy(copy, token.Text(), static_cast<size_t>(token.Length()) + 1);
	return AppendOp(reinterpret_cast<intptr_t>(copy), -2, EXPR_OP_VAR);
}

int axWindow::ParseExpressionLevel(axParser *src, int level, axWinVar *var, int component) {
	if (GUI_ParseNestingFailed()) {
		return 0;
	}
	if (level == 0) {
		return ParsePrimary(src, var, component);
	}
	const int a = ParseExpressionLevel(src, level - 1, var, component);
	if (GUI_ParseNestingFailed()) {
		return a;
	}
	axToken token;
	if (!src->ReadToken(&token)) {
		return a;
	}
	struct {
		int level;
		const char *text;
		int op;
	} static const binaryOps[] = {
		{1, "*", EXPR_OP_MULTIPLY},
		{1, "/", EXPR_OP_DIVIDE},
		{1, "%", EXPR_OP_MOD},
		{2, "+", EXPR_OP_ADD},
		{2, "-", EXPR_OP_SUBTRACT},
		{3, ">", EXPR_OP_GT},
		{3, ">=", EXPR_OP_GE},
		{3, "<", EXPR_OP_LT},
		{3, "<=", EXPR_OP_LE},
		{3, "==", EXPR_OP_EQ},
		{3, "!=", EXPR_OP_NE},
		{4, "&&", EXPR_OP_AND},
		{4, "||", EXPR_OP_OR},
	};
	for (const auto &op : binaryOps) {
		if (op.level == level && token == op.text) {
			return ParseBinaryOp(src, a, op.op, level);
		}
	}
	if (level == 4 && token == "?") {
		axWindowExprOp *oop = nullptr;
		const int r = ParseBinaryOp(src, a, EXPR_OP_COND, level, &oop);
		const int opIndex = static_cast<int>(oop - &ops[0]);
		if (src->ReadToken(&token)) {
			if (token == ":") {
				const int d = ParseExpressionLevel(src, 3, var, 0);
				ops[opIndex].d = d;
			}
		}
		return r;
	}
	src->UnreadToken(&token);
	return a;
}

int axWindow::ParseExpression(axParser *src, axWinVar *var) { return ParseExpressionLevel(src, 4, var, 0); }

void axWindow::EvaluateOps(float *registers) {
	for (int i = 1; i < expressionRegisters.Num(); i++) {
		registers[i] = expressionRegisters[i];
	}
	registers[0] = static_cast<float>(gui ? gui->GetTime() : 0);
	for (int i = 0; i < ops.Num(); i++) {
		const axWindowExprOp &op = ops[i];
		if (op.b == -2) {
			continue;
		}
		const float ra = registers[op.a & (MAX_EXPRESSION_REGISTERS - 1)];
		const float rb = op.b >= 0 ? registers[op.b & (MAX_EXPRESSION_REGISTERS - 1)] : 0.0f;
		float &out = registers[op.c];
		switch (op.opType) {
		case EXPR_OP_ADD:
			out = ra + rb;
			break;
		case EXPR_OP_SUBTRACT:
			out = ra - rb;
			break;
		case EXPR_OP_MULTIPLY:
			out = ra * rb;
			break;
		case EXPR_OP_DIVIDE:
			if (rb == 0.0f) {
				axLib::common->Warning("Divide by zero in window '%s' in %s", name.Text(), SourceName(this));
				out = ra;
			} else {
				out = ra / rb;
			}
			break;
		case EXPR_OP_MOD: {
			const int32_t x = axMath::TruncateToInt(ra);
			int32_t y = axMath::TruncateToInt(rb);
			if (y == 0) {
				y = 1;
			}
			// INT32_MIN % -1 overflows; its remainder is 0.
			out = y == -1 ? 0.0f : static_cast<float>(x % y);
			break;
		}
		case EXPR_OP_TABLE: {
			const axDeclTable *table = static_cast<const axDeclTable *>(
				declManager->DeclByIndex(DECL_TABLE, static_cast<int>(op.a)));
			out = table ? table->Lookup(rb) : 0.0f;
			break;
		}
		case EXPR_OP_GT:
			out = ra > rb;
			break;
		case EXPR_OP_GE:
			out = ra >= rb;
			break;
		case EXPR_OP_LT:
			out = ra < rb;
			break;
		case EXPR_OP_LE:
			out = ra <= rb;
			break;
		case EXPR_OP_EQ:
			out = ra == rb;
			break;
		case EXPR_OP_NE:
			out = ra != rb;
			break;
		case EXPR_OP_AND:
			out = ra != 0.0f && rb != 0.0f;
			break;
		case EXPR_OP_OR:
			out = ra != 0.0f || rb != 0.0f;
			break;
		case EXPR_OP_VAR: {
			axWinVar *var = reinterpret_cast<axWinVar *>(op.a);
			if (!var) {
				out = 0.0f;
			} else if (op.b >= 0 && rb >= 0.0f && rb < 4.0f) {
				axWinVec4 *vec = dynamic_cast<axWinVec4 *>(var);
				out = vec ? vec->Value()[static_cast<int>(rb)] : var->GetFloat();
			} else {
				out = var->GetFloat();
			}
			break;
		}
		case EXPR_OP_VARS: {
			axWinStr *var = reinterpret_cast<axWinStr *>(op.a);
			out = var ? static_cast<float>(atof(var->Text())) : 0.0f;
			break;
		}
		case EXPR_OP_VARF: {
			axWinFloat *var = reinterpret_cast<axWinFloat *>(op.a);
			out = var ? static_cast<float>(*var) : 0.0f;
			break;
		}
		case EXPR_OP_VARI: {
			axWinInt *var = reinterpret_cast<axWinInt *>(op.a);
			out = var ? static_cast<float>(static_cast<int>(*var)) : 0.0f;
			break;
		}
		case EXPR_OP_VARB: {
			axWinBool *var = reinterpret_cast<axWinBool *>(op.a);
			out = var && *var ? 1.0f : 0.0f;
			break;
		}
		case EXPR_OP_COND:
			out = ra != 0.0f ? rb : registers[op.d];
			break;
		default:
			axLib::common->FatalError("R_EvaluateExpression: bad opcode");
		}
	}
}

float axWindow::RefreshRegisters(int test, bool force) {
	if (!force && test >= 0 && test < MAX_EXPRESSION_REGISTERS && lastEvaluatedWindow == this) {
		return sharedRegisters[test];
	}
	lastEvaluatedWindow = this;
	if (expressionRegisters.Num()) {
		regList.SetToRegs(sharedRegisters);
		EvaluateOps(sharedRegisters);
		regList.GetFromRegs(sharedRegisters);
	}
	return test >= 0 && test < MAX_EXPRESSION_REGISTERS ? sharedRegisters[test] : 0.0f;
}

void axWindow::StateChanged(bool redraw) {
	for (int i = 0; i < updateVars.Num(); i++) {
		updateVars[i]->Update();
	}
	if (expressionRegisters.Num() && ops.Num()) {
		lastEvaluatedWindow = this;
		regList.SetToRegs(sharedRegisters);
		EvaluateOps(sharedRegisters);
		regList.GetFromRegs(sharedRegisters);
	}
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win) {
			drawWindows[i].win->StateChanged(redraw);
		} else {
			drawWindows[i].simp->StateChanged(redraw);
		}
	}
	if (redraw) {
		if (flags & WINDOW_DESKTOP) {
			Redraw(0.0f, 0.0f);
		}
		if (backgroundMaterial && backgroundMaterial->CinematicLength()) {
			backgroundMaterial->UpdateCinematic(gui->GetTime());
		}
	}
}
