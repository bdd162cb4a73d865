#pragma once
// Reads a VRML text through readVrmlFile into a batch of its own, with the
// axis turn off, for the reader's tests.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/materials/QxMaterial.h"
#include "tests/exchange/exchange_test_support.h"

#include <any>
#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

class VrmlReadRun {
public:
    VrmlReadRun() {
        firstMaterial.setDiffuse(0x808080);
        options.wrl.inputTopYtoZ = false;
    }

    bool read(const std::string& text) {
        writeExchangeFile(folder, "scene.wrl", text);
        batch = QxNativeReadBatch();
        messages.clear();
        readerData.reset();
        QxFileReadContext context{batch,    folder.file("scene.wrl"), 0,   folder.path() + "/",
                                  nullptr,  &stop,                    true, messages,
                                  &firstMaterial, options,            readerData};
        context.byteSize = std::filesystem::file_size(context.path);
        return readVrmlFile(context);
    }

    template <typename T>
    T* figure(std::size_t i) const {
        return dynamic_cast<T*>(batch.figures.at(i).get());
    }
    std::size_t count() const { return batch.figures.size(); }
    // The figure's bounding box: max x, y, z, min x, y, z.
    std::array<double, 6> box(std::size_t i) const {
        std::array<double, 6> b{};
        batch.figures.at(i)->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        return b;
    }
    // The read error, with or without its cause.
    bool failedWithMessage() const {
        return messages.size() == 1 && messages[0].text.starts_with(vrmlReadErrorMessage);
    }

    WqzTestFolder folder;
    QxMaterial firstMaterial{u"デフォルト"};
    QxExchangeOptions options;
    std::atomic<bool> stop{false};
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any readerData;
};

