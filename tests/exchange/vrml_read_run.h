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

class VrmlReadRun : public ExchangeReadRun {
public:
    VrmlReadRun() {
        firstMaterial.setDiffuse(0x808080);
        options.wrl.inputTopYtoZ = false;
    }

    bool read(const std::string& text) {
        writeExchangeFile(folder, "scene.wrl", text);
        clearBatch();
        QxFileReadContext context = this->context(folder.file("scene.wrl"));
        context.byteSize = std::filesystem::file_size(context.path);
        return readVrmlFile(context);
    }

    // The read error, with or without its cause.
    bool failedWithMessage() const {
        return messages.size() == 1 && messages[0].text.starts_with(vrmlReadErrorMessage);
    }

};

