# Work-arounds for wrong code of the compiler in use, each found by a small
# program that runs at configure time.

include(CheckCXXSourceRuns)

# GCC 12.2 packs two neighbouring double -> float -> double roundings into one
# vector conversion when it vectorises a basic block (-O2 and up), then folds
# that pair of conversions away: both values keep their double bits. Points
# rounded to a file's single precision come out unrounded. Where the compiler
# does this, basic-block vectorisation stays off in optimised builds (Debug
# builds do not vectorise).
set(km_saved_required_flags "${CMAKE_REQUIRED_FLAGS}")
set(CMAKE_REQUIRED_FLAGS "-O2")
check_cxx_source_runs([=[
__attribute__((noinline)) void roundPair(double* __restrict out, const double* __restrict in) {
    out[0] = static_cast<float>(in[0]);
    out[1] = static_cast<float>(in[1]);
}
int main(int argc, char**) {
    const double in[2] = {0.1 * argc, 0.3 * argc};
    double out[2] = {0.0, 0.0};
    roundPair(out, in);
    // Neither value is exact in single precision.
    return out[0] != in[0] && out[1] != in[1] ? 0 : 1;
}
]=] KM_COMPILER_ROUNDS_FLOAT_PAIRS)
set(CMAKE_REQUIRED_FLAGS "${km_saved_required_flags}")
if(NOT KM_COMPILER_ROUNDS_FLOAT_PAIRS)
  message(STATUS "The compiler drops paired float roundings when it vectorises "
                 "basic blocks: -fno-tree-slp-vectorize")
  target_compile_options(km_build_settings INTERFACE
                         $<$<NOT:$<CONFIG:Debug>>:-fno-tree-slp-vectorize>)
endif()

# GCC 12's optimiser reports the standard library's own string copies, once
# inlined (a string assigned from a literal, a table of texts), as out of
# bounds or overlapping: false positives of its bounds, string-overflow and
# restrict warnings in libstdc++'s basic_string, gone in GCC 13. They are left
# out of optimised builds only; the sanitizer build runs the same code with
# every access checked and keeps every warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(km_build_settings INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
endif()
