#include "renderer/Material.h"

#include "lib/text/Lexer.h"
#include "renderer/RenderMemory.h"

axMaterial::axMaterial() {
	// The editor image name is set here only: it survives re-parses until
	// the keyword is read again.
	CommonInit();
}

axMaterial::~axMaterial() {
	FreeData();
}

void axMaterial::CommonInit() {
	ops = nullptr;
	expressionRegisters = nullptr;
	constantRegisters = nullptr;
	stages = nullptr;
	parsingData = nullptr;
	ResetToDefaults();
}

void axMaterial::ResetToDefaults() {
	desc = "<none>";
	renderBump.Empty();
	lightFalloffImage = nullptr;
	entityGui = 0;
	gui = nullptr;
	noFog = false;
	spectrum = 0;
	polygonOffset = 0.0f;
	contentFlags = CONTENTS_SOLID;
	surfaceFlags = SURFTYPE_NONE;
	materialFlags = 0;
	decalInfo.stayTime = 10000;
	decalInfo.fadeTime = 4000;
	for (int i = 0; i < 4; i++) {
		decalInfo.start[i] = 1.0f;
		decalInfo.end[i] = 0.0f;
	}
	sort = SS_BAD;
	deform = DFRM_NONE;
	for (int &r : deformRegisters) {
		r = 0;
	}
	deformDecl = nullptr;
	for (int &r : texGenRegisters) {
		r = 0;
	}
	coverage = MC_BAD;
	cullType = CT_FRONT_SIDED;
	shouldCreateBackSides = false;
	fogLight = false;
	blendLight = false;
	ambientLight = false;
	unsmoothedTangents = false;
	hasSubview = false;
	allowOverlays = true;
	numOps = 0;
	numRegisters = 0;
	numStages = 0;
	numAmbientStages = 0;
	editorImage = nullptr;
	editorAlpha = 1.0f;
	suppressInSubview = false;
	portalSky = false;
	refCount = 0;
}

bool axMaterial::SetDefaultText() {
	// A material nobody wrote, named like an image, draws that image.
	axStr text;
	axStr::Format(text,
		"material %s // IMPLICITLY GENERATED\n{\n{\nblend blend\ncolored\nmap \"%s\"\nclamp\n}\n}\n", GetName(),
		GetName());
	SetText(text.Text());
	return true;
}

const char *axMaterial::DefaultDefinition() const {
	return "{\n\t{\n\t\tblend\tblend\n\t\tmap\t\t_default\n\t}\n}";
}

size_t axMaterial::Size() const {
	return sizeof(axMaterial);
}

void axMaterial::FreeData() {
	if (stages) {
		for (int i = 0; i < numStages; i++) {
			if (stages[i].newStage) {
				R_StaticFree(stages[i].newStage);
				stages[i].newStage = nullptr;
			}
		}
		R_StaticFree(stages);
		stages = nullptr;
	}
	if (expressionRegisters) {
		R_StaticFree(expressionRegisters);
		expressionRegisters = nullptr;
	}
	if (constantRegisters) {
		R_StaticFree(constantRegisters);
		constantRegisters = nullptr;
	}
	if (ops) {
		R_StaticFree(ops);
		ops = nullptr;
	}
}

bool axMaterial::Parse(const char *text, int textLength) {
	axLexer src;
	OpenBody(src, text, textLength);
	ResetToDefaults();
	src.SkipBracedSection(false);
	return true;
}

void axMaterial::Print() const {
}

const char *axMaterial::ImageName() const {
	return "_scratch";
}
