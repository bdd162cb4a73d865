#pragma once
// Helpers of the OBJ and MTL reader tests: files written into a private
// folder, a read through the ".obj" row's reader into a batch of its own,
// and what the read left in that batch.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/obj/QxObjReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

inline void writeObjTestText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A small PNG picture of the given size.
inline void writeObjTestPng(const std::string& path, int width = 4, int height = 2) {
    QxImageBuffer image(width, height);
    image.fillRect(0, 0, width - 1, height - 1, 200, 100, 50);
    writeImageFile(path, image, QxGrayImage(), false);
}

// One read of a file in the folder, into a batch of its own.
class ObjReadRun : public ExchangeReadRun {
public:
    ObjReadRun() { options.obj.inputTopYtoZ = false; }

    bool read(const std::string& name) {
        clearBatch();
        QxFileReadContext context = this->context(folder.file(name));
        context.byteSize = fileSize(context.path);
        context.progress = progress;
        return readObjFile(context);
    }

    void write(const std::string& name, const std::string& text) const {
        writeObjTestText(folder.file(name), text);
    }

    // The figures of the batch as subdivision surfaces (null for another kind).
    QxSDivSurfaceFigure* surface(std::size_t i) const {
        return dynamic_cast<QxSDivSurfaceFigure*>(batch.figures.at(i).get());
    }
    QxMaterial* material(const std::u16string& name) const {
        for (const auto& m : batch.materials)
            if (m->name == name)
                return m.get();
        return nullptr;
    }
    // The control mesh's vertices of figure i, in order.
    std::vector<Qx3DPoint> points(std::size_t i) const {
        std::vector<Qx3DPoint> out;
        batch.figures.at(i)->getVertices(out);
        return out;
    }

    QxFileProgressSink* progress = nullptr;

private:
    static std::uint64_t fileSize(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        return in ? static_cast<std::uint64_t>(in.tellg()) : 0;
    }
};
