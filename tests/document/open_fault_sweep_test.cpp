// The framework's open (a recent file, the shell) swept with every
// allocation and thread start refused: see open_fault_sweep.h.

#include "tests/document/open_fault_sweep.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

TEST_F(OpenFaultSweepTest, EveryFailurePointOfAFreshOpenEndsWholeOrInANewDocument) {
    sweep(false);
}

TEST_F(OpenFaultSweepTest, EveryFailurePointOfAnOpenOverAChangedSceneEndsWholeOrInANewDocument) {
    sweep(true);
}

// The default material a failed open gives the document back: made whole or
// not at all, wherever the heap runs out (its list without room yet).
TEST_F(OpenFaultSweepTest, TheDefaultMaterialIsMadeWholeOrNotAtAll) {
    const auto emptied = [&] {
        document->clearDocument();
        std::vector<QxMaterial*>().swap(document->getMaterialList());
    };
    emptied();
    const std::uint64_t total = fault_injection::allocationsOf([&] { document->resetMaterials(); });
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(total)) {
        emptied();
        {
            fault_injection::AllocationFault refusing(fault.plan());
            try {
                document->resetMaterials();
            } catch (const std::bad_alloc&) {
            }
        }
        EXPECT_LE(document->getMaterialList().size(), 1u) << fault.describe(total);
        EXPECT_FALSE(leakedSoFar()) << fault.describe(total) << ": memory leaked";
    }
}

} // namespace
