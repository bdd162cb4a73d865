#pragma once
// Plug-in bindings: one effect instance each, the entry points of one plug-in
// plus the effect's own parameter block. A material owns its list of
// functional-material bindings; the render settings own background bindings.
// Entry points are looked up in the plug-in's loaded file (QxPluginRegistry.h);
// a module registered in memory gives none.

#include "figures/materials/QxPluginRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An entry point of a loaded plug-in; null when the plug-in lacks it.
using QxPluginEntryPoint = void (*)();

// One animation parameter of an effect (the plug-in's parameter table).
struct QxEffectParameterDeclaration {
    QxEffectParameterDeclaration() = default;
    QxEffectParameterDeclaration(bool color, float max, float min, std::u16string parameterName = {})
        : isColor(color), maximum(max), minimum(min), name(std::move(parameterName)) {}

    bool operator==(const QxEffectParameterDeclaration&) const = default;

    bool isColor = false; // type 1; colour parameters have three components, 0..1 each
    float maximum = 1.0f; // fourth word of the table entry
    float minimum = 0.0f; // third word
    std::u16string name;
};

class QxFunctionalMaterial {
public:
    QxFunctionalMaterial() = default;
    explicit QxFunctionalMaterial(std::vector<QxEffectParameterDeclaration> parameters)
        : animationParameters(std::move(parameters)) {}
    // Copies handle, entry points, names and table; the copy owns its own block.
    QxFunctionalMaterial(const QxFunctionalMaterial& other);
    QxFunctionalMaterial& operator=(const QxFunctionalMaterial& other);
    virtual ~QxFunctionalMaterial() = default;

    // The copy a material keeps when it is copied (the binding's copy constructor).
    virtual std::unique_ptr<QxFunctionalMaterial> clone() const {
        return std::make_unique<QxFunctionalMaterial>(*this);
    }

    // Whether the effect displaces geometry: the low byte of the plug-in's
    // kfm_isDisplacement with the binding's block; false without that entry.
    virtual bool isDisplacement() const;

    // Equal module handles, sizes and block bytes.
    bool operator==(const QxFunctionalMaterial& other) const;

    // Resolves the entry points and the parameter table of a registered
    // module. False (binding unchanged) when the module is unknown or has no
    // setup entry. A table of 1000 or more entries gives no parameters;
    // entries of other types than 0 and 1 are skipped.
    static bool bind(QxPluginModuleHandle module, QxFunctionalMaterial& binding);
    // Sets the identifier, then binds the registered plug-in of that
    // identifier and stores its handle; false when none is registered (the
    // binding keeps its identifier and block). Documents of older versions
    // name "km.angulet" "km.varyTrans": that identifier is read as the new one.
    static bool bindById(const std::u16string& identifier, QxFunctionalMaterial& binding);
    // For a module used outside the registry's bookkeeping (previews): takes
    // both names from it and binds, leaving the binding's module empty. The
    // module is a registered one or a library opened with dlopen outside the
    // registry (its kfm_getName gives the names; null names read as empty).
    static bool bindModule(QxPluginModuleHandle module, QxFunctionalMaterial& binding);
    // The identifier an effect stored under `identifier` is opened with.
    static std::u16string currentIdentifier(const std::u16string& identifier);
    // The registered plug-in file of the identifier (UTF-8), or empty.
    static std::string getPluginPath(const QxFunctionalMaterial& binding);

    int getAnimationParameterCount() const noexcept {
        return static_cast<int>(animationParameters.size());
    }
    const QxEffectParameterDeclaration& getAnimationParameter(int index) const {
        return animationParameters[static_cast<std::size_t>(index)];
    }

    // Replaces the parameter block with a copy of `bytes` (none when byteCount <= 0).
    void setParameterBlock(const void* bytes, int byteCount);

    QxPluginModuleHandle module = nullptr;
    QxPluginEntryPoint init = nullptr;
    QxPluginEntryPoint cleanUp = nullptr;
    QxPluginEntryPoint setup = nullptr;
    QxPluginEntryPoint getCrossMaterial = nullptr;
    QxPluginEntryPoint getLightCrossParams = nullptr;
    QxPluginEntryPoint brdf = nullptr;
    QxPluginEntryPoint getVolumeEffect = nullptr;
    QxPluginEntryPoint getVolumeShadow = nullptr;
    QxPluginEntryPoint isDisplacementEntry = nullptr; // kfm_isDisplacement
    QxPluginEntryPoint getDisplacement = nullptr;
    QxPluginEntryPoint getImageEffect = nullptr;
    QxPluginEntryPoint getAnimationParameterValues = nullptr;
    QxPluginEntryPoint setAnimationParameterValues = nullptr;

    std::u16string displayName;
    std::u16string identifier; // the key stored in files
    // Names, types (isColor), maxima and minima of the animation parameters,
    // one entry per parameter so the four always have the same length.
    std::vector<QxEffectParameterDeclaration> animationParameters;
    std::unique_ptr<std::uint8_t[]> data; // parameter block, or null
    int size = 0;                         // block size in bytes, 0 without a block
};
