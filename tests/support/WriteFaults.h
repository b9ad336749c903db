// A full disk at one step of a file's write, for the programs linked with
// the write-fault wrappers of the standard I/O calls.
#ifndef VORN3_TESTS_SUPPORT_WRITEFAULTS_H
#define VORN3_TESTS_SUPPORT_WRITEFAULTS_H

#include <string>

// The steps of writing a file that a full disk can stop.
enum writeStep_t { WRITE_STEP_NONE, WRITE_STEP_OPEN, WRITE_STEP_WRITE, WRITE_STEP_FLUSH, WRITE_STEP_CLOSE,
	WRITE_STEP_RENAME };

// From now on the step fails for every file written below the folder: the
// open gives no stream, a write puts out half its bytes and then nothing,
// the flush and the close report an error, the rename refuses. NONE ends it.
void InjectWriteFault(writeStep_t step, const std::string &folder);

const char *WriteStepName(writeStep_t step);

#endif
