/*
 * Drives the export frame with fake prompts and views and a writer callback, then compares the
 * outcome with the file on disk, the error messages and the recent entries. A test first queues a
 * path in `prompts.savePaths`, or nullopt for a cancelled dialog; the frame hands the callback an
 * output and that path, and the callback's result or exception decides whether the file is
 * replaced. An existing file must keep its old contents until an export succeeds. The closing test
 * needs no document: it feeds the output buffer directly over a file descriptor.
 */
#include "exchange/common/QxExportFrame.h"

#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/support/file_size_cap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const char16_t* const kExportFrameFilter = u"STLファイル (*.stl)|*.stl||";

class ExportFrameTest : public DocumentFixture {
protected:
    QxExportRequest request(QxExportOptionDialog dialog = QxExportOptionDialog::stl) const {
        return QxExportRequest{kExportFrameFilter, u"stl", dialog, true};
    }
    // The text is captured by value because the returned writer runs after this function has
    // ended; a reference to the parameter would dangle by then.
    static QxExportWriter writing(std::string text) {
        return [text](QxExportOutput& out, const std::string&) {
            out.write(text);
            return QxExportWriteResult::written;
        };
    }
    // Equal counts also hold when no bracket was ever opened, so the check fits the cancelled run
    // as well as the written one.
    bool bracketsBalanced() const {
        return views.count("beginUpdate") == views.count("endUpdate") && views.updateDepth == 0 &&
               prompts.waitCursorDepth == 0;
    }
};

TEST_F(ExportFrameTest, WritesThroughTheDialogAndAddsTheRecentEntry) {
    const std::string path = root.file("out.stl");
    prompts.savePaths.push_back(path);
    std::string writerPath;
    const QxExportOutcome outcome =
        runExportFrame(*document, request(), [&](QxExportOutput& out, const std::string& p) {
            writerPath = p;
            // The writer runs inside the bracket and under the wait cursor.
            EXPECT_EQ(views.updateDepth, 1);
            EXPECT_EQ(prompts.waitCursorDepth, 1);
            out.write("solid\r\n");
            out.put('x');
            return QxExportWriteResult::written;
        });
    EXPECT_EQ(outcome, QxExportOutcome::written);
    EXPECT_EQ(writerPath, path);
    // `write` and `put` feed one stream in call order, and the CR LF must arrive as two bytes: 7
    // bytes of text plus 1 character make 8.
    EXPECT_EQ(readExchangeFile(path), "solid\r\nx");
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path});
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(views.count("resetInteractionUnlessPersistent"), 1);
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"stl"});
    EXPECT_EQ(prompts.exportOptionDialogs,
              std::vector<QxExportOptionDialog>{QxExportOptionDialog::stl});
    EXPECT_TRUE(bracketsBalanced());
}

// The option values reach the document even though the save dialog returns no path, so cancelling
// gives up the file but not the settings.
TEST_F(ExportFrameTest, CancelWritesNothingButKeepsTheOptionValues) {
    prompts.savePaths.push_back(std::nullopt);
    prompts.exportOptionsEdit = [](QxExchangeOptions& options) {
        options.stl.outputBinary = false;
        options.stl.outputTopZtoY = true;
    };
    // Set only inside the writer, so it stays false exactly when the frame never called it.
    bool wrote = false;
    const QxExportOutcome outcome =
        runExportFrame(*document, request(), [&](QxExportOutput&, const std::string&) {
            wrote = true;
            return QxExportWriteResult::written;
        });
    EXPECT_EQ(outcome, QxExportOutcome::cancelled);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(document->exchangeOptions.stl.outputBinary);
    EXPECT_TRUE(document->exchangeOptions.stl.outputTopZtoY);
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(bracketsBalanced());
}

// Three of the cases write "partial" before they fail, so an unchanged file shows that bytes
// already handed to the output do not reach the kept path.
TEST_F(ExportFrameTest, FailuresKeepTheOldFileAndAddNoRecentEntry) {
    const struct {
        const char* label;
        QxExportWriter writer;
        // The error shown (none when null).
        const char16_t* message;
    } cases[] = {
        {"writer fails",
         [](QxExportOutput& out, const std::string&) {
             out.write("partial");
             return QxExportWriteResult::failed;
         },
         exportCannotWriteMessage},
        // Running out of memory is said as such, not as a file that failed.
        {"writer runs out of memory",
         [](QxExportOutput& out, const std::string&) -> QxExportWriteResult {
             out.write("partial");
             throw std::bad_alloc();
         },
         u"メモリが不足しています。"},
        {"writer throws another failure",
         [](QxExportOutput& out, const std::string&) -> QxExportWriteResult {
             out.write("partial");
             throw std::runtime_error("converter");
         },
         exportCannotWriteMessage},
        {"writer reported its own failure",
         [](QxExportOutput&, const std::string&) { return QxExportWriteResult::failedReported; },
         nullptr},
    };
    const std::string path = writeExchangeFile(root, "keep.stl", "old contents");
    // Taken after keep.stl exists, so a leftover from one of the failing runs would show up as an
    // extra entry.
    const std::vector<std::string> before = root.entries();
    for (const auto& c : cases) {
        prompts.savePaths.push_back(path);
        // The messages pile up in the fake and are emptied for each case; the recent entries are
        // not, so they must stay empty over the whole loop.
        prompts.errors.clear();
        EXPECT_EQ(runExportFrame(*document, request(), c.writer), QxExportOutcome::failed)
            << c.label;
        EXPECT_EQ(readExchangeFile(path), "old contents") << c.label;
        EXPECT_TRUE(prompts.recentFiles.empty()) << c.label;
        if (c.message != nullptr)
            EXPECT_EQ(prompts.errors, std::vector<std::u16string>{c.message}) << c.label;
        else
            EXPECT_TRUE(prompts.errors.empty()) << c.label;
        EXPECT_TRUE(bracketsBalanced()) << c.label;
    }
    // No temporary file is left beside the kept one.
    EXPECT_EQ(root.entries(), before);
}

TEST_F(ExportFrameTest, ReadOnlyFileIsNotReplaced) {
    const std::string path = writeExchangeFile(root, "locked.stl", "old");
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // file's own mode has to be respected for this export to fail.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    prompts.savePaths.push_back(path);
    EXPECT_EQ(runExportFrame(*document, request(), writing("new")), QxExportOutcome::failed);
    EXPECT_EQ(readExchangeFile(path), "old");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{exportCannotWriteMessage});
    EXPECT_TRUE(prompts.recentFiles.empty());
}

TEST_F(ExportFrameTest, FullDiskKeepsTheOldFile) {
    const std::string path = writeExchangeFile(root, "big.stl", "old contents");
    const std::vector<std::string> before = root.entries();
    prompts.savePaths.push_back(path);
    QxExportOutcome outcome;
    {
        // The cap holds for this block only: 200000 bytes run into the limit of 1000, and the
        // limit is gone again before the checks below.
        FileSizeCap limit(1000);
        outcome = runExportFrame(*document, request(), writing(std::string(200000, 'x')));
    }
    EXPECT_EQ(outcome, QxExportOutcome::failed);
    EXPECT_EQ(readExchangeFile(path), "old contents");
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{exportCannotWriteMessage});
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(root.entries(), before);
}

TEST(ExportOutputTest, LargeWritesPassTheBufferWhole) {
    WqzTestFolder folder;
    const std::string path = writeExchangeFile(folder, "o.bin", "");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
        // Nothing is written through `file` itself, so its own buffer cannot mix with these bytes.
        // The inner block ends the output before `fclose` closes the descriptor it writes to.
        QxExportOutput out(fileno(file));
        // The pieces add up to 23890 bytes: 10 of 2, 90 of 3, 900 of 4 and 4000 of 5.
        for (int i = 0; i < 5000; ++i) {
            const std::string piece = std::to_string(i) + ",";
            out.write(piece);
            expected += piece;
        }
        // One block much larger than the pieces follows them, 323890 bytes in all; the comparison
        // with `expected` also catches a block that overtakes pieces still waiting in the buffer.
        const std::string block(300000, 'b');
        out.write(block.data(), block.size());
        expected += block;
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(out.bytesWritten(), expected.size());
    }
    std::fclose(file);
    EXPECT_EQ(readExchangeFile(path), expected);
}

} // namespace
