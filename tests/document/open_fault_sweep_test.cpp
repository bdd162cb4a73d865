// The framework's open (a recent file, the shell) swept with every
// allocation and thread start refused: see open_fault_sweep.h.

#include "tests/document/open_fault_sweep.h"

#include <gtest/gtest.h>

namespace {

TEST_F(OpenFaultSweepTest, EveryFailurePointOfAFreshOpenEndsWholeOrInANewDocument) {
    sweep(false);
}

TEST_F(OpenFaultSweepTest, EveryFailurePointOfAnOpenOverAChangedSceneEndsWholeOrInANewDocument) {
    sweep(true);
}

} // namespace
