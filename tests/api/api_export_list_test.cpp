// Every function the public headers declare is in the program's dynamic
// symbol table (the linker's list is generated from the headers), so an
// extension resolves each one.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> declaredApiExports() {
    const std::regex declaration(R"(^KM_API [^(]*[ *](km_[A-Za-z0-9_]+)\()");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KM_API_PUBLIC_HEADER_DIR)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream header(entry.path());
        for (std::string line; std::getline(header, line);) {
            std::smatch match;
            if (std::regex_search(line, match, declaration))
                names.push_back(match[1]);
        }
    }
    return names;
}

TEST(ApiExportListTest, EveryDeclaredFunctionIsDynamicallyExported) {
    const std::vector<std::string> names = declaredApiExports();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
}

} // namespace
