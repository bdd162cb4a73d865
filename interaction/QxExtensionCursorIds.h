#pragma once
// Cursor ids a command extension's mouse operation answers: a reserved range
// whose offset is one of Qt's standard cursor shapes (0 arrow … 21 drag
// link). The editing views turn them back into the shape.

inline constexpr int extensionCursorIdBase = 0x10000;
inline constexpr int extensionCursorShapeLast = 21;

// The id of a shape number; a number outside the standard shapes is the arrow.
inline constexpr int extensionCursorId(int shape) {
    return shape >= 0 && shape <= extensionCursorShapeLast ? extensionCursorIdBase + shape
                                                           : extensionCursorIdBase;
}

inline constexpr bool isExtensionCursorId(int id) {
    return id >= extensionCursorIdBase && id <= extensionCursorIdBase + extensionCursorShapeLast;
}
