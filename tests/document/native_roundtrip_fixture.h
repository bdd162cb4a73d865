#pragma once
// A whole scene with a figure of most kinds and the objects around them
// (materials, a texture, groups with joints, nested parts, user coordinate
// systems, eye positions, settings), and a comparison of two scenes at the
// precision the native file keeps. The round-trip tests use it; the fuzz
// corpus starts from the file it writes.

#include "document/CMy3DViewDoc.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

// Identifiers of the test plug-ins the scene binds: two functional
// materials (one scalar parameter each) and a background.
inline constexpr const char16_t* roundTripEffectA = u"km.test.roundtrip-effect-a";
inline constexpr const char16_t* roundTripEffectB = u"km.test.roundtrip-effect-b";
inline constexpr const char16_t* roundTripBackground = u"km.test.roundtrip-background";

// Registers those plug-ins unless they are registered already. The scene
// registers them itself; a reading side that cleared the registry calls it
// again before opening the file.
void registerRoundTripPlugins();

// Fills an empty document (its default material kept) and the settings its
// view manager holds.
void fillRoundTripScene(CMy3DViewDoc& document, FakeViewManager& views);

// Equal lists, figure kinds, vertices (as floats), visibility, selection,
// material and group names, part members, systems, eye positions and the
// settings the file carries.
::testing::AssertionResult sameScene(CMy3DViewDoc& expected, FakeViewManager& expectedViews,
                                     CMy3DViewDoc& actual, FakeViewManager& actualViews);
