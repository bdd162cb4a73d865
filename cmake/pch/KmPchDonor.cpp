// The translation unit of a precompiled-header donor (cmake/KmProject.cmake):
// the donor target exists to build one precompiled header that every target
// compiled with the same flags reuses. It has no code of its own.
