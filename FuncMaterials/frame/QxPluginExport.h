#pragma once
// Export helpers of the plug-in libraries. Plug-ins compile with hidden
// visibility; only the entry points the host looks up carry KM_PLUGIN_EXPORT.
// Every entry point lets no exception out into the host: the body runs in
// pluginGuard(), which answers `failure` for any exception.

#include "interfaces/QxPluginRecords.h"

#include <cstdint>
#include <type_traits>

#define KM_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Runs body() and answers its result; an exception gives `failure`.
template <class Body, class Result> Result pluginGuard(Body&& body, Result failure) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// Runs a body without result; an exception ends it quietly.
template <class Body> void pluginGuard(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        // Nothing reaches the host.
    }
}

// Where the host asks a settings dialog to open: the binding's index in the
// material and the host window's rectangle (the dialog sits left of it).
struct QxSetupDialogPlace {
    std::int32_t index = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The settings entry point `entry` (kfm_setup, kfb_setup): answers 1 when
// `run(void** data, std::int32_t* size, const QxSetupDialogPlace&)` wrote a
// new parameter block, 0 on Cancel, a missing block or an exception.
#define KM_PLUGIN_SETUP_EXPORT(entry, run)                                                         \
    KM_PLUGIN_EXPORT std::uint8_t entry(void** data, std::int32_t* size, std::int32_t index,       \
                                        std::int32_t left, std::int32_t top, std::int32_t width,   \
                                        std::int32_t height) noexcept {                            \
        return pluginGuard([&] { return run(data, size, {index, left, top, width, height}); },     \
                           false)                                                                  \
                   ? 1                                                                             \
                   : 0;                                                                            \
    }

// An entry point the host calls with one record: a non-null record goes to
// `handler(Record&)`, whose exceptions end it quietly.
#define KM_PLUGIN_RECORD_EXPORT(entry, Record, handler)                                            \
    KM_PLUGIN_EXPORT void entry(Record* record) noexcept {                                         \
        if (record != nullptr) {                                                                   \
            pluginGuard([&] { handler(*record); });                                                \
        }                                                                                          \
    }

// The three exports every functional-material library starts with:
// kfm_getVersion (1, 1), kfm_getName (the two constants) and kfm_link (the
// host services of QxPluginServices.h). Names are char16_t literals.
#define KM_MATERIAL_PLUGIN_IDENTITY(displayNameLiteral, identifierLiteral)                         \
    KM_PLUGIN_EXPORT void kfm_getVersion(std::int32_t* major, std::int32_t* minor) noexcept {      \
        if (major != nullptr) {                                                                    \
            *major = kfmVersionMajor;                                                              \
        }                                                                                          \
        if (minor != nullptr) {                                                                    \
            *minor = kfmVersionMinor;                                                              \
        }                                                                                          \
    }                                                                                              \
    KM_PLUGIN_EXPORT void kfm_getName(const char16_t** displayName,                                \
                                      const char16_t** identifier) noexcept {                      \
        static constexpr char16_t pluginDisplayName[] = displayNameLiteral;                        \
        static constexpr char16_t pluginIdentifier[] = identifierLiteral;                          \
        if (displayName != nullptr) {                                                              \
            *displayName = pluginDisplayName;                                                      \
        }                                                                                          \
        if (identifier != nullptr) {                                                               \
            *identifier = pluginIdentifier;                                                        \
        }                                                                                          \
    }                                                                                              \
    KM_PLUGIN_EXPORT void kfm_link(void* host) noexcept {                                          \
        linkMaterialServices(host);                                                                \
    }

// The same for a background library: kfb_getVersion (1, 0), kfb_getName,
// kfb_link.
#define KM_BACKGROUND_PLUGIN_IDENTITY(displayNameLiteral, identifierLiteral)                       \
    KM_PLUGIN_EXPORT void kfb_getVersion(std::int32_t* major, std::int32_t* minor) noexcept {      \
        if (major != nullptr) {                                                                    \
            *major = kfbVersionMajor;                                                              \
        }                                                                                          \
        if (minor != nullptr) {                                                                    \
            *minor = kfbVersionMinor;                                                              \
        }                                                                                          \
    }                                                                                              \
    KM_PLUGIN_EXPORT void kfb_getName(const char16_t** displayName,                                \
                                      const char16_t** identifier) noexcept {                      \
        static constexpr char16_t pluginDisplayName[] = displayNameLiteral;                        \
        static constexpr char16_t pluginIdentifier[] = identifierLiteral;                          \
        if (displayName != nullptr) {                                                              \
            *displayName = pluginDisplayName;                                                      \
        }                                                                                          \
        if (identifier != nullptr) {                                                               \
            *identifier = pluginIdentifier;                                                        \
        }                                                                                          \
    }                                                                                              \
    KM_PLUGIN_EXPORT void kfb_link(void* host) noexcept {                                          \
        linkBackgroundServices(host);                                                              \
    }
