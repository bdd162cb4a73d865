#pragma once
// What the extension interface's tests share: a document in a temporary
// folder with the interface's context made on the test's thread, and the
// test extensions' log.

#include "api/QxApiContext.h"
#include "document/CMy3DViewDoc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class ApiTestFolder {
public:
    ApiTestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "km-api-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~ApiTestFolder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    ApiTestFolder(const ApiTestFolder&) = delete;
    ApiTestFolder& operator=(const ApiTestFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// A document and the context over it (no views, no main window).
struct ApiTestDocument {
    ApiTestFolder folder;
    CMy3DViewDoc document{folder.file("autosave")};
    std::unique_ptr<QxApiContext> context =
        std::make_unique<QxApiContext>(document, nullptr, nullptr);
};

// The lines the test extensions appended to the log named by
// KM_TEST_EXTENSION_LOG, set for the scope.
class ApiExtensionLog {
public:
    explicit ApiExtensionLog(std::string file) : path(std::move(file)) {
        setenv("KM_TEST_EXTENSION_LOG", path.c_str(), 1);
    }
    ~ApiExtensionLog() { unsetenv("KM_TEST_EXTENSION_LOG"); }
    ApiExtensionLog(const ApiExtensionLog&) = delete;
    ApiExtensionLog& operator=(const ApiExtensionLog&) = delete;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    void clear() const { std::ofstream(path, std::ios::trunc); }
    std::string path;
};
