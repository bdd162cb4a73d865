/*
 * Writes the given text to model.igs in the run's folder, reads it back and leaves figures and
 * messages for the test to inspect. Both read overloads end in readPath. It clears the batch
 * before it sets the default material, so one run can read more than once.
 */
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

class IgesReadRun : public ExchangeReadRun {
public:
    IgesReadRun() { firstMaterial.setDiffuse(0x808080); }

    bool read(const std::string& text) {
        writeExchangeFile(folder, "model.igs", text);
        return readPath(folder.file("model.igs"));
    }
    bool read(const IgesTestFile& file) { return read(file.text()); }

    bool readPath(const std::string& path) {
        clearBatch();
        batch.defaultMaterial = &firstMaterial;
        QxFileReadContext context = this->context(path);
        std::error_code ec;
        // A missing file sets ec instead of throwing, so the reader itself gets to report the
        // failure.
        context.byteSize = std::filesystem::file_size(path, ec);
        return readIgesFile(context);
    }

    bool failedAsDamaged() const {
        return messages.size() == 1 && messages[0].text == igesDamagedMessage;
    }

};
