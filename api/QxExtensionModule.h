#pragma once
// One loaded extension file (dlopen with RTLD_NOW | RTLD_LOCAL) and its
// entry points, looked up by name. Closed when the object goes.

#include <string>

class QxExtensionModule {
public:
    QxExtensionModule() = default;
    // Loads the file at the absolute path; isLoaded tells whether it worked.
    explicit QxExtensionModule(const std::string& path);
    ~QxExtensionModule();
    QxExtensionModule(QxExtensionModule&& other) noexcept;
    QxExtensionModule& operator=(QxExtensionModule&& other) noexcept;
    QxExtensionModule(const QxExtensionModule&) = delete;
    QxExtensionModule& operator=(const QxExtensionModule&) = delete;

    bool isLoaded() const noexcept { return library != nullptr; }
    // Why the load failed (the dynamic loader's text); empty when it worked.
    const std::string& loadError() const noexcept { return error; }
    // The km_ name the file uses and the program lacks, when that is why the
    // load failed; empty otherwise.
    std::string missingInterfaceName() const;
    // The entry point of the name; null when the file has none.
    void* find(const char* name) const;
    template <class Function>
    Function entry(const char* name) const {
        return reinterpret_cast<Function>(find(name));
    }
    // Closes the file now.
    void close();

private:
    void* library = nullptr;
    std::string error;
};
