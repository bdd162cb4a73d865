#pragma once
// Helpers of the File menu command tests: native documents written into the
// test's folder, a document read back from a file, and the balance of the
// views' update bracket and the wait cursor.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Writes a native document holding point figures at the given places.
inline std::string writePointDocument(const WqzTestFolder& folder, const std::string& name,
                                      const std::vector<Qx3DPoint>& points,
                                      std::unique_ptr<QxViewpoint> eye = nullptr,
                                      int extraSystems = 0) {
    WqzTestFolder backups;
    CMy3DViewDoc source(backups.file("autosave"));
    QxMaterial* material = source.getMaterialList().front();
    for (const Qx3DPoint& p : points)
        source.getFigureList().push_back(new QxPointFigure(p, material));
    for (int i = 0; i < extraSystems; ++i) {
        Qx3DTMatrix m;
        makeTranslationMatrix(m, 5.0 * (i + 1), 0.0, 0.0);
        source.getUserCoordinateSystems().push_back(
            std::make_unique<QxUserCoordinateSystem>(u"S" + std::u16string(1, u'1' + i), m));
    }
    if (eye)
        source.getEyePositions().push_back(std::move(eye));
    const std::string path = folder.file(name);
    QxWqzFileIO(true).writeDocument(path, nullptr, source);
    return path;
}

// A document read back from a native file, with its own fakes.
struct ReadBackDocument {
    explicit ReadBackDocument(const std::string& path)
        : document(std::make_unique<CMy3DViewDoc>(backups.file("autosave"))) {
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        document->clearDocument();
        ok = openDocumentWithProgress(path, *document, true);
    }
    std::vector<Qx3DPoint> points() {
        std::vector<Qx3DPoint> out;
        for (QxModelFigure* f : document->getFigureList())
            if (auto* p = dynamic_cast<QxPointFigure*>(f))
                out.push_back(p->getPoint());
        return out;
    }

    WqzTestFolder backups;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    bool ok = false;
};

// Every update bracket taken was closed and the arrow cursor is back.
inline ::testing::AssertionResult viewsDrawAgain(const FakeViewManager& views,
                                                 const FakeDocumentPrompts& prompts) {
    if (views.count("beginUpdate") != views.count("endUpdate") || views.updateDepth != 0 ||
        views.nestingError)
        return ::testing::AssertionFailure()
               << "beginUpdate " << views.count("beginUpdate") << ", endUpdate "
               << views.count("endUpdate");
    if (prompts.waitCursorDepth != 0)
        return ::testing::AssertionFailure() << "wait cursor depth " << prompts.waitCursorDepth;
    return ::testing::AssertionSuccess();
}
