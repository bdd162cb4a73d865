// The one test for a native document's name.

#include "document/QxNativeDocumentName.h"

#include <gtest/gtest.h>

// Runs a table of paths through hasNativeDocumentExtension and prints the path on a mismatch.
TEST(NativeDocumentName, OnlyTheFileNamesLastExtensionCountsInAnyCase) {
    // A bare ".kme" counts as native, while "/d.kme/x" does not, because there the extension
    // belongs to the folder.
    const std::pair<const char*, bool> cases[] = {
        {"/d/x.kme", true},  {"/d/x.KME", true},      {"x.KmE", true},
        {".kme", true},      {"/d/.kme", true},       {"", false},
        {"/d/x.dxf", false}, {"/d/x.kme.bak", false}, {"/d/x.kmes", false},
        {"/d/x.km", false},  {"/d/x", false},         {"/d/x.", false},
        {"/d.kme/x", false}, {"/d.kme/", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(hasNativeDocumentExtension(path), expected) << path;
}
