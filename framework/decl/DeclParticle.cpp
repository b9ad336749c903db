// Particle declarations: stages parsed with their defaults and custom
// paths, their bounds, and the text written back.
#include "framework/decl/DeclParticle.h"

#include <cstdlib>

#include "framework/Common.h"
#include "framework/decl/DeclTable.h"
#include "framework/decl/DeclTextFile.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Turns particle text into stages, works out their bounds, and writes stages back as text that the
// same reader accepts. Parse hands each braced block to ReadStage, which starts from ApplyDefaults
// and overrides what the text names, and then samples bounds for each stage and merges them.
// RegenerateText goes the other way through EmitStage, leaving out several values that equal their
// defaults, so defaults, reader and writer have to change together. The name tables are indexed by
// the stage's type fields and must keep the order of the enums in the header. A declaration owns
// its stages and deletes them in FreeData.
struct axParticleTypeName {
	const char *name;
	int parms;
	const char *description;
};

// Names and the number of values the writer writes. The sphere's fourth
// value, its hollow radius, is written too, since the reader reads it.
const axParticleTypeName distributionNames[] = {{"rect", 3, ""}, {"cylinder", 4, ""}, {"sphere", 4, ""}};
// The rows follow prtDirection_t; the number is how many values EmitStage writes, while the reader
// accepts up to four for either type.
const axParticleTypeName directionNames[] = {{"cone", 1, ""}, {"outward", 1, ""}};
const axParticleTypeName orientationNames[] = {{"view", 0, ""}, {"aimed", 2, ""}, {"x", 0, ""}, {"y", 0, ""},
	{"z", 0, ""}};
// These names serve CustomPathName and SetCustomPathByName, and the counts also serve the writer.
// Row 3 is "orbit" here but "spherical" in the text, so the two tables must not be swapped.
const axParticleTypeName customPathNames[] = {{"standard", 0, "Standard"},
	{"helix", 5, "sizeX Y Z radialSpeed axialSpeed"}, {"flies", 3, "radialSpeed axialSpeed size"},
	{"orbit", 2, "radius speed"}, {"drip", 2, "something something"}};
constexpr int NUM_CUSTOM_PATHS = sizeof(customPathNames) / sizeof(customPathNames[0]);

// The reader's names of the custom paths: path 3 reads as "spherical".
const char *const customPathKeywords[] = {"standard", "helix", "flies", "spherical", "drip"};

// The index of the first name equal to the token, or -1.
template <int N> int FindTypeName(const char *const (&names)[N], const char *token) {
	for (int i = 0; i < N; i++) {
		if (!axStr::CompareNoCase(token, names[i])) {
			return i;
		}
	}
	return -1;
}

} // namespace

// Gives the plain fields empty values; the axParticleParm members start from their own
// initializers. ApplyDefaults sets the usable starting values afterwards, but does not touch
// hidden or bounds, which are set here.
axParticleStage::axParticleStage() {
	material = nullptr;
	count = 0;
	cycles = 0.0f;
	cycleMs = 0;
	bunching = 0.0f;
	time = 0.0f;
	timeOffset = 0.0f;
	deadTime = 0.0f;
	distributionType = PDIST_RECT;
	directionType = PDIR_CONE;
	gravity = 0.0f;
	worldGravity = false;
	randomDistribution = true;
	entityColor = false;
	customPathType = PPATH_STANDARD;
	offset.Zero();
	animationFrames = 0;
	animationRate = 0.0f;
	angle = 0.0f;
	orientation = POR_VIEW;
	color.Zero();
	fadeColor.Zero();
	fadeIn = 0.0f;
	fadeOut = 0.0f;
	fadeIndex = 0.0f;
	hidden = false;
	boundsExpansion = 0.0f;
	for (int i = 0; i < 4; i++) {
		distributionParms[i] = 0.0f;
		directionParms[i] = 0.0f;
		orientationParms[i] = 0.0f;
	}
	for (float &parm : customPathParms) {
		parm = 0.0f;
	}
	bounds.Clear();
}

// Sets the values a stage has when its text leaves a key out, so a change here alters such
// declarations. EmitStage omits timeOffset, deadTime, animationFrames, animationRate, angle,
// rotation, entityColor and the custom path when they are zero, false or standard; those defaults
// must stay so, or the written text would read back differently.
void axParticleStage::ApplyDefaults() {
	material = declManager->FindMaterial("_default");
	count = 100;
	cycles = 0.0f;
	// Matches time plus deadTime in milliseconds, (1.5 + 0) * 1000; ReadStage computes it again
	// once the text is read.
	cycleMs = 1500;
	bunching = 1.0f;
	time = 1.5f;
	timeOffset = 0.0f;
	deadTime = 0.0f;
	distributionType = PDIST_RECT;
	distributionParms[0] = 8.0f;
	distributionParms[1] = 8.0f;
	distributionParms[2] = 8.0f;
	distributionParms[3] = 0.0f;
	directionType = PDIR_CONE;
	directionParms[0] = 90.0f;
	directionParms[1] = 0.0f;
	directionParms[2] = 0.0f;
	directionParms[3] = 0.0f;
	speed = axParticleParm{nullptr, 150.0f, 150.0f};
	gravity = 1.0f;
	worldGravity = false;
	randomDistribution = true;
	entityColor = false;
	customPathType = PPATH_STANDARD;
	for (float &parm : customPathParms) {
		parm = 0.0f;
	}
	offset.Zero();
	animationFrames = 0;
	animationRate = 0.0f;
	angle = 0.0f;
	rotation = axParticleParm{nullptr, 0.0f, 0.0f};
	orientation = POR_VIEW;
	for (float &parm : orientationParms) {
		parm = 0.0f;
	}
	size = axParticleParm{nullptr, 4.0f, 4.0f};
	aspect = axParticleParm{nullptr, 1.0f, 1.0f};
	color.Set(1.0f, 1.0f, 1.0f, 1.0f);
	fadeColor.Zero();
	fadeIn = 0.1f;
	fadeOut = 0.25f;
	fadeIndex = 0.0f;
	boundsExpansion = 0.0f;
}

const char *axParticleStage::CustomPathName() const {
	return customPathType >= 0 && customPathType < NUM_CUSTOM_PATHS ? customPathNames[customPathType].name
																	: customPathNames[0].name;
}

const char *axParticleStage::CustomPathDescription() const {
	return customPathType >= 0 && customPathType < NUM_CUSTOM_PATHS ? customPathNames[customPathType].description
																	: customPathNames[0].description;
}

// A type outside the table counts as having no values, in line with the name and description,
// which fall back to "standard".
int axParticleStage::CustomPathParmCount() const {
	return customPathType >= 0 && customPathType < NUM_CUSTOM_PATHS ? customPathNames[customPathType].parms : 0;
}

// An unknown name selects the standard path. Path 3 is found here as "orbit", not by the reader's
// keyword "spherical".
void axParticleStage::SetCustomPathByName(const char *name) {
	customPathType = PPATH_STANDARD;
	for (int i = 0; i < NUM_CUSTOM_PATHS; i++) {
		if (!axStr::CompareNoCase(name, customPathNames[i].name)) {
			customPathType = i;
			break;
		}
	}
}

axDeclParticle::~axDeclParticle() {
	FreeData();
}

const char *axDeclParticle::DefaultDefinition() const {
	return "{\n\t{\n\t\tmaterial\t_default\n\t\tcount\t20\n\t\ttime\t\t1.0\n\t}\n}";
}

// The list holds raw pointers that this declaration owns, so the stages are deleted before the
// list is cleared. Clearing also makes a repeated call harmless, as when the destructor calls it
// again.
void axDeclParticle::FreeData() {
	for (int i = 0; i < stages.Num(); i++) {
		delete stages[i];
	}
	stages.Clear();
}

void axDeclParticle::ReadParmLineN(axLexer &src, float *parms, int maxParms) {
	// Values missing from the line become 0 and do not keep their defaults: "distribution rect 16
	// 16" gives 16, 16, 0, 0, although the default third value is 8.
	for (int i = 0; i < maxParms; i++) {
		parms[i] = 0.0f;
	}
	axToken token;
	int count = 0;
	// Reading stops at the end of the line, so the values must stand on the same line as the type
	// name.
	while (src.ReadTokenOnLine(&token)) {
		if (count == maxParms) {
			src.Error("too many parms on line");
			break;
		}
		// EmitStage writes the direction values in quotes, so atof must not see them.
		token.StripQuotes();
		parms[count++] = static_cast<float>(std::atof(token.Text()));
	}
}

void axDeclParticle::ReadParmLine(axLexer &src, float parms[4]) {
	ReadParmLineN(src, parms, 4);
}

// Accepts a table name, one number, or two numbers joined by "to". "150" sets both ends to 150,
// and "150 to 300" sets from 150 and to 300. The old value is cleared first, so a default does not
// linger beside a table.
void axDeclParticle::ReadParticleParm(axLexer &src, axParticleParm &parm) {
	parm.table = nullptr;
	parm.from = 0.0f;
	parm.to = 0.0f;
	axToken token;
	if (!src.ReadToken(&token)) {
		src.Error("not enough parameters");
		return;
	}
	if (!axStr::IsNumeric(token.Text())) {
		// The false argument asks for no defaulted table, so an unknown name leaves table null and
		// both ends at 0.
		parm.table = static_cast<const axDeclTable *>(declManager->FindType(DECL_TABLE, token.Text(), false));
		return;
	}
	parm.from = parm.to = static_cast<float>(std::atof(token.Text()));
	if (src.ReadToken(&token)) {
		if (!token.CompareNoCase("to")) {
			if (!src.ReadToken(&token)) {
				src.Error("missing second parameter");
				return;
			}
			parm.to = static_cast<float>(std::atof(token.Text()));
		} else {
			// The token belongs to whatever follows, such as the next keyword or the closing
			// brace, and is put back for ReadStage.
			src.unreadToken(&token);
		}
	}
}

// Expects the opening brace to be consumed already and reads through the matching closing one. The
// stage is allocated here and passes to the caller, which puts it in stages. An unknown type name
// or key is reported as a lexer error, and the loop tests HadError before each further token.
axParticleStage *axDeclParticle::ReadStage(axLexer &src) {
	axParticleStage *stage = new axParticleStage;
	stage->ApplyDefaults();

	axToken token;
	while (!src.HadError() && src.ReadToken(&token) && token.CompareNoCase("}")) {
		if (!token.CompareNoCase("material")) {
			src.ReadToken(&token);
			stage->material = declManager->FindMaterial(token.Text());
		} else if (!token.CompareNoCase("count")) {
			stage->count = src.ParseInt();
		} else if (!token.CompareNoCase("time")) {
			stage->time = src.ParseFloat();
		} else if (!token.CompareNoCase("cycles")) {
			stage->cycles = src.ParseFloat();
		} else if (!token.CompareNoCase("timeOffset")) {
			stage->timeOffset = src.ParseFloat();
		} else if (!token.CompareNoCase("deadTime")) {
			stage->deadTime = src.ParseFloat();
		} else if (!token.CompareNoCase("randomDistribution")) {
			stage->randomDistribution = src.ParseBool();
		} else if (!token.CompareNoCase("bunching")) {
			stage->bunching = src.ParseFloat();
		} else if (!token.CompareNoCase("distribution")) {
			src.ReadToken(&token);
			const char *const names[] = {"rect", "cylinder", "sphere"};
			const int type = FindTypeName(names, token.Text());
			if (type < 0) {
				src.Error("bad distribution type: %s\n", token.Text());
			} else {
				stage->distributionType = type;
			}
			// The values are read even after a bad type name, and up to four are taken whatever
			// the type needs.
			ReadParmLine(src, stage->distributionParms);
		} else if (!token.CompareNoCase("direction")) {
			src.ReadToken(&token);
			const char *const names[] = {"cone", "outward"};
			const int type = FindTypeName(names, token.Text());
			if (type < 0) {
				src.Error("bad direction type: %s\n", token.Text());
			} else {
				stage->directionType = type;
			}
			ReadParmLine(src, stage->directionParms);
		} else if (!token.CompareNoCase("orientation")) {
			src.ReadToken(&token);
			const char *const names[] = {"view", "aimed", "x", "y", "z"};
			const int type = FindTypeName(names, token.Text());
			if (type < 0) {
				src.Error("bad orientation type: %s\n", token.Text());
			} else {
				stage->orientation = type;
			}
			ReadParmLine(src, stage->orientationParms);
		} else if (!token.CompareNoCase("customPath")) {
			src.ReadToken(&token);
			// The reader's keywords are used here: "spherical" gives 3, which is PPATH_ORBIT,
			// while "orbit" is not found and is reported as bad.
			const int type = FindTypeName(customPathKeywords, token.Text());
			if (type < 0) {
				src.Error("bad path type: %s\n", token.Text());
			} else {
				stage->customPathType = type;
			}
			ReadParmLineN(src, stage->customPathParms, 8);
		} else if (!token.CompareNoCase("speed")) {
			ReadParticleParm(src, stage->speed);
		} else if (!token.CompareNoCase("rotation")) {
			ReadParticleParm(src, stage->rotation);
		} else if (!token.CompareNoCase("angle")) {
			stage->angle = src.ParseFloat();
		} else if (!token.CompareNoCase("entityColor")) {
			stage->entityColor = src.ParseBool();
		} else if (!token.CompareNoCase("size")) {
			ReadParticleParm(src, stage->size);
		} else if (!token.CompareNoCase("aspect")) {
			ReadParticleParm(src, stage->aspect);
		} else if (!token.CompareNoCase("fadeIn")) {
			stage->fadeIn = src.ParseFloat();
		} else if (!token.CompareNoCase("fadeOut")) {
			stage->fadeOut = src.ParseFloat();
		} else if (!token.CompareNoCase("fadeIndex")) {
			stage->fadeIndex = src.ParseFloat();
		} else if (!token.CompareNoCase("color")) {
			for (int i = 0; i < 4; i++) {
				stage->color[i] = src.ParseFloat();
			}
		} else if (!token.CompareNoCase("fadeColor")) {
			for (int i = 0; i < 4; i++) {
				stage->fadeColor[i] = src.ParseFloat();
			}
		} else if (!token.CompareNoCase("offset")) {
			for (int i = 0; i < 3; i++) {
				stage->offset[i] = src.ParseFloat();
			}
		} else if (!token.CompareNoCase("animationFrames")) {
			stage->animationFrames = src.ParseInt();
		} else if (!token.CompareNoCase("animationRate")) {
			stage->animationRate = src.ParseFloat();
		} else if (!token.CompareNoCase("boundsExpansion")) {
			stage->boundsExpansion = src.ParseFloat();
		} else if (!token.CompareNoCase("gravity")) {
			src.ReadToken(&token);
			if (!token.CompareNoCase("world")) {
				stage->worldGravity = true;
			} else {
				// Without "world" the token is already the number, so it goes back for ParseFloat.
				// "gravity world 1" sets the flag and then reads 1.
				src.unreadToken(&token);
			}
			stage->gravity = src.ParseFloat();
		} else {
			src.Error("unknown token %s\n", token.Text());
		}
	}
	// Computed after the loop because time and deadTime may come in either order. A time of 1.0
	// with a deadTime of 0.5 gives 1500.
	stage->cycleMs = axMath::TruncateToInt((stage->time + stage->deadTime) * 1000.0f);
	return stage;
}

// Collects the origins of simulated particles over the stage's time, then widens the box by the
// largest particle size, since an origin is only a point. The stage's other fields must be final
// before this runs.
void axDeclParticle::ComputeStageBounds(axParticleStage *stage) const {
	stage->bounds.Clear();

	// Sampled in the entity's own space, seen along the axes.
	renderEntity_t entity{};
	entity.origin.Zero();
	entity.axis = axMat3::identity;
	renderView_t view{};
	view.viewOrigin.Zero();
	view.viewAxis = axMat3::identity;
	particleEval_t g;
	g.entity = &entity;
	g.view = &view;
	g.origin.Zero();
	g.axis = axMat3::identity;

	float sampledTime = stage->time;
	// A time of 90 seconds is sampled over the first 60, giving a life of 60000; stage->time
	// itself keeps its value.
	if (sampledTime > MAX_BOUNDS_SECONDS) {
		axLib::common->Printf("particle %s: a stage's time of %g seconds is sampled for its bounds over the first %d\n",
			GetName(), stage->time, MAX_BOUNDS_SECONDS);
		sampledTime = MAX_BOUNDS_SECONDS;
	}
	const int life = axMath::TruncateToInt(sampledTime * 1000.0f);
	// A life of 0 or less skips the sampling, which also keeps a zero time out of the division for
	// frac.
	for (uint32_t seed = 0; seed < 1000 && life > 0; seed++) {
		g.random = seed;
		g.seed = seed;
		for (int msec = 0; msec < life; msec += 16) {
			// The very last tic may reach an extreme edge.
			if (msec + 15 >= life) {
				// With a life of 1500, msec 1488 becomes 1499, and the next step of 16 ends the
				// loop.
				msec = life - 1;
			}
			g.age = static_cast<float>(msec) * 0.001f;
			// Divides by the full time, not the sampled one, so a capped stage is evaluated at its
			// true fractions: 30 seconds into a time of 90 is a third.
			g.frac = g.age / stage->time;
			axVec3 origin;
			stage->ParticleOrigin(&g, origin);
			stage->bounds.AddPoint(origin);
		}
	}

	// Finds the largest size at 65 evenly spaced fractions, both ends included. Only an aspect
	// above 1 enlarges it: size 4 with aspect 2 counts as 8, with aspect 0.5 still as 4.
	float maxSize = 0.0f;
	for (int i = 0; i <= 64; i++) {
		const float f = static_cast<float>(i) / 64.0f;
		float s = stage->size.ValueAt(f);
		const float a = stage->aspect.ValueAt(f);
		if (a > 1.0f) {
			s *= a;
		}
		if (s > maxSize) {
			maxSize = s;
		}
	}
	// The default size of 4 and aspect of 1 without extra expansion give 12 units on each side.
	const float expand = maxSize + 8.0f + stage->boundsExpansion;
	for (int i = 0; i < 3; i++) {
		stage->bounds[0][i] -= expand;
		stage->bounds[1][i] += expand;
	}
}

// Stages are appended to whatever the list holds, so FreeData has to empty it before a text is
// parsed anew.
bool axDeclParticle::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	// The text may leave depthHack out, and a value from an earlier parse must not survive.
	depthHack = 0.0f;

	axToken token;
	while (src.ReadToken(&token) && token.CompareNoCase("}")) {
		// ReadStage consumes the stage's closing brace, so the one that ends this loop is the
		// declaration's own.
		if (token == "{") {
			stages.Append(ReadStage(src));
		} else if (!token.CompareNoCase("depthHack")) {
			depthHack = src.ParseFloat();
		} else {
			src.Warning("bad token %s", token.Text());
			MakeDefault();
			return false;
		}
	}

	bounds.Clear();
	for (int i = 0; i < stages.Num(); i++) {
		ComputeStageBounds(stages[i]);
		bounds.AddBounds(stages[i]->bounds);
	}
	// Bounds with next to no volume are replaced by a cube of 16 units a side around the origin.
	if (bounds.GetVolume() <= 0.1f) {
		bounds[0].Set(-8.0f, -8.0f, -8.0f);
		bounds[1].Set(8.0f, 8.0f, 8.0f);
	}
	return true;
}

// Writes the forms ReadParticleParm reads: a table's name, one number, or two joined by "to".
// Numbers keep three decimals, so 0.12345 is written as 0.123.
void axDeclParticle::EmitParticleParm(axFile *f, const axParticleParm &parm, const char *name) const {
	f->WriteFloatString("\t\t%s\t\t\t\t ", name);
	if (parm.table) {
		f->WriteFloatString("%s\n", parm.table->GetName());
	} else {
		f->WriteFloatString("\"%.3f\" ", parm.from);
		// One number is enough when both ends are equal, since the reader copies it to both.
		if (parm.from == parm.to) {
			f->WriteFloatString("\n");
		} else {
			f->WriteFloatString(" to \"%.3f\"\n", parm.to);
		}
	}
}

// Writes one stage as a block for ReadStage. The distribution, direction, orientation and custom
// path types index the name tables without a range check, so they must hold values of their enums.
void axDeclParticle::EmitStage(axFile *f, const axParticleStage *stage) const {
	f->WriteFloatString("\t{\n");
	f->WriteFloatString("\t\tcount\t\t\t\t%i\n", stage->count);
	// A stage without a material is written with the name that ApplyDefaults looks up.
	f->WriteFloatString("\t\tmaterial\t\t\t%s\n", stage->material ? stage->material->GetName() : "_default");
	if (stage->animationFrames) {
		f->WriteFloatString("\t\tanimationFrames \t%i\n", stage->animationFrames);
	}
	if (stage->animationRate) {
		f->WriteFloatString("\t\tanimationRate \t\t%.3f\n", stage->animationRate);
	}
	f->WriteFloatString("\t\ttime\t\t\t\t%.3f\n", stage->time);
	f->WriteFloatString("\t\tcycles\t\t\t\t%.3f\n", stage->cycles);
	if (stage->timeOffset) {
		f->WriteFloatString("\t\ttimeOffset\t\t\t%.3f\n", stage->timeOffset);
	}
	if (stage->deadTime) {
		f->WriteFloatString("\t\tdeadTime\t\t\t%.3f\n", stage->deadTime);
	}
	f->WriteFloatString("\t\tbunching\t\t\t%.3f\n", stage->bunching);

	const axParticleTypeName &distribution = distributionNames[stage->distributionType];
	f->WriteFloatString("\t\tdistribution\t\t%s ", distribution.name);
	// Only the values the type uses are written; the reader fills the rest with 0, so a rect comes
	// back with a fourth value of 0.
	for (int i = 0; i < distribution.parms; i++) {
		f->WriteFloatString("%.3f ", stage->distributionParms[i]);
	}
	f->WriteFloatString("\n");
	const axParticleTypeName &direction = directionNames[stage->directionType];
	f->WriteFloatString("\t\tdirection\t\t\t%s ", direction.name);
	for (int i = 0; i < direction.parms; i++) {
		f->WriteFloatString("\"%.3f\" ", stage->directionParms[i]);
	}
	f->WriteFloatString("\n");
	const axParticleTypeName &orientation = orientationNames[stage->orientation];
	f->WriteFloatString("\t\torientation\t\t\t%s ", orientation.name);
	for (int i = 0; i < orientation.parms; i++) {
		f->WriteFloatString("%.3f ", stage->orientationParms[i]);
	}
	f->WriteFloatString("\n");
	if (stage->customPathType != PPATH_STANDARD) {
		// Path 3 must be written as "spherical", because the reader does not accept the "orbit"
		// that CustomPathName returns.
		f->WriteFloatString("\t\tcustomPath %s ", customPathKeywords[stage->customPathType]);
		for (int i = 0; i < stage->CustomPathParmCount(); i++) {
			f->WriteFloatString("%.3f ", stage->customPathParms[i]);
		}
		f->WriteFloatString("\n");
	}
	if (stage->entityColor) {
		f->WriteFloatString("\t\tentityColor\t\t\t1\n");
	}

	EmitParticleParm(f, stage->speed, "speed");
	EmitParticleParm(f, stage->size, "size");
	EmitParticleParm(f, stage->aspect, "aspect");
	// Any rotation but the default one, a rotation from 0 included.
	if (stage->rotation.table || stage->rotation.from || stage->rotation.to) {
		EmitParticleParm(f, stage->rotation, "rotation");
	}
	if (stage->angle) {
		f->WriteFloatString("\t\tangle\t\t\t\t%.3f\n", stage->angle);
	}
	// Written even when false, since the default is true and a missing key would turn it on.
	f->WriteFloatString("\t\trandomDistribution\t\t\t\t%i\n", static_cast<int>(stage->randomDistribution));
	f->WriteFloatString("\t\tboundsExpansion\t\t\t\t%.3f\n", stage->boundsExpansion);
	f->WriteFloatString("\t\tfadeIn\t\t\t\t%.3f\n", stage->fadeIn);
	f->WriteFloatString("\t\tfadeOut\t\t\t\t%.3f\n", stage->fadeOut);
	f->WriteFloatString("\t\tfadeIndex\t\t\t\t%.3f\n", stage->fadeIndex);
	f->WriteFloatString("\t\tcolor \t\t\t\t%.3f %.3f %.3f %.3f\n", stage->color.x, stage->color.y, stage->color.z,
		stage->color.w);
	f->WriteFloatString("\t\tfadeColor \t\t\t%.3f %.3f %.3f %.3f\n", stage->fadeColor.x, stage->fadeColor.y,
		stage->fadeColor.z, stage->fadeColor.w);
	f->WriteFloatString("\t\toffset \t\t\t\t%.3f %.3f %.3f\n", stage->offset.x, stage->offset.y, stage->offset.z);
	f->WriteFloatString("\t\tgravity \t\t\t");
	// The word must come before the number, as ReadStage looks for it first.
	if (stage->worldGravity) {
		f->WriteFloatString("world ");
	}
	f->WriteFloatString("%.3f\n", stage->gravity);
	f->WriteFloatString("\t}\n");
}

// Builds the whole text in memory and then replaces the declaration's text with it. The stages are
// only read, so their current values, edited ones included, are what gets written.
bool axDeclParticle::RegenerateText() {
	axDeclTextFile f;
	f.WriteFloatString("\n\n/*\n\tGenerated by the Particle Editor.\n\tTo use the particle editor, launch the game and "
					   "type 'editParticles' on the console.\n*/\n");
	f.WriteFloatString("particle %s {\n", GetName());
	// A depthHack of 0 is left out because Parse resets it to 0.
	if (depthHack) {
		f.WriteFloatString("\tdepthHack\t%f\n", depthHack);
	}
	for (int i = 0; i < stages.Num(); i++) {
		EmitStage(&f, stages[i]);
	}
	f.WriteFloatString("}");
	SetText(f.GetText());
	return true;
}

bool axDeclParticle::StoreToFile(const char *fileName) {
	// The text has to be rebuilt before it is written to the file, or changes made to the stages
	// would not be in it.
	RegenerateText();
	if (fileName) {
		declManager->CreateNewDecl(DECL_PARTICLE, GetName(), fileName);
	}
	return ReplaceSourceFileText();
}
