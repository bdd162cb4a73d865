#include "figures/materials/QxFunctionalBackground.h"

#include <cstring>

namespace {

bool bindRecord(const QxPluginModule& record, QxFunctionalBackground& binding) {
    if (!record.hasSetup) {
        return false;
    }
    // No plug-in code is loaded: the entry points stay null.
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
    if (!bindRecord(record, binding)) {
        return false;
    }
    binding.module = handle;
    return true;
}

bool QxFunctionalBackground::bindModule(QxPluginModuleHandle handle,
                                        QxFunctionalBackground& binding) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findBackgroundModule(handle, record)) {
        return false;
    }
    binding.displayName = record.displayName;
    binding.identifier = record.identifier;
    if (!bindRecord(record, binding)) {
        return false;
    }
    binding.module = nullptr;
    return true;
}
