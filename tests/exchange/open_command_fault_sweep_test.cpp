// File > Open of a native document into an empty window swept with every
// allocation and thread start refused: see tests/document/open_fault_sweep.h.

#include "exchange/QxFileMenuCommands.h"
#include "tests/document/open_fault_sweep.h"

#include <gtest/gtest.h>

namespace {

class OpenCommandFaultSweepTest : public OpenFaultSweepTest {
protected:
    void runOpen() override {
        {
            const fault_injection::Exempt scripting;
            prompts.openPaths.clear();
            prompts.openPaths.push_back({path});
        }
        OnFileOpen(*document);
    }
};

TEST_F(OpenCommandFaultSweepTest, EveryFailurePointEndsWholeOrInANewDocument) {
    sweep(false);
}

} // namespace
