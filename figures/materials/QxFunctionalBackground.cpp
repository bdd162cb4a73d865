/*
 * Binds background plug-ins to render settings and copies such bindings together with their
 * parameter blocks. Both bindById and bindModule hand shared templates the function that fills in
 * the entry points, from a loaded library or from a record registered in memory. Copies share the
 * module handle and entry points, but each owns its block.
 */
#include "figures/materials/QxFunctionalBackground.h"

#include "figures/materials/QxParameterBlock.h"
#include "figures/materials/QxPluginBinding.h"
#include "figures/materials/QxPluginLibrary.h"
#include "interfaces/QxPluginRecords.h"

namespace {

// Resolves the entries of a loaded file: kfb_setup must exist.
bool bindBackgroundLibrary(void* library, QxFunctionalBackground& binding) {
    // The required entry is looked up before anything is written, so a refused library leaves the
    // entry points of the binding unchanged. The other entries may be null, and callers must test
    // them.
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
    return module == other.module &&
           sameParameterBlock(data.get(), size, other.data.get(), other.size);
}

void QxFunctionalBackground::setParameterBlock(const void* bytes, int byteCount) {
    // The copy is made before the assignment frees the old block, so bytes may point into the
    // current one.
    data = copyParameterBlock(bytes, byteCount);
    // Size follows the block: a byteCount of -4 gives no block and size 0, not -4.
    size = data ? byteCount : 0;
}

bool QxFunctionalBackground::bindById(const std::u16string& id, QxFunctionalBackground& binding) {
    // The identifier must be stored first, since the lookup receives only the binding. It stays
    // set when no plug-in is found.
    binding.identifier = id;
    return bindPluginById(binding, &QxPluginRegistry::findBackgroundPlugin, bindBackgroundRecord);
}

bool QxFunctionalBackground::bindModule(QxPluginModuleHandle handle,
                                        QxFunctionalBackground& binding) {
    return bindPluginModule(handle, binding, &QxPluginRegistry::findBackgroundModule,
                            bindBackgroundRecord, "kfb_getName", bindBackgroundLibrary);
}
