#include "figures/materials/QxPluginRegistry.h"

QxPluginRegistry& QxPluginRegistry::instance() {
    static QxPluginRegistry registry;
    return registry;
}

QxPluginModuleHandle QxPluginRegistry::registerInto(Modules& modules,
                                                    const QxPluginModule& module) {
    if (module.identifier.empty() || modules.count(module.identifier) != 0) {
        return nullptr;
    }
    auto record = std::make_unique<QxPluginModule>(module);
    QxPluginModuleHandle handle = record.get();
    modules.emplace(module.identifier, std::move(record));
    return handle;
}

QxPluginModuleHandle QxPluginRegistry::registerMaterialPlugin(const QxPluginModule& module) {
    std::lock_guard lock(mutex);
    return registerInto(materials, module);
}

QxPluginModuleHandle QxPluginRegistry::registerBackgroundPlugin(const QxPluginModule& module) {
    std::lock_guard lock(mutex);
    QxPluginModule background = module;
    background.path.clear(); // background modules carry no path
    return registerInto(backgrounds, background);
}

void QxPluginRegistry::clear() {
    std::lock_guard lock(mutex);
    materials.clear();
    backgrounds.clear();
}

bool QxPluginRegistry::findIn(const Modules& modules, const std::u16string& identifier,
                              QxPluginModule& module, QxPluginModuleHandle& handle) {
    handle = nullptr;
    const auto found = modules.find(identifier);
    if (found == modules.end()) {
        return false;
    }
    module = *found->second;
    handle = found->second.get();
    return true;
}

bool QxPluginRegistry::findHandleIn(const Modules& modules, QxPluginModuleHandle handle,
                                    QxPluginModule& module) {
    if (!handle) {
        return false;
    }
    for (const auto& [identifier, record] : modules) {
        if (record.get() == handle) {
            module = *record;
            return true;
        }
    }
    return false;
}

void QxPluginRegistry::listIn(const Modules& modules, std::vector<std::u16string>& identifiers,
                              std::vector<std::u16string>& displayNames) {
    identifiers.clear();
    displayNames.clear();
    for (const auto& [identifier, record] : modules) {
        identifiers.push_back(identifier);
        displayNames.push_back(record->displayName);
    }
}

bool QxPluginRegistry::findMaterialPlugin(const std::u16string& identifier,
                                          QxPluginModule& module,
                                          QxPluginModuleHandle& handle) const {
    std::lock_guard lock(mutex);
    return findIn(materials, identifier, module, handle);
}

bool QxPluginRegistry::findBackgroundPlugin(const std::u16string& identifier,
                                            QxPluginModule& module,
                                            QxPluginModuleHandle& handle) const {
    std::lock_guard lock(mutex);
    return findIn(backgrounds, identifier, module, handle);
}

bool QxPluginRegistry::findMaterialModule(QxPluginModuleHandle handle,
                                          QxPluginModule& module) const {
    std::lock_guard lock(mutex);
    return findHandleIn(materials, handle, module);
}

bool QxPluginRegistry::findBackgroundModule(QxPluginModuleHandle handle,
                                            QxPluginModule& module) const {
    std::lock_guard lock(mutex);
    return findHandleIn(backgrounds, handle, module);
}

void QxPluginRegistry::listMaterialPlugins(std::vector<std::u16string>& identifiers,
                                           std::vector<std::u16string>& displayNames) const {
    std::lock_guard lock(mutex);
    listIn(materials, identifiers, displayNames);
}

void QxPluginRegistry::listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                                             std::vector<std::u16string>& displayNames) const {
    std::lock_guard lock(mutex);
    listIn(backgrounds, identifiers, displayNames);
}

bool QxPluginRegistry::unloadMaterialPluginFile(const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = materials.begin(); it != materials.end(); ++it) {
        if (it->second->path == path) {
            materials.erase(it);
            break;
        }
    }
    return true;
}

bool findFunctionalMaterialPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                                  std::u16string& displayName) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findMaterialPlugin(identifier, record, module)) {
        return false;
    }
    displayName = record.displayName;
    return true;
}

bool getFunctionalMaterialPluginPath(const std::u16string& identifier, std::string& path) {
    QxPluginModule record;
    QxPluginModuleHandle handle = nullptr;
    if (!QxPluginRegistry::instance().findMaterialPlugin(identifier, record, handle)) {
        return false;
    }
    path = record.path;
    return true;
}

void listFunctionalMaterialPlugins(std::vector<std::u16string>& identifiers,
                                   std::vector<std::u16string>& displayNames) {
    QxPluginRegistry::instance().listMaterialPlugins(identifiers, displayNames);
}

bool unloadFunctionalMaterialPluginFile(const std::string& path) {
    return QxPluginRegistry::instance().unloadMaterialPluginFile(path);
}

bool findBackgroundPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                          std::u16string& displayName) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findBackgroundPlugin(identifier, record, module)) {
        return false;
    }
    displayName = record.displayName;
    return true;
}

void listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                           std::vector<std::u16string>& displayNames) {
    QxPluginRegistry::instance().listBackgroundPlugins(identifiers, displayNames);
}
