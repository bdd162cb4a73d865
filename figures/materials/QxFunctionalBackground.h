#pragma once
// A background plug-in binding held by the render settings: entry points of
// one plug-in plus the background's parameter block. Entry points are
// resolved from the loaded file; a module registered in memory gives none.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxPluginRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

class QxFunctionalBackground {
public:
    QxFunctionalBackground() = default;
    QxFunctionalBackground(const QxFunctionalBackground& other);
    QxFunctionalBackground& operator=(const QxFunctionalBackground& other);
    virtual ~QxFunctionalBackground() = default;

    // Equal module handles, sizes and block bytes.
    bool operator==(const QxFunctionalBackground& other) const;

    // Sets the identifier and binds the registered background plug-in of
    // that identifier; false when none is registered or it has no setup entry.
    static bool bindById(const std::u16string& identifier, QxFunctionalBackground& binding);
    // Takes both names from a module and binds, leaving the module empty. The
    // module is a registered one or a library opened with dlopen outside the
    // registry (its kfb_getName gives the names).
    static bool bindModule(QxPluginModuleHandle module, QxFunctionalBackground& binding);

    // Replaces the parameter block with a copy of `bytes` (none when byteCount <= 0).
    void setParameterBlock(const void* bytes, int byteCount);

    QxPluginModuleHandle module = nullptr;
    QxPluginEntryPoint init = nullptr;
    QxPluginEntryPoint cleanUp = nullptr;
    QxPluginEntryPoint setup = nullptr;
    QxPluginEntryPoint getColor = nullptr;
    std::u16string displayName;
    std::u16string identifier;
    std::unique_ptr<std::uint8_t[]> data;
    int size = 0;
};
