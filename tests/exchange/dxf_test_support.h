#pragma once
// Helpers of the DXF reader tests: files written pair by pair, a document
// with the exchange readers bound, and the figures of a kind the import
// brought.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "exchange/QxExchangeReaders.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/dxf_text.h"
#include "tests/exchange/exchange_test_support.h"

#include <string>
#include <utility>
#include <vector>

// The ENTITIES section around `body` and the end of the file.
inline std::string dxfEntities(const DxfText& body) {
    DxfText file;
    file.beginSection("ENTITIES").raw(body.text()).endSection().eof();
    return file.text();
}

class DxfImportTest : public DocumentFixture {
protected:
    DxfImportTest() { registerExchangeReaders(); }
    ~DxfImportTest() override { resetFileReaderTable(); }

    // Imports the text as one undo step; the result of the import.
    bool import(const std::string& text, const std::string& name = "drawing.dxf") {
        return importFileWithUndo(writeExchangeFile(root, name, text), *document);
    }

    template <typename T> std::vector<T*> figuresOf() const {
        std::vector<T*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (auto* t = dynamic_cast<T*>(f))
                out.push_back(t);
        return out;
    }

    QxGroupNode* groupNamed(const std::u16string& name) const {
        for (QxGroupNode* g : document->getGroupList())
            if (g->name == name)
                return g;
        return nullptr;
    }

    int groupsNamed(const std::u16string& name) const {
        int n = 0;
        for (QxGroupNode* g : document->getGroupList())
            n += g->name == name ? 1 : 0;
        return n;
    }
};
