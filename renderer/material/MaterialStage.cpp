// The stage blocks of a material: blend state, colours and conditions,
// texture matrices and generation, programs, and the image, video or render
// map each stage draws.

#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/text/Lexer.h"
#include "platform/GLimp.h"
#include "renderer/ARBPrograms.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/material/MaterialParsingData.h"
#include "renderer/image/MegaTexture.h"
#include "renderer/RenderMemory.h"

namespace {

// Reads one stage block, from its first keyword to the closing brace, into the next free slot of
// the scratch area. ParseStage handles the keywords itself or passes them to helpers for blends,
// vertex parameters and fragment maps, while image options collect in a local record and program
// settings in a local newStage. Values that can change at run time are stored as register numbers,
// so even texture matrices are multiplied by emitting ops. The image is requested after the brace,
// once the options are known, and the stage is counted only if the brace was reached.
constexpr auto Is = MaterialKeyword;

struct blendName_t {
	const char *name;
	int bits;
};

// Source and destination have separate lists because the accepted names differ: GL_DST_COLOR is
// valid only as a source and GL_SRC_COLOR only as a destination.
const blendName_t sourceBlends[] = {
	{"GL_ONE", GLS_SRCBLEND_ONE},
	{"GL_ZERO", GLS_SRCBLEND_ZERO},
	{"GL_DST_COLOR", GLS_SRCBLEND_DST_COLOR},
	{"GL_ONE_MINUS_DST_COLOR", GLS_SRCBLEND_ONE_MINUS_DST_COLOR},
	{"GL_SRC_ALPHA", GLS_SRCBLEND_SRC_ALPHA},
	{"GL_ONE_MINUS_SRC_ALPHA", GLS_SRCBLEND_ONE_MINUS_SRC_ALPHA},
	{"GL_DST_ALPHA", GLS_SRCBLEND_DST_ALPHA},
	{"GL_ONE_MINUS_DST_ALPHA", GLS_SRCBLEND_ONE_MINUS_DST_ALPHA},
	{"GL_SRC_ALPHA_SATURATE", GLS_SRCBLEND_ALPHA_SATURATE},
};

const blendName_t destBlends[] = {
	{"GL_ONE", GLS_DSTBLEND_ONE},
	{"GL_ZERO", GLS_DSTBLEND_ZERO},
	{"GL_SRC_ALPHA", GLS_DSTBLEND_SRC_ALPHA},
	{"GL_ONE_MINUS_SRC_ALPHA", GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA},
	{"GL_DST_ALPHA", GLS_DSTBLEND_DST_ALPHA},
	{"GL_ONE_MINUS_DST_ALPHA", GLS_DSTBLEND_ONE_MINUS_DST_ALPHA},
	{"GL_SRC_COLOR", GLS_DSTBLEND_SRC_COLOR},
	{"GL_ONE_MINUS_SRC_COLOR", GLS_DSTBLEND_ONE_MINUS_SRC_COLOR},
};

// How the stage's image is asked for, gathered while the stage is read.
struct stageImageParms_t {
	// An empty name means that no image keyword was read. ParseFragmentMap leaves this field unset
	// and passes its name directly.
	char imageName[MAX_IMAGE_NAME];
	textureFilter_t filter;
	textureRepeat_t repeat;
	textureDepth_t depth;
	cubeFiles_t cubeMap;
	bool allowDownSize;
};


// The sampling keywords stages and fragment maps share.
bool ParseSamplingKeyword(const axToken &token, stageImageParms_t &parms) {
	if (Is(token, "nearest")) {
		parms.filter = TF_NEAREST;
	} else if (Is(token, "linear")) {
		parms.filter = TF_LINEAR;
	} else if (Is(token, "clamp")) {
		parms.repeat = TR_CLAMP;
	} else if (Is(token, "noclamp")) {
		parms.repeat = TR_REPEAT;
	} else if (Is(token, "zeroclamp")) {
		parms.repeat = TR_CLAMP_TO_ZERO;
	} else if (Is(token, "alphazeroclamp")) {
		parms.repeat = TR_CLAMP_TO_ZERO_ALPHA;
	} else if (Is(token, "uncompressed") || Is(token, "highquality")) {
		// The keyword is accepted either way; with image_ignoreHighQuality set it just has no
		// effect, whereas forceHighQuality disregards that setting.
		if (!image_ignoreHighQuality.GetBool()) {
			parms.depth = TD_HIGH_QUALITY;
		}
	} else if (Is(token, "forceHighQuality")) {
		parms.depth = TD_HIGH_QUALITY;
	} else if (Is(token, "nopicmip")) {
		parms.allowDownSize = false;
	} else {
		// parms is unchanged here, so the caller can try the token as something else.
		return false;
	}
	return true;
}

// The number 0 to limit - 1 that follows on the line, else -1.
int ReadIndexOnLine(axLexer &src, int limit) {
	axToken token;
	if (!src.ReadTokenOnLine(&token) || token.type != TOKEN_NUMBER) {
		return -1;
	}
	const int index = token.IntValue();
	// With a limit of 4, 3 is returned as it is and 4 becomes -1.
	return index < limit ? index : -1;
}

// A keyword's name; the stage's closing brace is no name and stays to end it.
bool ReadStageParameter(axLexer &src, axToken &token) {
	if (!src.ReadToken(&token)) {
		return false;
	}
	if (token == "}") {
		// Putting the brace back lets the loop in ParseStage end the stage normally after the
		// warning.
		src.unreadToken(&token);
		return false;
	}
	return true;
}

} // namespace

int axMaterial::ParseExpression(axLexer &src) {
	// parsingData is set only while ParseText runs, so this and the two forwarders below must not
	// be called outside a parse.
	return parsingData->compiler.ParseExpression(src);
}

int axMaterial::GetExpressionConstant(float f) {
	return parsingData->compiler.GetExpressionConstant(f);
}

int axMaterial::EmitOp(int a, int b, expOpType_t opType) {
	return parsingData->compiler.EmitOp(a, b, opType);
}

int axMaterial::SourceBlendFromName(const char *name) {
	for (const blendName_t &blend : sourceBlends) {
		if (!axStr::CompareNoCase(name, blend.name)) {
			return blend.bits;
		}
	}
	axLib::common->Warning("unknown blend mode '%s' in material '%s'", name, GetName());
	SetDefaulted();
	// The bits returned are valid, so the caller can combine them without a test; the default flag
	// records the error.
	return GLS_SRCBLEND_ONE;
}

int axMaterial::DestBlendFromName(const char *name) {
	for (const blendName_t &blend : destBlends) {
		if (!axStr::CompareNoCase(name, blend.name)) {
			return blend.bits;
		}
	}
	axLib::common->Warning("unknown blend mode '%s' in material '%s'", name, GetName());
	SetDefaulted();
	return GLS_DSTBLEND_ONE;
}

void axMaterial::ParseBlend(axLexer &src, shaderStage_t *stage) {
	axToken token;
	if (!src.ReadToken(&token)) {
		return;
	}
	// Each blend replaces the whole word, masks included.
	if (Is(token, "blend")) {
		// A mask keyword has to come after the blend: "maskAlpha" followed by "blend add" loses
		// the mask.
		stage->drawStateBits = GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA;
	} else if (Is(token, "add")) {
		stage->drawStateBits = GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE;
	} else if (Is(token, "filter") || Is(token, "modulate")) {
		stage->drawStateBits = GLS_SRCBLEND_DST_COLOR | GLS_DSTBLEND_ZERO;
	} else if (Is(token, "none")) {
		stage->drawStateBits = GLS_SRCBLEND_ZERO | GLS_DSTBLEND_ONE;
	} else if (Is(token, "bumpmap")) {
		// The three light map names set the stage's lighting and leave its draw state bits alone.
		stage->lighting = SL_BUMP;
	} else if (Is(token, "diffusemap")) {
		stage->lighting = SL_DIFFUSE;
	} else if (Is(token, "specularmap")) {
		stage->lighting = SL_SPECULAR;
	} else {
		// Anything else is taken as an explicit pair, such as GL_ONE, GL_ZERO, with the source
		// factor first.
		const int srcFactor = SourceBlendFromName(token.Text());
		if (!src.ExpectTokenString(",")) {
			SetDefaulted();
			return;
		}
		if (!src.ReadToken(&token)) {
			return;
		}
		stage->drawStateBits = srcFactor | DestBlendFromName(token.Text());
	}
}

// Combines matrices whose entries are register numbers, not values. The arithmetic goes through
// EmitOp, so constant parts fold during the parse and the rest is worked out at evaluation.
void axMaterial::MultiplyTextureMatrix(textureStage_t *ts, int registers[2][3]) {
	if (!ts->hasMatrix) {
		ts->hasMatrix = true;
		// The first matrix is stored directly and costs no ops.
		std::memcpy(ts->matrix, registers, sizeof(ts->matrix));
		return;
	}
	int old[2][3];
	// The loop writes ts->matrix while it still needs the old entries, hence the copy.
	std::memcpy(old, ts->matrix, sizeof(old));
	// The new matrix applies first: old * new, with the offsets column.
	for (int row = 0; row < 2; row++) {
		for (int col = 0; col < 3; col++) {
			const int a = EmitOp(old[row][0], registers[0][col], OP_TYPE_MULTIPLY);
			const int b = EmitOp(old[row][1], registers[1][col], OP_TYPE_MULTIPLY);
			int sum = EmitOp(a, b, OP_TYPE_ADD);
			// The missing third row counts as 0 0 1, so the old offset is added in the last column
			// alone. With "scale 2, 2" followed by "scroll 0.5, 0" the offset is 2 * 0.5 + 0 * 0 +
			// 0 = 1, so the scroll is scaled as well.
			if (col == 2) {
				sum = EmitOp(sum, old[row][2], OP_TYPE_ADD);
			}
			ts->matrix[row][col] = sum;
		}
	}
}

void axMaterial::ParseVertexParm(axLexer &src, newShaderStage_t *newStage) {
	const int parm = ReadIndexOnLine(src, MAX_VERTEX_PARMS);
	if (parm < 0) {
		axLib::common->Warning("bad vertexParm number\n");
		SetDefaulted();
		return;
	}
	if (parm >= newStage->numVertexParms) {
		// The count is the highest index used plus one, so parameters may be given in any order.
		newStage->numVertexParms = parm + 1;
	}
	int *v = newStage->vertexParms[parm];
	axToken token;
	v[0] = ParseExpression(src);
	int given = 1;
	while (given < 4) {
		// The comma must stand on the same line. A token that is no comma goes back to be read as
		// the next keyword.
		if (!src.ReadTokenOnLine(&token)) {
			break;
		}
		if (token != ",") {
			src.unreadToken(&token);
			break;
		}
		v[given++] = ParseExpression(src);
	}
	if (given == 1) {
		// One value fills all four: "vertexParm 0 2" gives 2, 2, 2, 2. With two values the rest
		// become 0 and 1, so "0 2, 3" gives 2, 3, 0, 1; with three, only the last is filled in, as
		// 1.
		v[1] = v[2] = v[3] = v[0];
		return;
	}
	if (given == 2) {
		v[2] = GetExpressionConstant(0.0f);
	}
	if (given < 4) {
		v[3] = GetExpressionConstant(1.0f);
	}
}

void axMaterial::ParseFragmentMap(axLexer &src, newShaderStage_t *newStage) {
	const int unit = ReadIndexOnLine(src, MAX_FRAGMENT_IMAGES);
	if (unit < 0) {
		axLib::common->Warning("bad fragmentMap number\n");
		SetDefaulted();
		return;
	}
	if (unit >= newStage->numFragmentProgramImages) {
		// As with vertex parameters, this is the highest unit plus one, and units left out stay
		// null.
		newStage->numFragmentProgramImages = unit + 1;
	}

	stageImageParms_t parms;
	parms.filter = TF_DEFAULT;
	parms.repeat = TR_REPEAT;
	// The second map of an interaction program is its normal map.
	parms.depth = unit == 1 ? TD_BUMP : TD_DEFAULT;
	parms.cubeMap = CF_2D;
	parms.allowDownSize = true;
	axToken token;
	while (src.ReadToken(&token)) {
		if (Is(token, "cubeMap")) {
			parms.cubeMap = CF_NATIVE;
		} else if (Is(token, "cameraCubeMap")) {
			parms.cubeMap = CF_CAMERA;
		} else if (!ParseSamplingKeyword(token, parms)) {
			// Options come before the image. The first word that is not an option starts the image
			// program, so it goes back for ReadImageProgram.
			src.unreadToken(&token);
			break;
		}
	}
	const char *program = ReadImageProgram(src);
	axImage *image =
		imageManager->ImageFromFile(program, parms.filter, parms.allowDownSize, parms.repeat, parms.depth, parms.cubeMap);
	// A unit that was named does not stay null, even when its image can't be found.
	newStage->fragmentProgramImages[unit] = image ? image : imageManager->defaultImage;
}

void axMaterial::ParseStage(axLexer &src, int defaultRepeat) {
	if (numStages >= MAX_SHADER_STAGES) {
		axLib::common->Warning("material '%s' exceeded %i stages", GetName(), MAX_SHADER_STAGES);
		SetDefaulted();
		// Returns with the block still unread and nothing allocated.
		return;
	}
	// The stage is built in place, but numStages grows only at the end, so an abandoned stage
	// stays outside the count.
	shaderStage_t *ss = &parsingData->parseStages[numStages];
	textureStage_t *ts = &ss->texture;
	*ss = shaderStage_t();
	const int one = GetExpressionConstant(1.0f);
	// Without an "if" the condition is the constant 1, and colours left out are 1 as well.
	ss->conditionRegister = one;
	for (int &c : ss->color) {
		c = one;
	}

	stageImageParms_t parms;
	parms.imageName[0] = '\0';
	parms.filter = TF_DEFAULT;
	parms.repeat = static_cast<textureRepeat_t>(defaultRepeat);
	// TD_DEFAULT doubles as "not chosen"; after the loop the stage's lighting may replace it.
	parms.depth = TD_DEFAULT;
	parms.cubeMap = CF_2D;
	parms.allowDownSize = true;
	newShaderStage_t newStage = {};
	// Tested after the constant above, since that request can itself hit the register limit.
	// Nothing is owned yet, so a plain return is enough.
	if (ParsingDefaulted()) {
		return;
	}

	axToken token;
	axToken name;
	// Matrix keywords read "a , b"; a missing comma defaults the material
	// but the stage is read to its end.
	auto parsePair = [&](int &a, int &b) {
		a = ParseExpression(src);
		if (!src.ExpectTokenString(",")) {
			SetDefaulted();
		}
		b = ParseExpression(src);
	};
	// A stage left before its end owns nothing: the material falls back to its default.
	auto abandon = [&]() {
		// Every return from inside the loop must call this first. The video hangs on a stage that
		// won't be counted, and the megatexture on a local variable.
		ReleaseCinematic(*ts);
		delete newStage.megaTexture;
	};

	while (true) {
		if (!src.ReadToken(&token)) {
			SetDefaulted();
			abandon();
			return;
		}
		if (token == "}") {
			break;
		}
		if (Is(token, "name")) {
			src.SkipRestOfLine();
		} else if (Is(token, "blend")) {
			ParseBlend(src, ss);
		} else if (Is(token, "map") || Is(token, "cubeMap") || Is(token, "cameraCubeMap")) {
			// "map" names the image only: an earlier cube-map keyword keeps its kind.
			if (!Is(token, "map")) {
				parms.cubeMap = Is(token, "cubeMap") ? CF_NATIVE : CF_CAMERA;
			}
			// Just the name is kept for now, because a later "clamp" or "nearest" in the same
			// stage still affects how the image is requested.
			axStr::Copynz(parms.imageName, ReadImageProgram(src), sizeof(parms.imageName));
		} else if (Is(token, "remoteRenderMap") || Is(token, "mirrorRenderMap") || Is(token, "xrayRenderMap")) {
			const bool remote = Is(token, "remoteRenderMap");
			ts->dynamic = remote ? DI_REMOTE_RENDER : Is(token, "mirrorRenderMap") ? DI_MIRROR_RENDER : DI_XRAY_RENDER;
			ts->width = src.ParseInt();
			ts->height = src.ParseInt();
			// Mirror and x-ray maps switch to screen coordinates here; a remote map keeps whatever
			// texgen the stage has.
			if (!remote) {
				ts->texgen = TG_SCREEN;
			}
		} else if (Is(token, "screen")) {
			ts->texgen = TG_SCREEN;
		} else if (Is(token, "screen2")) {
			ts->texgen = TG_SCREEN2;
		} else if (Is(token, "glassWarp")) {
			ts->texgen = TG_GLASSWARP;
		} else if (Is(token, "videomap")) {
			bool named = ReadStageParameter(src, token);
			// "loop" is optional and comes before the name. If the stage closes right after it,
			// the keyword is dropped with a warning and the material is not defaulted.
			const bool loop = named && Is(token, "loop");
			if (loop) {
				named = ReadStageParameter(src, token);
			}
			if (!named) {
				axLib::common->Warning("missing parameter for 'videoMap' keyword in material '%s'", GetName());
				continue;
			}
			// A stage holds one video, so an earlier videomap or soundmap is released before its
			// pointer is overwritten.
			ReleaseCinematic(*ts);
			ts->cinematic = axCinematic::Create();
			ts->cinematic->InitFromFile(token.Text(), loop);
			if (glimpRenderThreadEnabled) {
				// The render thread uploads the frames of an image of its own.
				ts->image = imageManager->AllocImage("cinematic_temp");
				// The image and the stage now share the video. That is why ReleaseStageVideo makes
				// the images drop it before it is deleted.
				ts->image->cinematic = ts->cinematic;
			}
		} else if (Is(token, "soundmap")) {
			if (!ReadStageParameter(src, token)) {
				axLib::common->Warning("missing parameter for 'soundmap' keyword in material '%s'", GetName());
				continue;
			}
			ReleaseCinematic(*ts);
			// A sound window takes the same slot as a video, so the two replace each other within
			// a stage.
			ts->cinematic = new axSndWindow();
			ts->cinematic->InitFromFile(token.Text(), true);
		} else if (Is(token, "ignoreAlphaTest")) {
			ss->ignoreAlphaTest = true;
		} else if (ParseSamplingKeyword(token, parms)) {
		} else if (Is(token, "vertexColor")) {
			ss->vertexColor = SVC_MODULATE;
		} else if (Is(token, "inverseVertexColor")) {
			ss->vertexColor = SVC_INVERSE_MODULATE;
		} else if (Is(token, "privatePolygonOffset")) {
			if (!src.ReadTokenOnLine(&token)) {
				// The value is optional: with nothing more on the line the offset is 1. Otherwise
				// the token goes back so that ParseFloat can read it whole.
				ss->privatePolygonOffset = 1.0f;
			} else {
				src.unreadToken(&token);
				ss->privatePolygonOffset = src.ParseFloat();
			}
		} else if (Is(token, "texGen")) {
			src.ExpectAnyToken(&token);
			if (Is(token, "normal")) {
				ts->texgen = TG_DIFFUSE_CUBE;
			} else if (Is(token, "reflect")) {
				ts->texgen = TG_REFLECT_CUBE;
			} else if (Is(token, "skybox")) {
				ts->texgen = TG_SKYBOX_CUBE;
			} else if (Is(token, "wobbleSky")) {
				ts->texgen = TG_WOBBLESKY_CUBE;
				for (int i = 0; i < 3; i++) {
					// These registers belong to the material and not to the stage, so the last
					// wobbleSky read decides them.
					texGenRegisters[i] = ParseExpression(src);
				}
			} else {
				axLib::common->Warning("bad texGen '%s' in material %s", token.Text(), GetName());
				// The stage is still read to its brace, so further mistakes in it are reported
				// too.
				SetDefaulted();
			}
		} else if (Is(token, "scroll") || Is(token, "translate")) {
			int a, b;
			parsePair(a, b);
			// The rows stand for s + a and t + b; the constants let MultiplyTextureMatrix fold
			// most of the product.
			int matrix[2][3] = {{one, GetExpressionConstant(0.0f), a}, {GetExpressionConstant(0.0f), one, b}};
			MultiplyTextureMatrix(ts, matrix);
		} else if (Is(token, "scale")) {
			int a, b;
			parsePair(a, b);
			const int zero = GetExpressionConstant(0.0f);
			int matrix[2][3] = {{a, zero, zero}, {zero, b, zero}};
			MultiplyTextureMatrix(ts, matrix);
		} else if (Is(token, "centerScale")) {
			int a, b;
			parsePair(a, b);
			const int zero = GetExpressionConstant(0.0f);
			const int half = GetExpressionConstant(0.5f);
			// The offset 0.5 - 0.5 * a keeps the centre in place: with a = 2 it is -0.5, and 0.5
			// maps to 2 * 0.5 - 0.5 = 0.5.
			int matrix[2][3] = {{a, zero, EmitOp(half, EmitOp(half, a, OP_TYPE_MULTIPLY), OP_TYPE_SUBTRACT)},
				{zero, b, EmitOp(half, EmitOp(half, b, OP_TYPE_MULTIPLY), OP_TYPE_SUBTRACT)}};
			MultiplyTextureMatrix(ts, matrix);
		} else if (Is(token, "shear")) {
			int a, b;
			parsePair(a, b);
			const int minusHalf = GetExpressionConstant(-0.5f);
			// The offset -0.5 * a cancels the shear on the centre line: at t = 0.5 the shift a *
			// 0.5 - 0.5 * a is 0.
			int matrix[2][3] = {{one, a, EmitOp(minusHalf, a, OP_TYPE_MULTIPLY)},
				{b, one, EmitOp(minusHalf, b, OP_TYPE_MULTIPLY)}};
			MultiplyTextureMatrix(ts, matrix);
		} else if (Is(token, "rotate")) {
			// Through the tables, so the angle counts in full turns.
			const int a = ParseExpression(src);
			const axDecl *sinTable = declManager->FindType(DECL_TABLE, "sinTable", false);
			if (!sinTable) {
				axLib::common->Warning("no sinTable for rotate defined");
				SetDefaulted();
				abandon();
				return;
			}
			// EmitOp takes the table's declaration number as its first argument here, not a
			// register. Both lookups use the same angle register, so the angle is computed once.
			const int s = EmitOp(sinTable->Index(), a, OP_TYPE_TABLE);
			const axDecl *cosTable = declManager->FindType(DECL_TABLE, "cosTable", false);
			if (!cosTable) {
				axLib::common->Warning("no cosTable for rotate defined");
				SetDefaulted();
				abandon();
				return;
			}
			const int c = EmitOp(cosTable->Index(), a, OP_TYPE_TABLE);
			const int zero = GetExpressionConstant(0.0f);
			const int half = GetExpressionConstant(0.5f);
			const int minusHalf = GetExpressionConstant(-0.5f);
			// About the texture's centre (0.5, 0.5).
			const int offsetS = EmitOp(EmitOp(EmitOp(minusHalf, c, OP_TYPE_MULTIPLY),
				EmitOp(half, s, OP_TYPE_MULTIPLY), OP_TYPE_ADD), half, OP_TYPE_ADD);
			const int offsetT = EmitOp(EmitOp(EmitOp(minusHalf, s, OP_TYPE_MULTIPLY),
				EmitOp(minusHalf, c, OP_TYPE_MULTIPLY), OP_TYPE_ADD), half, OP_TYPE_ADD);
			// There is no negate op, so -s is written as 0 - s. For a quarter turn, with s = 1 and
			// c = 0, the offsets are 1 and 0, and the centre maps to (-0.5 + 1, 0.5 + 0) = (0.5,
			// 0.5).
			int matrix[2][3] = {{c, EmitOp(zero, s, OP_TYPE_SUBTRACT), offsetS}, {s, c, offsetT}};
			MultiplyTextureMatrix(ts, matrix);
		} else if (Is(token, "maskRed")) {
			ss->drawStateBits |= GLS_REDMASK;
		} else if (Is(token, "maskGreen")) {
			ss->drawStateBits |= GLS_GREENMASK;
		} else if (Is(token, "maskBlue")) {
			ss->drawStateBits |= GLS_BLUEMASK;
		} else if (Is(token, "maskAlpha")) {
			ss->drawStateBits |= GLS_ALPHAMASK;
		} else if (Is(token, "maskColor")) {
			ss->drawStateBits |= GLS_COLORMASK;
		} else if (Is(token, "maskDepth")) {
			ss->drawStateBits |= GLS_DEPTHMASK;
		} else if (Is(token, "alphaTest")) {
			ss->hasAlphaTest = true;
			ss->alphaTestRegister = ParseExpression(src);
			// This sets the coverage of the whole material, and DeriveValues then leaves it alone
			// because it is no longer MC_BAD.
			coverage = MC_PERFORATED;
		} else if (Is(token, "colored")) {
			for (int i = 0; i < 4; i++) {
				ss->color[i] = EXP_REG_PARM0 + i;
			}
			// The parameter registers are used directly, without going through ParseTerm, so the
			// flag has to be cleared here. Otherwise FinishParse could store the colours once and
			// for all, computed from zero parameters.
			parsingData->compiler.registersAreConstant = false;
		} else if (Is(token, "color")) {
			for (int i = 0; i < 4; i++) {
				if (i > 0 && !src.ExpectTokenString(",")) {
					// A missing comma defaults the material, but the remaining channels are still
					// read to keep the lexer in step.
					SetDefaulted();
				}
				ss->color[i] = ParseExpression(src);
			}
		} else if (Is(token, "red") || Is(token, "green") || Is(token, "blue") || Is(token, "alpha")) {
			const int channel = Is(token, "red") ? 0 : Is(token, "green") ? 1 : Is(token, "blue") ? 2 : 3;
			ss->color[channel] = ParseExpression(src);
		} else if (Is(token, "rgb")) {
			ss->color[0] = ss->color[1] = ss->color[2] = ParseExpression(src);
		} else if (Is(token, "rgba")) {
			ss->color[0] = ss->color[1] = ss->color[2] = ss->color[3] = ParseExpression(src);
		} else if (Is(token, "if")) {
			ss->conditionRegister = ParseExpression(src);
		} else if (Is(token, "program") || Is(token, "vertexProgram") || Is(token, "fragmentProgram")) {
			// "program" sets both kinds from one name, and the other two keywords set one each.
			// With no name on the line nothing changes.
			const bool vertex = !Is(token, "fragmentProgram");
			const bool fragment = !Is(token, "vertexProgram");
			if (src.ReadTokenOnLine(&token)) {
				if (vertex) {
					newStage.vertexProgram = R_FindARBProgram(PT_VERTEX, token.Text());
				}
				if (fragment) {
					newStage.fragmentProgram = R_FindARBProgram(PT_FRAGMENT, token.Text());
				}
			}
		} else if (Is(token, "megaTexture") && src.ReadTokenOnLine(&name)) {
			axMegaTexture *megaTexture = new axMegaTexture();
			if (!megaTexture->InitFromMegaFile(name.Text())) {
				// A failed load leaves an earlier megatexture of this stage in place, and the loop
				// goes on with the next keyword.
				delete megaTexture;
				SetDefaulted();
				continue;
			}
			delete newStage.megaTexture;
			newStage.megaTexture = megaTexture;
			// A megatexture brings its own pair of programs, which also makes sure that newStage
			// is kept after the loop.
			newStage.vertexProgram = R_FindARBProgram(PT_VERTEX, "megaTexture.vfp");
			newStage.fragmentProgram = R_FindARBProgram(PT_FRAGMENT, "megaTexture.vfp");
		} else if (Is(token, "vertexParm")) {
			ParseVertexParm(src, &newStage);
		} else if (Is(token, "fragmentMap")) {
			ParseFragmentMap(src, &newStage);
		} else {
			axLib::common->Warning("unknown token '%s' in material '%s'", token.Text(), GetName());
			SetDefaulted();
			abandon();
			return;
		}
	}

	if (newStage.vertexProgram || newStage.fragmentProgram) {
		// Ownership of the megatexture passes to the material with this copy. Without a program
		// the whole of newStage is dropped, including any vertexParm and fragmentMap settings.
		ss->newStage = static_cast<newShaderStage_t *>(R_StaticAlloc(sizeof(newShaderStage_t)));
		*ss->newStage = newStage;
	} else {
		delete newStage.megaTexture;
	}
	numStages++;

	// Done after the loop because "diffusemap" may follow "map" in the text. A depth chosen by a
	// quality keyword is kept.
	if (parms.depth == TD_DEFAULT) {
		switch (ss->lighting) {
		case SL_BUMP: parms.depth = TD_BUMP; break;
		case SL_DIFFUSE: parms.depth = TD_DIFFUSE; break;
		case SL_SPECULAR: parms.depth = TD_SPECULAR; break;
		default: break;
		}
	}
	if (parms.imageName[0]) {
		// A video stage has usually no name here, so it skips this and keeps what videomap set up.
		ts->image = imageManager->ImageFromFile(parms.imageName, parms.filter, parms.allowDownSize, parms.repeat,
			parms.depth, parms.cubeMap);
		if (!ts->image) {
			ts->image = imageManager->defaultImage;
		}
	} else if (!ts->cinematic && !ts->dynamic && !ss->newStage) {
		// Reached when the stage has no image name, video, render map or program. It draws the
		// default image, and the material itself is not defaulted.
		axLib::common->Warning("material '%s' had stage with no image", GetName());
		ts->image = imageManager->defaultImage;
	}
}
