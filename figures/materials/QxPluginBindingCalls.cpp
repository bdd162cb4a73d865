/*
 * Passes a binding's settings block to plug-in entry points and takes back what they leave. Setup
 * and the setting of animation values hand over the addresses of a local pointer and size, then
 * store the result in the binding through adoptReturnedBlock. Init, clean-up and the reading of
 * animation values pass the block by value, so these calls cannot swap it. A missing entry point
 * counts as refusal, or as nothing to do.
 */
#include "figures/materials/QxPluginBindingCalls.h"

#include "interfaces/QxPluginRecords.h"

namespace {

// Takes back the block a plug-in wrote into (data, size). A different
// pointer means the plug-in released the old block itself.
template <class Binding> void adoptReturnedBlock(Binding& binding, void* data, std::int32_t size) {
    if (data != binding.data.get()) {
        (void)binding.data.release(); // already released by the plug-in
        binding.data.reset(static_cast<std::uint8_t*>(data));
    }
    // Checked after the pointer is taken over, so a refused block is freed here rather than
    // leaked: pointer P with size -1 ends as no block and size 0.
    if (size < 0 || (data == nullptr && size > 0)) {
        binding.data.reset();
        binding.size = 0;
        return;
    }
    binding.size = data == nullptr ? 0 : size;
}

template <class Binding>
bool callSetupOf(Binding& binding, int index, int x, int y, int width, int height) {
    if (binding.setup == nullptr) {
        return false;
    }
    const auto setup = reinterpret_cast<QxPluginSetupEntry>(binding.setup);
    // The plug-in writes to these locals; the binding keeps its own pointer until the call is
    // over.
    void* data = binding.data.get();
    std::int32_t size = binding.size;
    const std::uint8_t accepted = setup(&data, &size, index, x, y, width, height);
    // Runs before the answer is looked at, because the block may have been replaced even when the
    // plug-in returns 0.
    adoptReturnedBlock(binding, data, size);
    return accepted != 0;
}

// Init and clean-up entries both go through this one cast, so they must share the same signature.
void callBlockEntry(QxPluginEntryPoint entry, std::uint8_t* data, int size) {
    if (entry != nullptr) {
        reinterpret_cast<QxPluginInitEntry>(entry)(data, size);
    }
}

} // namespace

bool callSetup(QxFunctionalMaterial& binding, int index, int x, int y, int width, int height) {
    return callSetupOf(binding, index, x, y, width, height);
}

bool callSetup(QxFunctionalBackground& binding, int index, int x, int y, int width, int height) {
    return callSetupOf(binding, index, x, y, width, height);
}

void callInit(const QxFunctionalMaterial& binding) {
    callBlockEntry(binding.init, binding.data.get(), binding.size);
}

void callCleanUp(const QxFunctionalMaterial& binding) {
    callBlockEntry(binding.cleanUp, binding.data.get(), binding.size);
}

void callInit(const QxFunctionalBackground& binding) {
    callBlockEntry(binding.init, binding.data.get(), binding.size);
}

void callCleanUp(const QxFunctionalBackground& binding) {
    callBlockEntry(binding.cleanUp, binding.data.get(), binding.size);
}

bool callGetAnimationParameterValues(const QxFunctionalMaterial& binding, double values[3],
                                     int parameter) {
    if (binding.getAnimationParameterValues == nullptr) {
        return false;
    }
    const auto entry =
        reinterpret_cast<QxGetAnimationParameterValuesEntry>(binding.getAnimationParameterValues);
    return entry(values, parameter, binding.data.get(), binding.size) != 0;
}

bool callSetAnimationParameterValues(QxFunctionalMaterial& binding, const double values[3],
                                     int parameter) {
    if (binding.setAnimationParameterValues == nullptr) {
        return false;
    }
    const auto entry =
        reinterpret_cast<QxSetAnimationParameterValuesEntry>(binding.setAnimationParameterValues);
    void* data = binding.data.get();
    std::int32_t size = binding.size;
    const std::uint8_t answer = entry(values, parameter, &data, &size);
    adoptReturnedBlock(binding, data, size);
    return answer != 0;
}
