#pragma once
// The get/set skeleton of a material plug-in's three animation exports.
// A plug-in describes its block by a layout type L with:
//   using Params = ...;                       // the decoded fields
//   static constexpr std::int32_t blockSize;  // bytes of the current layout
//   static Params read(const void* data, std::int32_t size);   // with defaults
//   static void write(const Params&, QxBlockWriter&);          // every field
//   static bool getValue(const Params&, std::int32_t index, double* out);
//   static bool setValue(Params&, std::int32_t index, const double* values);
//   static std::span<const AnimParam> table();
// Optionally `static bool acceptsIndex(std::int32_t)` when the exports answer
// for other indices than those of the table (getValue / setValue then decide).
// and its exports call the functions below inside pluginGuard().

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <span>

// Whether the exports answer for `index`: the table's indices unless the
// layout says otherwise.
template <class L> bool animationIndexAccepted(std::int32_t index) noexcept {
    if constexpr (requires { L::acceptsIndex(index); }) {
        return L::acceptsIndex(index);
    } else {
        return index >= 0 && index < static_cast<std::int32_t>(L::table().size());
    }
}

// kfm_getAnimationParameters: the table's address and entry count.
template <class L> std::int32_t animationParameterTable(const AnimParam** table) noexcept {
    const std::span<const AnimParam> entries = L::table();
    if (table != nullptr) {
        *table = entries.data();
    }
    return static_cast<std::int32_t>(entries.size());
}

// kfm_getAnimationParameterValues: reads the block with defaults and writes
// the value(s) of parameter `index`; false outside the table.
template <class L>
bool getAnimationParameterValues(double* out, std::int32_t index, const void* data,
                                 std::int32_t size) {
    if (out == nullptr || !animationIndexAccepted<L>(index)) {
        return false;
    }
    const typename L::Params params = L::read(data, size);
    return L::getValue(params, index, out);
}

// Brings the block to the current layout and writes `params` into it: in
// place when it has the current size, else a new block from the host (the
// old one released). False when no block could be allocated; the block is
// then unchanged.
template <class L>
bool writeParameterBlock(const typename L::Params& params, void** data, std::int32_t* size) {
    if (data == nullptr || size == nullptr) {
        return false;
    }
    std::uint8_t* bytes = writableBlock(data, size, L::blockSize);
    if (bytes == nullptr) {
        return false;
    }
    QxBlockWriter writer(bytes);
    L::write(params, writer);
    return true;
}

// kfm_setAnimationParameterValues: reads the block, replaces the one field
// `index` names and writes the whole block by the writing rule.
template <class L>
bool setAnimationParameterValues(const double* values, std::int32_t index, void** data,
                                 std::int32_t* size) {
    if (values == nullptr || data == nullptr || size == nullptr ||
        !animationIndexAccepted<L>(index)) {
        return false;
    }
    typename L::Params params = L::read(*data, *size);
    if (!L::setValue(params, index, values)) {
        return false;
    }
    return writeParameterBlock<L>(params, data, size);
}

// The three exports in one line, for a plug-in whose layout type is L.
#define KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(L)                                                    \
    KM_PLUGIN_EXPORT std::int32_t kfm_getAnimationParameters(const AnimParam** table) noexcept {   \
        return animationParameterTable<L>(table);                                                  \
    }                                                                                              \
    KM_PLUGIN_EXPORT std::uint8_t kfm_getAnimationParameterValues(                                 \
        double* out, std::int32_t index, const void* data, std::int32_t size) noexcept {           \
        return pluginGuard([&] { return getAnimationParameterValues<L>(out, index, data, size); }, \
                           false)                                                                  \
                   ? 1                                                                             \
                   : 0;                                                                            \
    }                                                                                              \
    KM_PLUGIN_EXPORT std::uint8_t kfm_setAnimationParameterValues(                                 \
        const double* values, std::int32_t index, void** data, std::int32_t* size) noexcept {      \
        return pluginGuard(                                                                        \
                   [&] { return setAnimationParameterValues<L>(values, index, data, size); },      \
                   false)                                                                          \
                   ? 1                                                                             \
                   : 0;                                                                            \
    }
