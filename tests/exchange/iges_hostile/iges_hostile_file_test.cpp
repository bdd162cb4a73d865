// Damaged and hostile IGES files: a fixed-seed corpus of mutations of a valid
// model (cuts inside records, wrong section letters, counts and pointers set
// to 0, −1, odd and even neighbours and 2^31 − 1, Hollerith counts beyond the
// text) and matrix and subfigure cycles. The reader never crashes, never asks
// for more than the cap, and joins its pool before it returns (ASan sees any
// figure a worker still shapes after the read); the test's own time limit
// catches a hang.

#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/exchange/iges_read_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Every kind of entity the reader knows, with chains and cycles.
IgesTestFile igesHostileSeed() {
    IgesTestFile f;
    // The second pair of digits in the status, 01, marks an entity as physically dependent: it
    // belongs to the entity that refers to it and is not a figure of its own.
    const auto dependent = [&f](int number) {
        f.entity(number).status = "00010000";
        return number;
    };
    const int m1 = f.add(124, "1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.");
    const int m2 = f.add(124, "0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,2.", m1);
    // Closes a cycle, m1 to m2 and back, and can only be set once m2 has its number. Each entity
    // below that uses either matrix leads the reader into it, and the seed must still read without
    // a message.
    f.entity(m1).matrix = m2;
    const int colour = f.add(314, "100.,50.,0.");
    // A negative colour points to a colour entity by its number; a positive one, like the 3 of the
    // line below, is one of the fixed IGES colours.
    const int point = f.add(116, "1.,2.,3.", m2, -colour);
    const int line = dependent(f.add(110, "0.,0.,0.,1.,0.,0.", m1, 3));
    const int arc = dependent(f.add(100, "0.,0.,0.,1.,0.,0.,1.", 0, 2));
    const int copious = dependent(f.add(106, "2,3,0.,0.,0.,1.,0.,0.,1.,1.,0.", 0, 0, 12));
    const int spline = dependent(f.add(112, "6,3,3,1,0.,2.,0.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0."));
    // Runs from (0.2, 0.2) to (0.8, 0.2), inside the unit square. The patch below is that same
    // square in space and in its parameters, so this one curve can serve as both the model curve
    // and the parameter curve of a boundary.
    const int curve =
        dependent(f.add(126, "1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.2,0.2,0.,0.8,0.2,0.,0.,1."));
    f.add(102, "5," + std::to_string(line) + "," + std::to_string(arc) + "," +
                   std::to_string(copious) + "," + std::to_string(spline) + "," +
                   std::to_string(curve));
    const int patch = dependent(f.add(
        128, "1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.,0.,"
             "1.,1.,0.,0.,1.,0.,1."));
    const int boundary =
        dependent(f.add(141, "1,1," + std::to_string(patch) + ",1," + std::to_string(curve) +
                                 ",1,1," + std::to_string(curve)));
    f.add(143, "1," + std::to_string(patch) + ",1," + std::to_string(boundary));
    const int onSurface =
        dependent(f.add(142, "0," + std::to_string(patch) + "," + std::to_string(curve) + "," +
                                 std::to_string(curve) + ",1"));
    f.add(144, std::to_string(patch) + ",1,1," + std::to_string(onSurface) + "," +
                   std::to_string(onSurface));
    const int axis = dependent(f.add(110, "0.,0.,0.,0.,0.,1."));
    const int revolution =
        dependent(f.add(120, std::to_string(axis) + "," + std::to_string(line) + ",0.,3.5"));
    f.add(144, std::to_string(revolution) + ",1,0," + std::to_string(onSurface));
    f.add(122, std::to_string(curve) + ",0.,0.,5.");
    f.add(118, std::to_string(line) + "," + std::to_string(curve) + ",0,0");
    const int location = dependent(f.add(116, "0.,0.,0."));
    const int normal = dependent(f.add(123, "0.,0.,1."));
    f.add(190, std::to_string(location) + "," + std::to_string(normal), m1);
    f.add(198, std::to_string(location) + "," + std::to_string(normal) + ",5.,1.");
    // A one-face solid on the plane with a loop of the curve.
    const int edges = dependent(f.add(504, "1," + std::to_string(curve) + ",0,0,0,0"));
    const int plane =
        dependent(f.add(190, std::to_string(location) + "," + std::to_string(normal)));
    const int loop =
        dependent(f.add(508, "1,0," + std::to_string(edges) + ",1,1,1,0," + std::to_string(curve)));
    const int face = dependent(f.add(510, std::to_string(plane) + ",1,1," + std::to_string(loop)));
    const int shell = dependent(f.add(514, "1," + std::to_string(face) + ",1"));
    f.add(186, std::to_string(shell) + ",1,0");
    // Subfigures holding each other, and a group.
    const int instanceA = dependent(f.add(408, "0,1.,0.,0.,1."));
    const int definitionA =
        f.add(308, "0,1HA,2," + std::to_string(point) + "," + std::to_string(instanceA));
    const int instanceB = dependent(f.add(408, std::to_string(definitionA) + ",0.,1.,0.,1."));
    const int definitionB = f.add(308, "0,1HB,1," + std::to_string(instanceB));
    // Closes the subfigure cycle: A holds an instance of B, and B holds an instance of A. A reader
    // that expands instances without noticing this never ends.
    f.entity(instanceA).parameters = std::to_string(definitionB) + ",1.,0.,0.,1.";
    f.add(408, std::to_string(definitionB) + ",2.,2.,2.,1.", m2);
    f.add(402, "2," + std::to_string(point) + "," + std::to_string(line), 0, 0, 7);
    return f;
}

// Empty fields are kept, and an empty text gives one empty token. The result is therefore never
// empty, which the mutation test relies on when it takes a remainder by its size.
std::vector<std::string> igesHostileTokens(const std::string& parameters) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t end; (end = parameters.find(',', start)) != std::string::npos; start = end + 1)
        tokens.push_back(parameters.substr(start, end - start));
    tokens.push_back(parameters.substr(start));
    return tokens;
}

// The inverse of igesHostileTokens, so tokens that were not changed come back as the same text. An
// empty list gives an empty text.
std::string igesHostileJoin(const std::vector<std::string>& tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        out += (i == 0 ? "" : ",") + tokens[i];
    return out;
}

// Whether the read succeeds is left open, since a mutation may leave a valid file. A crash ends
// the program, and the one expectation is that no request exceeded the cap. The record is reset
// first, so that earlier reads do not count.
void igesHostileRead(const std::string& text, const std::string& what) {
    hostileAllocation::resetRecord();
    IgesReadRun run;
    run.read(text);
    EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u) << what;
}

// Definitions D0 … D`levels` where each Di holds `fanOut` instances of
// D(i+1) and the last holds a point; one top-level instance of D0.
IgesTestFile igesHostileNestedParts(int levels, int fanOut) {
    IgesTestFile f;
    // Built from the leaf up, because a definition must name the numbers of its instances. For
    // levels = 2 and fanOut = 2 that makes 3 definitions, 5 instances and 4 placed points.
    const int point = f.add(116, "1.,2.,3.");
    f.entity(point).status = "00010000";
    int definition = f.add(308, "0,4HLEAF,1," + std::to_string(point));
    for (int level = levels - 1; level >= 0; --level) {
        std::string members;
        for (int k = 0; k < fanOut; ++k) {
            const int instance = f.add(408, std::to_string(definition) + ",1.,0.,0.,1.");
            f.entity(instance).status = "00010000";
            members += "," + std::to_string(instance);
        }
        // The first parameter is the nesting depth, and each definition states 0 whatever its real
        // depth. A reader learns the true depth only by following the instances.
        definition = f.add(308, "0,1HD," + std::to_string(fanOut) + members);
    }
    f.add(408, std::to_string(definition) + ",0.,0.,0.,1.");
    return f;
}

// A read of `file` into a batch with the given output budget.
bool igesHostileReadWithBudget(IgesReadRun& run, const IgesTestFile& file,
                               const QxReadBudget& budget) {
    // Sets up the context by hand, because the budget has to be in the batch before the read
    // starts. Batch and messages are renewed so that nothing of an earlier read remains. The batch
    // points to the run's material, so the run must outlive it.
    writeExchangeFile(run.folder, "budget.igs", file.text());
    const std::string path = run.folder.file("budget.igs");
    run.batch = QxNativeReadBatch();
    run.batch.defaultMaterial = &run.firstMaterial;
    run.batch.budget = budget;
    run.messages.clear();
    QxFileReadContext context{run.batch,          path,        0,    run.folder.path() + "/",
                              nullptr,            &run.stop,   true, run.messages,
                              &run.firstMaterial, run.options, run.readerData};
    std::error_code ec;
    context.byteSize = std::filesystem::file_size(path, ec);
    return readIgesFile(context);
}

} // namespace

TEST(IgesHostileFiles, SubfigureChainsDeeperThanTheCapAreRefused) {
    // Each case's allocations are bounded: a reachability kept per
    // definition made a chain of 4,000 ask for millions of set nodes.
    struct Case {
        int levels;
        bool read;
    };
    // The first two cases lie on either side of the cap, which pins the limit exactly; the third
    // is far beyond it.
    for (const Case c : {Case{maxIgesSubfigureNesting, true},
                         Case{maxIgesSubfigureNesting + 1, false}, Case{4000, false}}) {
        IgesReadRun run;
        hostileAllocation::failRequestAfter(2'000'000);
        const bool read = run.read(igesHostileNestedParts(c.levels, 1));
        // Taken before the counter is set back, and the counter is set back before the
        // expectations, so that their own allocations are not limited.
        const long left = hostileAllocation::requestsLeft();
        hostileAllocation::failRequestAfter(0);
        EXPECT_GT(left, 0) << c.levels;
        EXPECT_EQ(read, c.read) << c.levels;
        if (c.read) {
            // The definitions D0 to D(levels - 1) and the leaf, hence one more than levels.
            EXPECT_EQ(run.batch.parts.size(), static_cast<std::size_t>(c.levels) + 1);
            EXPECT_TRUE(run.messages.empty()) << c.levels;
        } else {
            ASSERT_EQ(run.messages.size(), 1u) << c.levels;
            EXPECT_EQ(run.messages[0].text, igesNestingMessage) << c.levels;
        }
    }
}

TEST(IgesHostileFiles, NestedPartsExpandingPastTheBudgetAreRefused) {
    // Forty levels of two instances each: 2^40 placed points from a file of
    // a few kilobytes. A tree that expands within the budget still reads.
    for (const int levels : {40, 10}) {
        IgesReadRun run;
        const bool read = run.read(igesHostileNestedParts(levels, 2));
        if (levels == 10) {
            EXPECT_TRUE(read);
            // Ten levels and the leaf: each definition becomes one part, however often it is
            // placed. Expanded, the tree has 2^10 = 1024 points.
            EXPECT_EQ(run.batch.parts.size(), 11u);
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_TRUE(run.messages[0].text.starts_with(readBudgetMessage(QxReadBudget())));
    }
}

TEST(IgesHostileFiles, RepeatedMembersArePaidForEachUse) {
    // A polygon of 100 points listed 100 times by a composite curve, a
    // subfigure definition or a group: each use counts its points against
    // the budget (here 10,000), so the file is refused, not expanded.
    std::string points;
    // The points (0,0,0) to (99,0,0). 100 uses of them make 10,000 points, which is all of the
    // first budget and a tenth of the second.
    for (int k = 0; k < 100; ++k)
        points += "," + std::to_string(k) + ".,0.,0.";
    for (const int holder : {102, 308, 402}) {
        IgesTestFile f;
        const int polygon = f.add(106, "2,100" + points, 0, 0, 12);
        f.entity(polygon).status = "00010000";
        std::string uses;
        for (int k = 0; k < 100; ++k)
            uses += "," + std::to_string(polygon);
        if (holder == 102)
            f.add(102, "100" + uses);
        else if (holder == 308)
            f.add(308, "0,1HR,100" + uses);
        else
            f.add(402, "100" + uses, 0, 0, 7);
        IgesReadRun run;
        EXPECT_FALSE(igesHostileReadWithBudget(run, f, QxReadBudget(10'000, 1'000))) << holder;
        ASSERT_EQ(run.messages.size(), 1u) << holder;
        EXPECT_EQ(run.messages[0].text, readBudgetMessage(QxReadBudget(10'000, 1'000))) << holder;
        // Within the budget the same file reads.
        IgesReadRun whole;
        EXPECT_TRUE(igesHostileReadWithBudget(whole, f, QxReadBudget(100'000, 1'000))) << holder;
    }
}

TEST(IgesHostileFiles, TheSeedReadsWhole) {
    // The mutation tests mean something only if the unchanged file is accepted, cycles included;
    // otherwise they would exercise little more than an early refusal.
    IgesReadRun run;
    ASSERT_TRUE(run.read(igesHostileSeed())) << (run.messages.empty() ? "" : "message");
    EXPECT_TRUE(run.messages.empty());
    EXPECT_GT(run.count(), 10u);
    // The definitions A and B, each read once although they hold each other.
    EXPECT_EQ(run.batch.parts.size(), 2u);
}

TEST(IgesHostileFiles, CutsAndSectionLettersNeitherCrashNorOverAllocate) {
    const std::string seed = igesHostileSeed().text();
    // The step grows with the position: 0, 1, 2, 3, 4, 6, 8, 11, 14, 18 and so on. Cuts are dense
    // in the first record and then about a quarter further each time.
    for (std::size_t cut = 0; cut < seed.size(); cut += 1 + cut / 4)
        igesHostileRead(seed.substr(0, cut), "cut at " + std::to_string(cut));
    // A fixed seed and plain remainders give the same files on every platform, so the round named
    // in a failure can be repeated. The distributions of the standard library would not promise
    // that.
    std::mt19937 random(63);
    for (int round = 0; round < 100; ++round) {
        std::string text = seed;
        const std::size_t line = random() % (text.size() / 81);
        text[line * 81 + 72] = "SGDPTX"[random() % 6];
        // Every third round also puts a zero byte or a carriage return at a random place, which
        // may fall on a line end and so join two records.
        if (round % 3 == 0)
            text[random() % text.size()] = static_cast<char>(random() % 3 == 0 ? 0 : '\r');
        igesHostileRead(text, "letters, round " + std::to_string(round));
    }
}

TEST(IgesHostileFiles, MutatedCountsAndPointersNeitherCrashNorOverAllocate) {
    const IgesTestFile seed = igesHostileSeed();
    // 9999999999999999999 exceeds a signed 64-bit integer, and 1e300 exceeds any integer type. 99H
    // announces 99 characters that do not follow, and 3Hab announces three but has two, so its
    // text swallows the comma behind it.
    const std::vector<std::string> values{
        "0",     "-1",  "1",   "2",          "3",           "4",
        "5",     "6",   "7",   "2147483647", "-2147483648", "9999999999999999999",
        "1e300", "99H", "3Hab"};
    std::mt19937 random(631);
    // Counts all records of the file, not only the directory, so some numbers drawn below belong
    // to no entity. Those are skipped, and a round may make fewer changes than planned.
    const int entities = static_cast<int>(seed.text().size() / 81);
    for (int round = 0; round < 160; ++round) {
        // A fresh copy, so that changes do not pile up from round to round.
        IgesTestFile file = seed;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes; ++k) {
            const int number =
                2 * static_cast<int>(random() % static_cast<unsigned>(entities / 2 + 1)) + 1;
            IgesTestEntity* e = nullptr;
            try {
                e = &file.entity(number);
            } catch (const std::out_of_range&) {
                continue;
            }
            switch (random() % 4) {
            case 0:
            case 1: {
                auto tokens = igesHostileTokens(e->parameters);
                // The right side of an assignment is evaluated first, so the value is drawn before
                // the position; the sequence of draws is therefore the same with every compiler.
                tokens[random() % tokens.size()] = values[random() % values.size()];
                e->parameters = igesHostileJoin(tokens);
                break;
            }
            case 2:
                // From -1 to 7: a negative number, 0 for no matrix, even numbers that name no
                // entity, and odd ones that may lead to an entity of another type or to the entity
                // itself.
                e->matrix = static_cast<int>(random() % 9) - 1;
                break;
            default: {
                auto tokens = igesHostileTokens(e->parameters);
                // Cuts the list to a random length from 0 to its present size: five tokens may
                // become none, or stay five.
                tokens.resize(random() % (tokens.size() + 1));
                e->parameters = igesHostileJoin(tokens);
                break;
            }
            }
        }
        igesHostileRead(file.text(), "round " + std::to_string(round));
    }
}
