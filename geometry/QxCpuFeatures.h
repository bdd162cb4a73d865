#pragma once
// The processor's vector extensions, read once. Safe before main (from a
// static's initialiser): the features are read first.
//
// The build targets the plain x86-64 baseline (SSE2, no -march). Loops bound
// by the divider and the square root keep their scalar or two-lane form and
// have a four-lane twin compiled for AVX alone (the `target("avx")`
// attribute, so nothing is fused into a multiply-add), taken at run time when
// `hasAvx` says so: the mesh normals' face pass, a surface span's samples
// (nurbs/QxSamplePlanes.h), a surface's knot lines and span bases, and a
// curve's points at many parameters (geometry/QxBSplineBasisLanes.h). The
// eight-wide hierarchy walks choose AVX2 the same way (and the occlusion
// walk AVX-512: render/accel/QxTriangleBvh.h). Each lane takes the
// scalar operations in their order, so results are the same to the bit on
// any processor; the tests' digests and bit comparisons pin them.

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
