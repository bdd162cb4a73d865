#include "figures/materials/QxFunctionalMaterial.h"

#include <cstring>

namespace {

// More entries than this in a plug-in's table is taken as a broken plug-in.
constexpr std::size_t maximumParameterTableSize = 1000;

std::unique_ptr<std::uint8_t[]> copyBlock(const std::uint8_t* bytes, int size) {
    if (!bytes || size <= 0) {
        return nullptr;
    }
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    std::memcpy(block.get(), bytes, static_cast<std::size_t>(size));
    return block;
}

bool sameBlock(const std::uint8_t* a, int sizeA, const std::uint8_t* b, int sizeB) {
    if (sizeA != sizeB) {
        return false;
    }
    if (sizeA <= 0 || a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    return std::memcmp(a, b, static_cast<std::size_t>(sizeA)) == 0;
}

// Resolves what a registered module offers into the binding.
bool bindRecord(const QxPluginModule& record, QxFunctionalMaterial& binding) {
    if (!record.hasSetup) {
        return false;
    }
    // No plug-in code is loaded: every entry point stays null.
    binding.setup = nullptr;
    binding.init = binding.cleanUp = binding.getCrossMaterial = nullptr;
    binding.getLightCrossParams = binding.brdf = binding.getVolumeEffect = nullptr;
    binding.getVolumeShadow = binding.isDisplacementEntry = binding.getDisplacement = nullptr;
    binding.getImageEffect = binding.getAnimationParameterValues = nullptr;
    binding.setAnimationParameterValues = nullptr;
    if (!record.hasParameterTable || record.parameters.size() >= maximumParameterTableSize) {
        return true;
    }
    binding.animationParameters.clear();
    for (const QxPluginParameterEntry& entry : record.parameters) {
        if (entry.type != 0 && entry.type != 1) {
            continue;
        }
        binding.animationParameters.emplace_back(entry.type == 1, entry.maximum, entry.minimum,
                                                 entry.name);
    }
    return true;
}

} // namespace

QxFunctionalMaterial::QxFunctionalMaterial(const QxFunctionalMaterial& other)
    : module(other.module), init(other.init), cleanUp(other.cleanUp), setup(other.setup),
      getCrossMaterial(other.getCrossMaterial), getLightCrossParams(other.getLightCrossParams),
      brdf(other.brdf), getVolumeEffect(other.getVolumeEffect),
      getVolumeShadow(other.getVolumeShadow), isDisplacementEntry(other.isDisplacementEntry),
      getDisplacement(other.getDisplacement), getImageEffect(other.getImageEffect),
      getAnimationParameterValues(other.getAnimationParameterValues),
      setAnimationParameterValues(other.setAnimationParameterValues),
      displayName(other.displayName), identifier(other.identifier),
      animationParameters(other.animationParameters), data(copyBlock(other.data.get(), other.size)),
      size(data ? other.size : 0) {}

QxFunctionalMaterial& QxFunctionalMaterial::operator=(const QxFunctionalMaterial& other) {
    if (this == &other) {
        return *this;
    }
    module = other.module;
    init = other.init;
    cleanUp = other.cleanUp;
    setup = other.setup;
    getCrossMaterial = other.getCrossMaterial;
    getLightCrossParams = other.getLightCrossParams;
    brdf = other.brdf;
    getVolumeEffect = other.getVolumeEffect;
    getVolumeShadow = other.getVolumeShadow;
    isDisplacementEntry = other.isDisplacementEntry;
    getDisplacement = other.getDisplacement;
    getImageEffect = other.getImageEffect;
    getAnimationParameterValues = other.getAnimationParameterValues;
    setAnimationParameterValues = other.setAnimationParameterValues;
    displayName = other.displayName;
    identifier = other.identifier;
    animationParameters = other.animationParameters;
    setParameterBlock(other.data.get(), other.size);
    return *this;
}

bool QxFunctionalMaterial::operator==(const QxFunctionalMaterial& other) const {
    return module == other.module && sameBlock(data.get(), size, other.data.get(), other.size);
}

void QxFunctionalMaterial::setParameterBlock(const void* bytes, int byteCount) {
    data = copyBlock(static_cast<const std::uint8_t*>(bytes), byteCount);
    size = data ? byteCount : 0;
}

bool QxFunctionalMaterial::bind(QxPluginModuleHandle handle, QxFunctionalMaterial& binding) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findMaterialModule(handle, record)) {
        return false;
    }
    return bindRecord(record, binding);
}

std::u16string QxFunctionalMaterial::currentIdentifier(const std::u16string& identifier) {
    // The angle-dependent transparency effect was renamed.
    if (identifier == u"km.varyTrans") {
        return u"km.angulet";
    }
    return identifier;
}

bool QxFunctionalMaterial::bindById(const std::u16string& id, QxFunctionalMaterial& binding) {
    binding.identifier = currentIdentifier(id);
    QxPluginModule record;
    QxPluginModuleHandle handle = nullptr;
    // One locked look-up: the record and its handle belong together.
    if (!QxPluginRegistry::instance().findMaterialPlugin(binding.identifier, record, handle)) {
        return false;
    }
    binding.displayName = record.displayName;
    if (!bindRecord(record, binding)) {
        return false;
    }
    binding.module = handle;
    return true;
}

bool QxFunctionalMaterial::bindModule(QxPluginModuleHandle handle, QxFunctionalMaterial& binding) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findMaterialModule(handle, record)) {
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

std::string QxFunctionalMaterial::getPluginPath(const QxFunctionalMaterial& binding) {
    std::string path;
    if (!getFunctionalMaterialPluginPath(binding.identifier, path)) {
        return {};
    }
    return path;
}
