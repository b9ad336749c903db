// axDmapTest: a fresh map compiler state around every test, its printed lines recorded.
#ifndef VORN3_TESTS_TOOLS_DMAP_DMAPTEST_H
#define VORN3_TESTS_TOOLS_DMAP_DMAPTEST_H

#include <gtest/gtest.h>

#include "tests/support/RecordingCommon.h"
#include "tools/dmap/Dmap.h"

// A fresh compiler state around every test, the printed lines recorded.
class axDmapTest : public testing::Test {
protected:
	void SetUp() override { dmapState.Reset(); }
	void TearDown() override { dmapState.Reset(); }

	axCommonRecording common;
};

#endif
