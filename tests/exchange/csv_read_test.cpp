// Reading CSV files: the first line's field count chooses points, segments or
// triangles; a later line of another count ends the read with success.

#include "document/QxWqzFileIO.h"
#include "exchange/csv/QxCsvReader.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/QxExchangeReaders.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/stopping_progress_sink.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <string>
#include <vector>

namespace {

// One reader call on the calling thread, with its own batch.
struct CsvReadRun {
    // The context is tied to this object's own batch, messages, material and stop flag, so after
    // read() the results are found in the run's members.
    explicit CsvReadRun(const std::string& path)
        : context{batch, path, 0, "", nullptr, &stop, true, messages, &material, {}, data} {
        // The size is filled in from the file's real content, since it is the total that the
        // progress texts show.
        context.byteSize = readExchangeFile(path).size();
    }
    bool read() { return readCsvFile(context); }
    // Keeps the order of the batch and passes over figures that are not points, so a size check on
    // the result also checks the kind.
    std::vector<Qx3DPoint> points() const {
        std::vector<Qx3DPoint> out;
        for (const auto& f : batch.figures)
            if (auto* p = dynamic_cast<QxPointFigure*>(f.get()))
                out.push_back(p->getPoint());
        return out;
    }

    QxMaterial material{u"first"};
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any data;
    std::atomic<bool> stop{false};
    // Declared last because members are built in declaration order, and the initializer of the
    // context uses the ones above.
    QxFileReadContext context;
};

// Compares exactly, without a tolerance, so it suits values that a double holds exactly, such as
// -0.5 and 100.
void expectCsvPoint(const Qx3DPoint& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

TEST(CsvReadTest, FieldCountsChooseTheKind) {
    WqzTestFolder folder;
    // Separators before or between fields collapse, so ", 1,, 2 ,\t3" is one point. A comma after
    // the last field does change the count: "1,2,3," is refused as a first line and ends the read
    // as a later one. Rows with type -1 expect no figures, so that value is never compared.
    const struct {
        const char* label;
        std::string text;
        bool result;
        std::size_t figures;
        int type;
        // Counts from the line that ended the read, leaving out blank ones: after "1,2,3" an empty
        // line and "4,5,6" give 1, while "4,5,6," and "7,8,9" give 2. Rows that leave it out
        // expect 0.
        std::uint64_t unreadLines = 0; // counted as skipped "lines"
    } cases[] = {
        {"mixed separators", "1 2 3\r\n4,5,6\r\n7\t8\t9\r\n", true, 3, kFigurePoint},
        {"runs of separators", ", 1,, 2 ,\t3\n", true, 1, kFigurePoint},
        {"trailing comma first", "1,2,3,\n4,5,6\n", false, 0, -1},
        {"segments then triangles", "1,2,3,4,5,6\n1,2,3,4,5,6,7,8,9\n", true, 1,
         kFigureLineSegment, 1},
        {"triangles", "0,0,0,1,0,0,0,1,0\n", true, 1, kFigureTriangle},
        {"empty middle line", "1,2,3\n\n4,5,6\n", true, 1, kFigurePoint, 1},
        {"trailing comma later", "1,2,3\n4,5,6,\n7,8,9\n", true, 1, kFigurePoint, 2},
        {"blank lines at the end", "1,2,3\n\n \t\n", true, 1, kFigurePoint, 0},
        {"empty first line", "\n1,2,3\n", false, 0, -1},
        {"empty file", "", false, 0, -1},
        {"four fields", "1,2,3,4\n", false, 0, -1},
        {"no line end at the end", "1,2,3\n4,5,6", true, 2, kFigurePoint},
    };
    for (const auto& c : cases) {
        CsvReadRun run(writeExchangeFile(folder, "in.csv", c.text));
        EXPECT_EQ(run.read(), c.result) << c.label;
        // A refused file says why.
        ASSERT_EQ(run.messages.size(), c.result ? 0u : 1u) << c.label;
        if (!c.result) {
            EXPECT_EQ(run.messages[0].text, wqzDamagedMessage) << c.label;
        }
        EXPECT_EQ(run.batch.skipped.count("lines"), c.unreadLines) << c.label;
        ASSERT_EQ(run.batch.figures.size(), c.figures) << c.label;
        for (const auto& f : run.batch.figures) {
            EXPECT_EQ(f->getType(), c.type) << c.label;
            // Compares addresses: the figures share the material given in the context and do not
            // get one of their own.
            EXPECT_EQ(f->getMaterial(), &run.material) << c.label;
        }
    }
}

TEST(CsvReadTest, NumbersAndShapes) {
    WqzTestFolder folder;
    // The last line shows that a field which is no number reads as 0 and does not refuse the file,
    // while "1e2" and "-.5" are read as usual.
    CsvReadRun points(writeExchangeFile(folder, "p.csv", "1 2 3\n4,5,6\n7\t8\t9\nabc,1e2,-.5\n"));
    ASSERT_TRUE(points.read());
    const std::vector<Qx3DPoint> read = points.points();
    ASSERT_EQ(read.size(), 4u);
    expectCsvPoint(read[0], 1, 2, 3);
    expectCsvPoint(read[1], 4, 5, 6);
    expectCsvPoint(read[2], 7, 8, 9);
    expectCsvPoint(read[3], 0, 100, -0.5);

    CsvReadRun segments(writeExchangeFile(folder, "s.csv", "1,2,3,4,5,6\n"));
    ASSERT_TRUE(segments.read());
    // Using at() makes an empty batch throw, which fails the test, where indexing would be
    // undefined.
    const auto* segment = dynamic_cast<QxLineSegmentFigure*>(segments.batch.figures.at(0).get());
    ASSERT_NE(segment, nullptr);
    const auto* shape = static_cast<const Qx3DSegment*>(segment->getShape());
    expectCsvPoint(shape->getStart(), 1, 2, 3);
    expectCsvPoint(shape->getEnd(), 4, 5, 6);

    CsvReadRun triangles(writeExchangeFile(folder, "t.csv", "1,2,3,4,5,6,7,8,9\n"));
    ASSERT_TRUE(triangles.read());
    const auto* triangle = dynamic_cast<QxTriangleFigure*>(triangles.batch.figures.at(0).get());
    ASSERT_NE(triangle, nullptr);
    expectCsvPoint(triangle->getTriangle().getVertex0(), 1, 2, 3);
    expectCsvPoint(triangle->getTriangle().getVertex1(), 4, 5, 6);
    expectCsvPoint(triangle->getTriangle().getVertex2(), 7, 8, 9);
}

TEST(CsvReadTest, LongLinesContinueAsTheNextLine) {
    WqzTestFolder folder;
    // A first line of 4094 blanks then "1,2,3": the blanks fill the first
    // read (no field), so the file is refused.
    CsvReadRun padded(writeExchangeFile(folder, "a.csv", std::string(4094, ' ') + "1,2,3\n"));
    EXPECT_FALSE(padded.read());
    // A later line over the limit splits into records of its own.
    std::string text = "1,2,3\n";
    // Four characters plus 4090 digits fill one read exactly, so the tail ",7,8" starts the next
    // record. The number is far too large for a double, which is why only the count of points is
    // checked below.
    std::string longLine = "4,5," + std::string(4090, '6'); // 4094 characters
    text += longLine + ",7,8\n";
    CsvReadRun split(writeExchangeFile(folder, "b.csv", text));
    EXPECT_TRUE(split.read());
    // "1,2,3" and the long line's first 4094 characters "4,5,666…" are
    // points; its tail ",7,8" has two fields and ends the read.
    ASSERT_EQ(split.points().size(), 2u);
}

TEST(CsvReadTest, StopRequestFailsTheRead) {
    WqzTestFolder folder;
    std::string text;
    // A million lines of six bytes make the 6000000 in the expected text, far more than is read
    // before the stop.
    for (int i = 0; i < 1000000; ++i)
        text += "1,2,3\n";
    CsvReadRun run(writeExchangeFile(folder, "big.csv", text));
    // The sink needs the run's stop flag, so it is created after the run and attached to the
    // context afterwards.
    StopAtFirstTextSink sink(run.stop);
    run.context.progress = &sink;
    EXPECT_FALSE(run.read());
    // The first line reported "6 / 6000000バイト" and the read stopped there.
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], u"6 / 6000000バイト");
    // 6 of 6000000 bytes is far below one percent, so 0 is reported.
    EXPECT_EQ(sink.percents, std::vector<int>{0});
    // The line that triggered the report still left its point in the batch; a stopped read does
    // not empty it.
    EXPECT_EQ(run.batch.figures.size(), 1u); // dropped with the batch by the loader
}

TEST(CsvReadTest, ProgressEveryMillionBytes) {
    WqzTestFolder folder;
    std::string text;
    for (int i = 0; i < 400000; ++i)
        text += "1,2,3\n"; // 6 bytes counted per line
    CsvReadRun run(writeExchangeFile(folder, "p.csv", text));
    // More points than the program's figure budget allows: this run's
    // budget takes them all.
    run.batch.budget = QxReadBudget(maxReadTriangles, 400000);
    FakeProgressSession::Sink sink;
    run.context.progress = &sink;
    ASSERT_TRUE(run.read());
    EXPECT_EQ(run.batch.figures.size(), 400000u);
    // Reports at 6, then past 1e6 and 2e6 bytes, never past the file's size.
    ASSERT_EQ(sink.texts.size(), 3u);
    // Reports come at line ends, and 166667 lines of 6 bytes are the first to pass one million. In
    // the same way 333334 lines give 2000004.
    EXPECT_EQ(sink.texts[1], u"1000002 / 2400000バイト");
    EXPECT_EQ(sink.texts[2], u"2000004 / 2400000バイト");
    // 1000002 of 2400000 bytes is 41.67 percent, cut down to 41.
    EXPECT_EQ(sink.progress[1], 41);
}

class CsvImportTest : public DocumentFixture {
protected:
    // The reader table outlives a single test, so the destructor resets it and later tests do not
    // see these readers.
    CsvImportTest() { registerExchangeReaders(); }
    ~CsvImportTest() override { resetFileReaderTable(); }
};

TEST_F(CsvImportTest, ImportIsOneUndoStepWithTheDefaultMaterial) {
    const std::string path = writeExchangeFile(root, "pts.csv", "1,2,3\r\n4,5,6\r\n");
    const std::size_t before = document->getFigureList().size();
    ASSERT_TRUE(importFileWithUndo(path, *document));
    ASSERT_EQ(document->getFigureList().size(), before + 2);
    EXPECT_EQ(document->getFigureList().back()->getMaterial(), document->getMaterialList().front());
    // A single undo must remove both points, which shows that the import was recorded as one step.
    document->undoLastEdit();
    EXPECT_EQ(document->getFigureList().size(), before);
}

TEST_F(CsvImportTest, RefusedFileSaysWhy) {
    const std::string path = writeExchangeFile(root, "bad.csv", "1,2,3,\n");
    EXPECT_FALSE(importFileWithUndo(path, *document));
    // The refusal is shown as a plain message; the error list stays empty, so the user is told
    // once.
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{wqzDamagedMessage});
    EXPECT_TRUE(document->getFigureList().empty());
}

} // namespace
