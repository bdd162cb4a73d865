#pragma once
// A scene document wired to the recording view manager and scripted prompts,
// with its autosave backups in a private folder and the application options
// restored after each test.

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture() : savedOptions_(getApplicationOptions()) {
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
    }
    ~DocumentFixture() override {
        document.reset();
        getApplicationOptions() = savedOptions_;
    }

    std::u16string historyEntry(std::size_t i) const {
        return document->undoHistory().historyBox().entries().at(i);
    }

    WqzTestFolder root;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;

private:
    QxApplicationOptions savedOptions_;
};

namespace document_test {

inline void expectPoint(const Qx3DPoint& p, double x, double y, double z,
                        double tolerance = 1e-12) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

} // namespace document_test
