#pragma once
// Binding a functional material or background to its plug-in: by identifier
// through the registry, or by a loaded module, whether the registry holds it
// or it was loaded outside it (the install and add previews). The two kinds
// differ only in the registry's look-ups, the getName export and how they
// take a record's or a library's entry points.

#include "figures/materials/QxPluginLibrary.h"
#include "figures/materials/QxPluginRegistry.h"

// findPlugin is the registry's look-up by identifier (a member of
// QxPluginRegistry); bindRecord(record, binding) takes the entry points.
template <class Binding, class FindPlugin, class BindRecord>
bool bindPluginById(Binding& binding, FindPlugin findPlugin, BindRecord bindRecord) {
    QxPluginModule record;
    QxPluginModuleHandle handle = nullptr;
    // One locked look-up: the record and its handle belong together.
    if (!(QxPluginRegistry::instance().*findPlugin)(binding.identifier, record, handle)) {
        return false;
    }
    binding.displayName = record.displayName;
    if (!bindRecord(record, binding)) {
        return false;
    }
    binding.module = handle;
    return true;
}

// findModule is the registry's look-up by handle (a member of
// QxPluginRegistry). A module it does not know is a library loaded outside
// it: named through its export `getNameExport`, its entry points taken by
// bindLibrary(library, binding).
template <class Binding, class FindModule, class BindRecord, class BindLibrary>
bool bindPluginModule(QxPluginModuleHandle handle, Binding& binding, FindModule findModule,
                      BindRecord bindRecord, const char* getNameExport, BindLibrary bindLibrary) {
    QxPluginModule record;
    if ((QxPluginRegistry::instance().*findModule)(handle, record)) {
        binding.displayName = record.displayName;
        binding.identifier = record.identifier;
        if (!bindRecord(record, binding)) {
            return false;
        }
        binding.module = nullptr;
        return true;
    }
    void* library = const_cast<void*>(handle);
    if (!readPluginLibraryNames(library, getNameExport, binding.displayName, binding.identifier)) {
        return false;
    }
    if (!bindLibrary(library, binding)) {
        return false;
    }
    binding.module = nullptr;
    return true;
}
