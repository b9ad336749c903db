// MaterialTest: materials parsed from one file the test writes, the managers started over it.
#ifndef VORN3_TESTS_RENDERER_MATERIAL_MATERIALTEST_H
#define VORN3_TESTS_RENDERER_MATERIAL_MATERIALTEST_H

#include <string>
#include <vector>

#include "renderer/material/Material.h"
#include "tests/framework/decl/DeclTest.h"

// Materials parsed from one file the test writes, with the declaration
// manager and the image manager started over it and the material and image
// settings registered as at start-up.
class MaterialTest : public axDeclTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// Adds "name body" to the material file; Start reads it.
	void Define(const char *name, const char *body);
	// Adds a table to the table file.
	void DefineTable(const char *name, const char *body);
	void Start();
	// The material as a surface asks for it.
	const axMaterial *Material(const char *name);
	// Defines the material alone, starts and returns it.
	const axMaterial *Only(const char *body);

	// The registers of one evaluation at the time in milliseconds.
	std::vector<float> Evaluate(const axMaterial *material, int timeMs = 0);
	// Draw-state bits without the depth bits the end of the parse adds.
	static int BlendBits(const shaderStage_t *stage);

	std::string materials;
	std::string tables;
};

#endif
