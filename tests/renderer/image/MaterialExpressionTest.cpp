// Material expressions: operators, mod, constants, time, parameters, sound and errors.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "lib/text/Lexer.h"
#include "renderer/material/MaterialExpression.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"
#include "tests/renderer/image/ImageTest.h"
#include "tests/support/NullSound.h"

namespace {

// A constant sound level that a float holds exactly, so the test can compare with equality.
class axSteadyEmitter : public axNullSoundEmitter {
public:
	int Index() const override { return 1; }
	float CurrentAmplitude() override { return 0.75f; }
};

class MaterialExpressionTest : public ImageTest {
protected:
	// Compiles one expression; its register.
	int Compile(const char *text) {
		// A new compiler for each expression, so operations, registers and the defaulted flag
		// never carry over. It stays in the member so that tests can inspect it after the call.
		compiler = std::make_unique<axExpressionCompiler>("textures/test");
		axLexer src(text, static_cast<int>(std::strlen(text)), "material", DECL_LEXER_FLAGS);
		return compiler->ParseExpression(src);
	}

	float Evaluate(const char *text, const renderView_t *view = nullptr, axSoundEmitter *emitter = nullptr) {
		const int reg = Compile(text);
		EXPECT_FALSE(compiler->defaulted) << text;
		// Sized after compiling, when the register count is known. The evaluator fills these
		// values, and the result is read at the index Compile returned.
		std::vector<float> registers(compiler->numRegisters);
		// parm0 is 0.5 and parm1 is 2; the remaining parameters are zero.
		const float parms[MAX_ENTITY_SHADER_PARMS] = {0.5f, 2.0f};
		R_EvaluateExpression(compiler->ops, compiler->numOps, compiler->registers, compiler->numRegisters,
			registers.data(), parms, view, emitter);
		return registers[reg];
	}

	std::unique_ptr<axExpressionCompiler> compiler;
};

// 8 / 4 / 2 is read as 8 / (4 / 2) = 4, where grouping to the left would give 1. Likewise 2 - (1 -
// 1) is 2 and not 0. Precedence between levels is the usual one, so 1 + 2 * 3 is 7.
TEST_F(MaterialExpressionTest, OperatorsOfOneLevelGroupToTheRight) {
	EXPECT_EQ(4.0f, Evaluate("8 / 4 / 2"));
	EXPECT_EQ(2.0f, Evaluate("2 - 1 - 1"));
	EXPECT_EQ(7.0f, Evaluate("1 + 2 * 3"));
	EXPECT_EQ(1.0f, Evaluate("1 + 1 == 2 && 3 > 2"));
	EXPECT_EQ(0.0f, Evaluate("2 <= 1 || 0 != 0"));
}

// Both operands become integers first: 7.9 % 2.5 is 7 % 2 = 1. A zero divisor gives 0. The lowest
// int divided by -1 overflows, which can trap in hardware, so that pair must give 0 as well.
TEST_F(MaterialExpressionTest, ModTruncatesKeepsTheDividendsSignAndNeverTraps) {
	EXPECT_EQ(-1.0f, Evaluate("-7 % 3"));
	EXPECT_EQ(0.0f, Evaluate("5 % 0"));
	EXPECT_EQ(1.0f, Evaluate("7.9 % 2.5"));
	EXPECT_EQ(0.0f, Evaluate("-2147483648 % -1"));
	// Out of range, the dividend saturates to 2147483647.
	EXPECT_EQ(1.0f, Evaluate("1e20 % 3"));
}

TEST_F(MaterialExpressionTest, ConstantsFoldAndAreShared) {
	// The first constant takes the first register after the predefined ones.
	EXPECT_EQ(EXP_REG_NUM_PREDEFINED, Compile("0.5"));
	EXPECT_EQ(0, compiler->numOps);
	EXPECT_TRUE(compiler->registersAreConstant);

	const int three = Compile("1 + 2");
	EXPECT_EQ(0, compiler->numOps);
	EXPECT_EQ(3.0f, compiler->registers[three]);

	// Subtraction is not folded even between two constants; one operation remains to be evaluated.
	Compile("1 - 2");
	ASSERT_EQ(1, compiler->numOps);
	EXPECT_EQ(OP_TYPE_SUBTRACT, compiler->ops[0].opType);

	// Adding 0 and multiplying by 1 return the operand's own register, so no operation is emitted.
	// The result still depends on a parameter and so is not constant.
	EXPECT_EQ(EXP_REG_PARM0, Compile("(parm0 + 0) * 1"));
	EXPECT_EQ(0, compiler->numOps);
	EXPECT_FALSE(compiler->registersAreConstant);
}

TEST_F(MaterialExpressionTest, TimeParametersGlobalsAndSoundAreRead) {
	renderView_t view;
	view.time = 2500;
	view.shaderParms[7] = 3.0f;
	// The view's time is in milliseconds and the expression sees seconds: 2500 becomes 2.5, times
	// 0.1 is 0.25. The single operation counted next is the multiplication, since time is read
	// from a register.
	EXPECT_EQ(0.25f, Evaluate("time * 0.1", &view));
	EXPECT_EQ(1, compiler->numOps);
	EXPECT_FALSE(compiler->registersAreConstant);
	EXPECT_EQ(4.0f, Evaluate("parm1 * 2", &view));
	EXPECT_EQ(3.0f, Evaluate("global7", &view));
	axSteadyEmitter emitter;
	EXPECT_EQ(0.75f, Evaluate("sound", &view, &emitter));
	// Without an emitter the sound level is 0.
	EXPECT_EQ(0.0f, Evaluate("sound", &view, nullptr));
}

// A minus sign works in front of a literal, as in "-7 % 3" above, but not in front of a parameter.
TEST_F(MaterialExpressionTest, ABadNegativeNumberDefaultsTheMaterial) {
	Compile("- parm0");
	EXPECT_TRUE(compiler->defaulted);
	ASSERT_EQ(1u, recording->warnings.size());
	EXPECT_NE(std::string::npos, recording->warnings[0].find("Bad negative number 'parm0'"));
}

TEST_F(MaterialExpressionTest, AMissingParenthesisDefaultsTheMaterial) {
	Compile("(1 + parm0");
	EXPECT_TRUE(compiler->defaulted);
}

TEST_F(MaterialExpressionTest, RunningOutOfRegistersDefaultsWithAWarning) {
	std::string text = "0";
	// The multipliers all differ, so sharing equal constants cannot keep the register count down.
	for (int i = 1; i < MAX_EXPRESSION_REGISTERS; i++) {
		text += " + " + std::to_string(i) + " * parm0";
	}
	Compile(text.c_str());
	EXPECT_TRUE(compiler->defaulted);
	// The count stops exactly at the limit and does not run past it.
	EXPECT_EQ(MAX_EXPRESSION_REGISTERS, compiler->numRegisters);
	ASSERT_FALSE(recording->warnings.empty());
	EXPECT_NE(std::string::npos, recording->warnings[0].find("material 'textures/test' hit MAX_EXPRESSION_REGISTERS"));
}

} // namespace
