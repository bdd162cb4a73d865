#pragma once
// Reads IGES text through readIgesFile into a batch of its own, for the
// reader's tests.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "exchange/iges/QxIgesRecords.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/iges_test_file.h"

#include <any>
#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

class IgesReadRun {
public:
    IgesReadRun() { firstMaterial.setDiffuse(0x808080); }

    bool read(const std::string& text) {
        writeExchangeFile(folder, "model.igs", text);
        return readPath(folder.file("model.igs"));
    }
    bool read(const IgesTestFile& file) { return read(file.text()); }

    bool readPath(const std::string& path) {
        batch = QxNativeReadBatch();
        batch.defaultMaterial = &firstMaterial;
        messages.clear();
        readerData.reset();
        QxFileReadContext context{batch,          path,    0,         folder.path() + "/",
                                  nullptr,        &stop,   true,      messages,
                                  &firstMaterial, options, readerData};
        std::error_code ec;
        context.byteSize = std::filesystem::file_size(path, ec);
        return readIgesFile(context);
    }

    template <typename T> T* figure(std::size_t i) const {
        return dynamic_cast<T*>(batch.figures.at(i).get());
    }
    std::size_t count() const { return batch.figures.size(); }
    // The figure's bounding box: max x, y, z, min x, y, z.
    std::array<double, 6> box(std::size_t i) const {
        std::array<double, 6> b{};
        batch.figures.at(i)->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        return b;
    }
    bool failedAsDamaged() const {
        return messages.size() == 1 && messages[0].text == igesDamagedMessage;
    }

    WqzTestFolder folder;
    QxMaterial firstMaterial{u"デフォルト"};
    QxExchangeOptions options;
    std::atomic<bool> stop{false};
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any readerData;
};
