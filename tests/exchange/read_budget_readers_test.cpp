// Every exchange reader pays for its figures and triangles out of the read's
// budget before it builds them: a file of one figure more than the budget
// allows (or one triangle more) is refused with the budget's message, and
// the same file reads within a budget that fits it exactly.

#include "tests/exchange/iges_test_file.h"
#include "tests/exchange/stl_test_support.h"
#include "tests/exchange/threeds_test_support.h"

#include "exchange/csv/QxCsvReader.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "exchange/obj/QxObjReader.h"
#include "exchange/stl/QxStlReader.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

// What outlives a read: the batch and its material are locals of readWithBudget, so just the
// figure count and the messages are kept.
struct BudgetRead {
    bool result = false;
    std::size_t figures = 0;
    std::vector<QxLoaderMessage> messages;
};

// Writes the bytes into the folder and runs one reader on them with the given budget. The budget
// has to be in the batch before the reader starts, since the reader draws on it as it goes.
BudgetRead readWithBudget(const WqzTestFolder& folder, const std::string& name,
                          const std::string& bytes, const QxFileReader& reader,
                          const QxReadBudget& budget) {
    const std::string path = writeExchangeFile(folder, name, bytes);
    QxMaterial material{u"first"};
    QxNativeReadBatch batch;
    batch.defaultMaterial = &material;
    batch.budget = budget;
    BudgetRead run;
    std::any data;
    std::atomic<bool> stop{false};
    // The context takes the messages of run itself, so what the reader reports is already in the
    // returned value.
    QxFileReadContext context{batch, path, bytes.size(), folder.path() + "/", nullptr, &stop,
                              true,  run.messages, &material, {}, data};
    run.result = reader(context);
    run.figures = batch.figures.size();
    return run;
}

// `count` groups of one triangle each.
std::string budgetObj(int count) {
    // All groups share these three vertices, so the figure and triangle counts both equal the
    // number of groups.
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < count; ++i)
        text += "g part" + std::to_string(i) + "\nf 1 2 3\n";
    return text;
}

// `count` point records.
std::string budgetCsv(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + ",0,0\n";
    return text;
}

// `count` mesh objects of one triangle each.
std::string budget3ds(int count) {
    // Each object carries the square's points but a single face, which keeps it at one triangle.
    std::vector<TdsChunk> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(tdsObject("object" + std::to_string(i),
                                    TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                      tdsFaces({{0, 1, 2}})})));
    const TdsBytes bytes = tdsFile(std::move(objects)).bytes();
    return std::string(bytes.begin(), bytes.end());
}

// `count` point entities.
std::string budgetIges(int count) {
    IgesTestFile file;
    for (int i = 0; i < count; ++i)
        file.add(116, std::to_string(i) + ".,0.,0.");
    return file.text();
}

// The bytes are copied by range, not as a C string, because binary STL holds zero bytes that would
// cut the text short.
std::string budgetBinaryStl(int facets) {
    const std::vector<std::uint8_t> bytes = makeBinaryStl(stlStrip(facets));
    return std::string(bytes.begin(), bytes.end());
}

// Far above the largest count in the table (6 triangles), so in the figure test the figure limit
// is the one that runs out.
constexpr std::uint64_t kBudgetManyTriangles = 1'000'000;

// One file and its exact cost. The tests subtract one from these counts to get a budget that just
// fails, so a count that is off by one breaks either the refused read or the fitting one.
struct BudgetCase {
    const char* what;
    const char* name;
    std::string bytes;
    QxFileReader reader;
    // The figures and triangles the file makes.
    std::uint64_t figures;
    std::uint64_t triangles;
};

// Figures and triangles differ by format: six OBJ groups cost 6 and 6, points cost no triangles, a
// CSV row of nine numbers is a triangle figure of its own, and an STL strip of 5 facets is one
// figure.
std::vector<BudgetCase> budgetCases() {
    return {
        {"OBJ groups", "groups.obj", budgetObj(6), readObjFile, 6, 6},
        {"CSV points", "points.csv", budgetCsv(6), readCsvFile, 6, 0},
        {"CSV triangles", "triangles.csv", "0,0,0,1,0,0,0,1,0\n1,0,0,2,0,0,1,1,0\n", readCsvFile, 2, 2},
        {"3DS objects", "objects.3ds", budget3ds(6), read3dsFileRow, 6, 6},
        {"STL text", "strip.stl", makeAsciiStl(stlStrip(5)), readStlFile, 1, 5},
        {"STL binary", "strip.stl", budgetBinaryStl(5), readStlFile, 1, 5},
        {"IGES points", "points.igs", budgetIges(6), readIgesFile, 6, 0},
    };
}

TEST(ReadBudgetReaders, OneFigureMoreThanTheBudgetIsRefused) {
    WqzTestFolder folder;
    for (const BudgetCase& c : budgetCases()) {
        // The budget takes triangles first, then figures. For the OBJ case this allows 5 of 6
        // figures; for STL it allows 0, so even a single figure is refused.
        const QxReadBudget tight(kBudgetManyTriangles, c.figures - 1);
        const BudgetRead refused = readWithBudget(folder, c.name, c.bytes, c.reader, tight);
        EXPECT_FALSE(refused.result) << c.what;
        EXPECT_EQ(refused.messages.size(), 1u) << c.what;
        // Guards the access to messages[0] below, and unlike an ASSERT lets the remaining formats
        // still be tested.
        if (refused.messages.size() != 1)
            continue;
        EXPECT_EQ(refused.messages[0].text, readBudgetMessage(tight)) << c.what;
        EXPECT_TRUE(refused.messages[0].warning) << c.what;

        const BudgetRead fits =
            readWithBudget(folder, c.name, c.bytes, c.reader, QxReadBudget(kBudgetManyTriangles, c.figures));
        EXPECT_TRUE(fits.result) << c.what;
        EXPECT_TRUE(fits.messages.empty()) << c.what;
        EXPECT_EQ(fits.figures, c.figures) << c.what;
    }
}

TEST(ReadBudgetReaders, OneTriangleMoreThanTheBudgetIsRefused) {
    WqzTestFolder folder;
    for (const BudgetCase& c : budgetCases()) {
        // Point files have nothing to refuse here, and 0 - 1 in an unsigned count would wrap to
        // the largest value, a budget without a practical limit.
        if (c.triangles == 0)
            continue;
        // The figure limit fits exactly, so the refusal can come from the triangles alone: the STL
        // strip gets 4 of its 5.
        const QxReadBudget tight(c.triangles - 1, c.figures);
        const BudgetRead refused = readWithBudget(folder, c.name, c.bytes, c.reader, tight);
        EXPECT_FALSE(refused.result) << c.what;
        EXPECT_EQ(refused.messages.size(), 1u) << c.what;
        if (refused.messages.size() != 1)
            continue;
        EXPECT_EQ(refused.messages[0].text, readBudgetMessage(tight)) << c.what;

        const BudgetRead fits =
            readWithBudget(folder, c.name, c.bytes, c.reader, QxReadBudget(c.triangles, c.figures));
        EXPECT_TRUE(fits.result) << c.what;
        EXPECT_EQ(fits.figures, c.figures) << c.what;
    }
}

} // namespace
