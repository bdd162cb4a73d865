#pragma once
// Helpers of the exchange tests: files written into a test folder and the
// lines of one written with CR LF line ends; the complete types a read batch
// owns, for tests that make one; what one read into a batch of its own needs.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"

#include <any>
#include <array>
#include <atomic>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

// The lines of `bytes`, split at each CR LF; the text after the last one, if
// any, is the last line.
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Writes `bytes` as the whole file and returns its path.
inline std::string writeExchangeFile(const WqzTestFolder& folder, const std::string& name,
                                     const std::string& bytes) {
    const std::string path = folder.file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string readExchangeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One read of a file in a test folder into a batch of its own: the folder,
// the document's first material, the options, the stop request, the batch,
// the reader's messages and its own data, and the figures the read left.
class ExchangeReadRun {
public:
    // Empties the batch, the messages and the reader's data for the next read.
    void clearBatch() {
        batch = QxNativeReadBatch();
        messages.clear();
        readerData.reset();
    }
    // The read context of `path` into this run's batch (byte size 0).
    QxFileReadContext context(const std::string& path, QxFileProgressSink* progress = nullptr,
                              bool reportErrors = true) {
        return QxFileReadContext{batch,          path,    0,         folder.path() + "/",
                                 progress,       &stop,   reportErrors, messages,
                                 &firstMaterial, options, readerData};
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

    WqzTestFolder folder;
    QxMaterial firstMaterial{u"デフォルト"};
    QxExchangeOptions options;
    std::atomic<bool> stop{false};
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any readerData;
};
