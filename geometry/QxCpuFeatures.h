#pragma once
// The processor's vector extensions, read once. Safe before main (from a
// static's initialiser): the features are read first.

namespace qx_cpu {

#if defined(__x86_64__) && defined(__GNUC__)
inline bool hasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

inline bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#else
inline bool hasAvx() { return false; }
inline bool hasAvx2() { return false; }
#endif

} // namespace qx_cpu
