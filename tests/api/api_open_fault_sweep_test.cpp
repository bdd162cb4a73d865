// The extension interface's open of a native document (km_model_readFile
// without merge) swept with every allocation and thread start refused: see
// tests/document/open_fault_sweep.h. The export names the document after the
// file before it reads it and answers false when the read fails, so a failed
// open gives way to a new document and says nothing.

#include "api/QxApiContext.h"
#include "api/public/km_api_eye_ucs.h"
#include "tests/document/open_fault_sweep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ApiOpenFaultSweepTest : public OpenFaultSweepTest {
protected:
    void runOpen() override {
        std::u16string wide;
        {
            const fault_injection::Exempt scripting;
            wide.assign(path.begin(), path.end());
            context = std::make_unique<QxApiContext>(*document, &views, nullptr);
        }
        km_model_readFile(wide.c_str(), 0, 0, 0);
        context.reset();
    }
    bool saysWhyItFailed() const override { return false; }
    bool namesTheFileFirst() const override { return true; }

    std::unique_ptr<QxApiContext> context;
};

TEST_F(ApiOpenFaultSweepTest, EveryFailurePointEndsWholeOrInANewDocument) {
    sweep(false);
}

TEST_F(ApiOpenFaultSweepTest, EveryFailurePointOverAChangedSceneEndsWholeOrInANewDocument) {
    sweep(true);
}

} // namespace
