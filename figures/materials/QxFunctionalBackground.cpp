#include "figures/materials/QxFunctionalBackground.h"

#include "figures/materials/QxPluginLibrary.h"
#include "interfaces/QxPluginRecords.h"

#include <cstring>

namespace {

// Resolves the entries of a loaded file: kfb_setup must exist.
bool bindBackgroundLibrary(void* library, QxFunctionalBackground& binding) {
    const auto setup = lookUpPluginExport(library, "kfb_setup");
    if (setup == nullptr) {
        return false;
    }
    binding.setup = reinterpret_cast<QxPluginEntryPoint>(setup);
    binding.init = reinterpret_cast<QxPluginEntryPoint>(lookUpPluginExport(library, "kfb_init"));
    binding.cleanUp =
        reinterpret_cast<QxPluginEntryPoint>(lookUpPluginExport(library, "kfb_cleanUp"));
    binding.getColor =
        reinterpret_cast<QxPluginEntryPoint>(lookUpPluginExport(library, "kfb_getColor"));
    return true;
}

bool bindBackgroundRecord(const QxPluginModule& record, QxFunctionalBackground& binding) {
    if (record.library != nullptr) {
        return bindBackgroundLibrary(record.library, binding);
    }
    if (!record.hasSetup) {
        return false;
    }
    // A module registered in memory has no code: the entry points stay null.
    binding.setup = binding.init = binding.cleanUp = binding.getColor = nullptr;
    return true;
}

} // namespace

QxFunctionalBackground::QxFunctionalBackground(const QxFunctionalBackground& other)
    : module(other.module), init(other.init), cleanUp(other.cleanUp), setup(other.setup),
      getColor(other.getColor), displayName(other.displayName), identifier(other.identifier) {
    setParameterBlock(other.data.get(), other.size);
}

QxFunctionalBackground& QxFunctionalBackground::operator=(const QxFunctionalBackground& other) {
    if (this == &other) {
        return *this;
    }
    module = other.module;
    init = other.init;
    cleanUp = other.cleanUp;
    setup = other.setup;
    getColor = other.getColor;
    displayName = other.displayName;
    identifier = other.identifier;
    setParameterBlock(other.data.get(), other.size);
    return *this;
}

bool QxFunctionalBackground::operator==(const QxFunctionalBackground& other) const {
    if (module != other.module || size != other.size) {
        return false;
    }
    if (size <= 0 || data.get() == other.data.get()) {
        return true;
    }
    return data && other.data &&
           std::memcmp(data.get(), other.data.get(), static_cast<std::size_t>(size)) == 0;
}

void QxFunctionalBackground::setParameterBlock(const void* bytes, int byteCount) {
    if (!bytes || byteCount <= 0) {
        data.reset();
        size = 0;
        return;
    }
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(byteCount));
    std::memcpy(block.get(), bytes, static_cast<std::size_t>(byteCount));
    data = std::move(block);
    size = byteCount;
}

bool QxFunctionalBackground::bindById(const std::u16string& id, QxFunctionalBackground& binding) {
    binding.identifier = id;
    QxPluginModule record;
    QxPluginModuleHandle handle = nullptr;
    if (!QxPluginRegistry::instance().findBackgroundPlugin(id, record, handle)) {
        return false;
    }
    binding.displayName = record.displayName;
    if (!bindBackgroundRecord(record, binding)) {
        return false;
    }
    binding.module = handle;
    return true;
}

bool QxFunctionalBackground::bindModule(QxPluginModuleHandle handle,
                                        QxFunctionalBackground& binding) {
    QxPluginModule record;
    if (QxPluginRegistry::instance().findBackgroundModule(handle, record)) {
        binding.displayName = record.displayName;
        binding.identifier = record.identifier;
        if (!bindBackgroundRecord(record, binding)) {
            return false;
        }
        binding.module = nullptr;
        return true;
    }
    // A library loaded outside the registry (the install preview).
    void* library = const_cast<void*>(handle);
    const auto getName = lookUpPluginEntry<QxPluginGetNameEntry>(library, "kfb_getName");
    if (getName == nullptr) {
        return false;
    }
    const char16_t* displayName = nullptr;
    const char16_t* identifier = nullptr;
    getName(&displayName, &identifier);
    binding.displayName.clear();
    binding.identifier.clear();
    copyPluginName(displayName, binding.displayName);
    copyPluginName(identifier, binding.identifier);
    if (!bindBackgroundLibrary(library, binding)) {
        return false;
    }
    binding.module = nullptr;
    return true;
}
