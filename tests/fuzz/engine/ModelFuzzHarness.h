// The fuzz harness of imported model and skeletal files.
#ifndef VORN3_TESTS_FUZZ_ENGINE_MODELFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_MODELFUZZHARNESS_H

#include <string>

#include "tests/renderer/models/ModelTest.h"

// The model side as the model tests start it, over a file system in
// memory: what an imported model file meets when a level loads it.
class axModelFuzzHarness : public ModelTest {
public:
	void TestBody() override {}
	void Start() { SetUp(); }
	// Loads the bytes as a model file of the extension into a model of its
	// own, which is then freed; "psa" and "md5anim" files, which are no
	// models, are read into their records. Skeletal files are read into
	// their records too and, when they load, converted to MD5 records.
	void LoadModel(const char *extension, const std::string &bytes);
};

#endif
