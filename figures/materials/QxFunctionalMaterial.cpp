/*
 * Connects an effect to its plug-in: finds the entry points, reads the table of animation
 * parameters and keeps the effect's own parameter block. Binding by identifier, by registered
 * handle or by module ends in bindMaterialRecord or bindMaterialLibrary, which refuse a plug-in
 * without a setup entry before they change the binding. Library bindings hold raw pointers into
 * the loaded file, so that file must stay loaded while they are called. Binding does not touch the
 * parameter block, which is replaced only by setParameterBlock and assignment.
 */
#include "figures/materials/QxFunctionalMaterial.h"

#include "figures/materials/QxParameterBlock.h"
#include "figures/materials/QxPluginBinding.h"
#include "figures/materials/QxPluginLibrary.h"
#include "interfaces/QxPluginRecords.h"

namespace {

// Entries of a plug-in's animation table beyond this count drop the table.
constexpr std::uint32_t parameterTableLimit = 1000;

QxPluginEntryPoint lookUpMaterialEntry(void* library, const char* name) {
    return reinterpret_cast<QxPluginEntryPoint>(lookUpPluginExport(library, name));
}

// The binding's entry points and animation table from a loaded file.
bool bindMaterialLibrary(void* library, QxFunctionalMaterial& binding) {
    // Setup is the only required entry; the others may come back null, and callers must test them
    // before use.
    const QxPluginEntryPoint setup = lookUpMaterialEntry(library, "kfm_setup");
    if (setup == nullptr) {
        return false;
    }
    binding.setup = setup;
    binding.init = lookUpMaterialEntry(library, "kfm_init");
    binding.cleanUp = lookUpMaterialEntry(library, "kfm_cleanUp");
    binding.getCrossMaterial = lookUpMaterialEntry(library, "kfm_getCrossMaterial");
    binding.getLightCrossParams = lookUpMaterialEntry(library, "kfm_getLightCrossParams");
    binding.brdf = lookUpMaterialEntry(library, "kfm_brdf");
    binding.getVolumeEffect = lookUpMaterialEntry(library, "kfm_getVolumeEffect");
    binding.getVolumeShadow = lookUpMaterialEntry(library, "kfm_getVolumeShadow");
    binding.isDisplacementEntry = lookUpMaterialEntry(library, "kfm_isDisplacement");
    binding.getDisplacement = lookUpMaterialEntry(library, "kfm_getDisplacement");
    binding.getImageEffect = lookUpMaterialEntry(library, "kfm_getImageEffect");
    binding.getAnimationParameterValues =
        lookUpMaterialEntry(library, "kfm_getAnimationParameterValues");
    binding.setAnimationParameterValues =
        lookUpMaterialEntry(library, "kfm_setAnimationParameterValues");

    const auto getTable =
        lookUpPluginEntry<QxGetAnimationParametersEntry>(library, "kfm_getAnimationParameters");
    // A plug-in without a table is still bound; the binding then keeps the parameters it already
    // had.
    if (getTable == nullptr) {
        return true;
    }
    const AnimParam* table = nullptr;
    // As an unsigned number a negative count fails the limit check as well: -1 becomes 4294967295.
    // A count of 999 is still read, 1000 is not.
    const auto count = static_cast<std::uint32_t>(getTable(&table));
    if (count >= parameterTableLimit) {
        return true;
    }
    binding.animationParameters.clear();
    if (table == nullptr) {
        return true; // a count without a table gives no parameters
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const AnimParam& entry = table[i];
        // Skipped entries leave no gap: types 0, 2, 1 give two parameters, and the third entry
        // gets index 1.
        if (entry.type != 0 && entry.type != 1) {
            continue;
        }
        std::u16string name; // a null name reads as an empty one
        if (entry.name != nullptr && !copyPluginName(entry.name, name)) {
            // A name that copyPluginName refuses is cut to the maximum length. assign reads
            // exactly that many characters, so this relies on a refused name being at least that
            // long.
            name.assign(entry.name, maximumPluginNameLength);
        }
        // The maximum comes before the minimum here; both are floats, so exchanging them would
        // still compile.
        binding.animationParameters.emplace_back(entry.type == 1, entry.maximum, entry.minimum,
                                                 std::move(name));
    }
    return true;
}

// What a module registered in memory offers: no code, only its table.
bool bindMaterialRecord(const QxPluginModule& record, QxFunctionalMaterial& binding) {
    if (record.library != nullptr) {
        return bindMaterialLibrary(record.library, binding);
    }
    // hasSetup plays the part of the kfm_setup lookup. After success setup is still null, so a
    // null setup does not mean that binding failed.
    if (!record.hasSetup) {
        return false;
    }
    // Every entry point is cleared, so none from an earlier plug-in can be called with this
    // module's block.
    binding.setup = nullptr;
    binding.init = binding.cleanUp = binding.getCrossMaterial = nullptr;
    binding.getLightCrossParams = binding.brdf = binding.getVolumeEffect = nullptr;
    binding.getVolumeShadow = binding.isDisplacementEntry = binding.getDisplacement = nullptr;
    binding.getImageEffect = binding.getAnimationParameterValues = nullptr;
    binding.setAnimationParameterValues = nullptr;
    // Returning before the clear keeps the parameters the binding already had.
    if (!record.hasParameterTable || record.parameters.size() >= parameterTableLimit) {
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

// Members are initialised in the order of their declaration, and data is declared before size, so
// size can test the new block. Reversing the two declarations would make size read data before it
// exists.
QxFunctionalMaterial::QxFunctionalMaterial(const QxFunctionalMaterial& other)
    : module(other.module), init(other.init), cleanUp(other.cleanUp), setup(other.setup),
      getCrossMaterial(other.getCrossMaterial), getLightCrossParams(other.getLightCrossParams),
      brdf(other.brdf), getVolumeEffect(other.getVolumeEffect),
      getVolumeShadow(other.getVolumeShadow), isDisplacementEntry(other.isDisplacementEntry),
      getDisplacement(other.getDisplacement), getImageEffect(other.getImageEffect),
      getAnimationParameterValues(other.getAnimationParameterValues),
      setAnimationParameterValues(other.setAnimationParameterValues),
      displayName(other.displayName), identifier(other.identifier),
      animationParameters(other.animationParameters),
      data(copyParameterBlock(other.data.get(), other.size)), size(data ? other.size : 0) {}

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

// Names, entry points and the parameter table take no part in the comparison.
bool QxFunctionalMaterial::operator==(const QxFunctionalMaterial& other) const {
    return module == other.module &&
           sameParameterBlock(data.get(), size, other.data.get(), other.size);
}

void QxFunctionalMaterial::setParameterBlock(const void* bytes, int byteCount) {
    // The new copy exists before the old block is freed, so bytes may point into the current
    // block.
    data = copyParameterBlock(bytes, byteCount);
    size = data ? byteCount : 0;
}

bool QxFunctionalMaterial::bind(QxPluginModuleHandle handle, QxFunctionalMaterial& binding) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findMaterialModule(handle, record)) {
        return false;
    }
    // Neither the module handle nor the names are written on this path; a caller that needs them
    // must set them itself.
    return bindMaterialRecord(record, binding);
}

bool QxFunctionalMaterial::isDisplacement() const {
    if (isDisplacementEntry == nullptr) {
        return false;
    }
    // Entry points are stored under one generic type and must be cast back to their real signature
    // before the call. Without a block the plug-in receives null and size 0.
    const auto entry = reinterpret_cast<QxIsDisplacementEntry>(isDisplacementEntry);
    return entry(data.get(), size) != 0;
}

// Other identifiers pass through unchanged, and so does the new name, so applying this twice is
// harmless.
std::u16string QxFunctionalMaterial::currentIdentifier(const std::u16string& identifier) {
    // The angle-dependent transparency effect was renamed.
    if (identifier == u"km.varyTrans") {
        return u"km.angulet";
    }
    return identifier;
}

bool QxFunctionalMaterial::bindById(const std::u16string& id, QxFunctionalMaterial& binding) {
    // The translated name is what the binding keeps: opened as "km.varyTrans", it holds
    // "km.angulet" from here on, even when no plug-in is found.
    binding.identifier = currentIdentifier(id);
    return bindPluginById(binding, &QxPluginRegistry::findMaterialPlugin, bindMaterialRecord);
}

bool QxFunctionalMaterial::bindModule(QxPluginModuleHandle handle, QxFunctionalMaterial& binding) {
    // Two binders are passed because the handle may be a registered module, bound through its
    // record, or a library opened elsewhere, bound directly.
    return bindPluginModule(handle, binding, &QxPluginRegistry::findMaterialModule,
                            bindMaterialRecord, "kfm_getName", bindMaterialLibrary);
}

std::string QxFunctionalMaterial::getPluginPath(const QxFunctionalMaterial& binding) {
    std::string path;
    // Only the identifier is used, so the binding need not be bound. A failed lookup gives an
    // empty string, whatever it left in path.
    if (!getFunctionalMaterialPluginPath(binding.identifier, path)) {
        return {};
    }
    return path;
}
