// Material files whose length fields declare far more than the file holds
// (a parameter block of 2^31 bytes, strings and chunks of 2^31 and 2^32 − 1
// bytes): each is refused with code 2 before anything of the declared size
// is allocated. The program's allocation guard records every request, so a
// reader that sized a buffer from the file would show here even when it
// later caught the failure.

#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialFile.h"
#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/materials/material_file_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// No request of a read of these small files comes near this.
constexpr std::size_t kmmHostileSmallRequest = 4096;

struct KmmHostileCase {
    const char* what;
    std::function<void(KmmTestBytes&)> build; // after the magic
};

// The effect list's chunks around one effect: the identifier "id" (a chunk
// of 6 + 10 bytes) and a block chunk whose body is `blockBody` bytes.
void kmmHostileEffectHeaders(KmmTestBytes& b, std::uint32_t blockBody) {
    const std::uint32_t effect = (6 + 10) + (6 + blockBody);
    b.chunk(0x1000, 6 + effect).chunk(0x1010, effect);
    b.chunk(0x1011, 10).string16(u"id");
    b.chunk(0x1012, blockBody);
}

// An effect whose block declares `declared` bytes and holds four.
void kmmHostileEffectWithBlock(KmmTestBytes& b, std::uint32_t declared) {
    kmmHostileEffectHeaders(b, 2 + 4 + 4);
    b.u16(3).u32(declared).raw({1, 2, 3, 4});
}

const std::vector<KmmHostileCase>& kmmHostileCases() {
    static const std::vector<KmmHostileCase> cases = {
        {"block of 2^31 bytes", [](KmmTestBytes& b) { kmmHostileEffectWithBlock(b, 0x80000000u); }},
        {"block of 2^31 - 1 bytes", [](KmmTestBytes& b) { kmmHostileEffectWithBlock(b, 0x7FFFFFFFu); }},
        {"block of 2^32 - 1 bytes", [](KmmTestBytes& b) { kmmHostileEffectWithBlock(b, 0xFFFFFFFFu); }},
        {"block one byte above what is left", [](KmmTestBytes& b) { kmmHostileEffectWithBlock(b, 5); }},
        {"name of 2^31 bytes", [](KmmTestBytes& b) { b.chunk(0x0005, 10).u16(2).u32(0x80000000u).raw({0x41, 0, 0x42, 0}); }},
        {"name of 2^32 - 2 bytes", [](KmmTestBytes& b) { b.chunk(0x0005, 10).u16(2).u32(0xFFFFFFFEu).raw({0x41, 0, 0x42, 0}); }},
        {"identifier of 2^31 bytes",
         [](KmmTestBytes& b) {
             b.chunk(0x1000, 6 + 6 + 8).chunk(0x1010, 6 + 8);
             b.chunk(0x1011, 8).u16(2).u32(0x80000000u).raw({0x41, 0});
         }},
        {"name chunk of 2^31 bytes", [](KmmTestBytes& b) { b.chunk(0x0005, 0x80000000u).string16(u"ab"); }},
        {"effect list of 2^32 - 1 bytes", [](KmmTestBytes& b) { b.chunk(0x1000, 0xFFFFFFFFu).chunk(0x1010, 0); }},
        {"sub-chunk of 2^31 bytes inside the specular chunk",
         [](KmmTestBytes& b) { b.chunk(0x0030, 5 + 10).color(1, 1, 1).chunk(0x0040, 0x80000000u).f32(1); }},
    };
    return cases;
}

TEST(KmmHostileFileTest, HugeDeclaredLengthsAreRefusedBeforeAnyAllocation) {
    MaterialFileTestFolder folder;
    const std::string path = folder.file("hostile.kmm");
    {
        // The effect's chunks themselves are sound: with its true length the
        // block reads, so the cases below fail at the length they name.
        KmmTestBytes sound;
        sound.magic();
        kmmHostileEffectWithBlock(sound, 4);
        writeMaterialTestFile(path, sound.bytes);
        QxMaterial target(u"");
        ASSERT_EQ(readMaterialFile(path, target), materialFileRead);
        ASSERT_EQ(target.getEffectCount(), 1);
        EXPECT_EQ(target.getEffect(0)->size, 4);
    }
    for (const KmmHostileCase& c : kmmHostileCases()) {
        SCOPED_TRACE(c.what);
        KmmTestBytes bytes;
        bytes.magic();
        c.build(bytes);
        writeMaterialTestFile(path, bytes.bytes);
        QxMaterial target(u"");
        hostileAllocation::resetRecord();
        const int result = readMaterialFile(path, target);
        const std::size_t largest = hostileAllocation::largestRequest();
        EXPECT_EQ(result, materialFileDamaged);
        EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
        EXPECT_LT(largest, kmmHostileSmallRequest) << "largest request " << largest;
        EXPECT_EQ(target.getEffectCount(), 0);
    }
}

// The guard does see the reader's copies: a block of 70000 bytes that the
// file really holds is read and copied.
TEST(KmmHostileFileTest, ABlockTheFileHoldsIsCopiedUnderTheGuard) {
    constexpr std::uint32_t size = 70000;
    KmmTestBytes b;
    b.magic();
    kmmHostileEffectHeaders(b, 2 + 4 + size);
    b.u16(3).u32(size);
    b.bytes.resize(b.bytes.size() + size, 0x5A);
    MaterialFileTestFolder folder;
    const std::string path = folder.file("real-block.kmm");
    writeMaterialTestFile(path, b.bytes);
    QxMaterial target(u"");
    hostileAllocation::resetRecord();
    ASSERT_EQ(readMaterialFile(path, target), materialFileRead);
    EXPECT_GE(hostileAllocation::largestRequest(), std::size_t{size});
    EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
    ASSERT_EQ(target.getEffectCount(), 1);
    EXPECT_EQ(target.getEffect(0)->size, static_cast<int>(size));
    EXPECT_EQ(target.getEffect(0)->data[size - 1], 0x5A);
}

} // namespace
