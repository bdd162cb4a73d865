#pragma once
// Helpers of the exchange tests: files written into a test folder; the
// complete types a read batch owns, for tests that make one.

#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"

#include <fstream>
#include <string>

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
