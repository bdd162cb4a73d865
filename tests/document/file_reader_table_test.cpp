// The loader's extension table: which reader a path reaches, what a reader
// receives, the status query, the default material of exchange reads, the
// finishing step and what a failed, throwing or stopped reader leaves.

#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxException.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <new>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// The expected texts are spelled out here, so the tests compare what the user is shown and notice
// a changed wording.
inline constexpr char16_t cannotOpen[] = u"ファイルが開けません。";
inline constexpr char16_t unknownKind[] = u"この種類のファイルは読み込めません。";

// What a stub reader saw of one call.
struct ReaderCall {
    // The values are copied out of the context during the call, because the tests look at them
    // only after the load has returned. The material's name is copied as well, so it shows what
    // the reader saw at that moment.
    std::string path;
    std::uint64_t byteSize = 0;
    std::string folder;
    QxMaterial* firstMaterial = nullptr;
    std::u16string firstMaterialName;
    bool reportErrors = false;
    bool stlTopYtoZ = false;
    bool hadProgress = false;
    std::thread::id thread;
};

// A scripted reader: records each call, appends `figures` points with the
// first material, then does what `behaviour` says.
class StubReader {
public:
    enum class Behaviour { succeed, fail, throwStd, throwOwn, throwBadAlloc, waitForStop };

    // The returned function keeps a pointer to this stub, so the stub has to live as long as the
    // table may call it.
    QxFileReader reader() {
        return [this](QxFileReadContext& context) { return read(context); };
    }

    std::vector<ReaderCall> calls;
    Behaviour behaviour = Behaviour::succeed;
    int figures = 1;
    // Also appends a material, a group (of the first figure) and an eye position.
    bool appendLists = false;
    // Queued with the warning icon when set.
    std::u16string message;
    int readerData = 0;

private:
    bool read(QxFileReadContext& context) {
        ReaderCall call;
        call.path = context.path;
        call.byteSize = context.byteSize;
        call.folder = context.folder;
        call.firstMaterial = context.firstMaterial;
        if (context.firstMaterial != nullptr)
            call.firstMaterialName = context.firstMaterial->name;
        call.reportErrors = context.reportErrors;
        call.stlTopYtoZ = context.options.stl.inputTopYtoZ;
        call.hadProgress = context.progress != nullptr;
        call.thread = std::this_thread::get_id();
        // The call is recorded before anything that can fail or throw, so a reader that breaks
        // still counts as called.
        calls.push_back(call);

        // The points are appended even when the reader is about to fail, which gives the loader
        // something it has to discard.
        for (int i = 0; i < figures; ++i)
            context.batch.figures.push_back(
                std::make_unique<QxPointFigure>(Qx3DPoint(i, 0, 0), context.firstMaterial));
        if (appendLists) {
            auto material = std::make_unique<QxMaterial>();
            material->name = u"stub";
            context.batch.materials.push_back(std::move(material));
            // The group holds the first figure: a group of nothing is no result.
            auto group = std::make_unique<QxGroupNode>(u"G", 0);
            if (!context.batch.figures.empty())
                group->addMember(context.batch.figures.front().get(), false);
            context.batch.groups.push_back(std::move(group));
            context.batch.eyePositions.push_back(std::make_unique<QxViewpoint>(u"camera"));
        }
        if (readerData != 0)
            context.readerData = readerData;
        // Queued before the switch, so that the message is already in the context when the reader
        // fails. The flag true selects the warning icon.
        if (!message.empty())
            context.messages.push_back({message, true});
        switch (behaviour) {
        case Behaviour::succeed:
            return true;
        case Behaviour::fail:
            return false;
        case Behaviour::throwStd:
            throw std::runtime_error("reader broke");
        case Behaviour::throwOwn:
            // An exception of the program's own type carries its own text, which the loader is
            // expected to show in place of the general one.
            throw QxException<int>(u"壊れています", 3);
        case Behaviour::throwBadAlloc:
            throw std::bad_alloc();
        case Behaviour::waitForStop:
            // The wait ends only when the load is stopped, so this behaviour belongs in tests that
            // press Cancel; elsewhere the load would never return.
            while (!context.stopped())
                std::this_thread::yield();
            // Claims success after the stop: the load is still cancelled.
            return true;
        }
        return false;
    }
};

class FileReaderTableTest : public DocumentFixture {
protected:
    // The table is shared by all tests, and its entries may point to this fixture's stub. TearDown
    // runs before the members are destroyed, so no entry is left pointing to a dead stub.
    void TearDown() override { resetFileReaderTable(); }

    // A regular file of ten bytes.
    std::string makeFile(const std::string& name) {
        const std::string path = root.file(name);
        // Names may contain folders, as in "data/points.csv", and these have to exist before the
        // file can be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The content means nothing to the stub; only the size of ten bytes is checked later.
        writeWholeFile(path, std::vector<std::uint8_t>(10, '0'));
        return path;
    }

    // A native document with one point figure.
    std::string writeNative(const std::string& name) {
        // The source is a separate document with its own autosave folder, so writing it does not
        // touch the fixture's document.
        CMy3DViewDoc source(root.file("autosave-source"));
        FakeViewManager sourceViews;
        source.setViewManager(&sourceViews);
        source.getFigureList().push_back(
            new QxPointFigure(Qx3DPoint(1, 2, 3), source.getMaterialList().front()));
        const std::string path = root.file(name);
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
        return path;
    }

    StubReader stub;
};

TEST(FileReaderTable, HasThePartsRowsInOrderWithOnlyTheNativeOneBound) {
    // Reset first, as a test that ran earlier in the same process could have left readers
    // registered.
    resetFileReaderTable();
    const std::vector<std::vector<std::string>> expected = {{".kme"}, {".csv"}, {".wrl"},
                                                            {".dxf"}, {".stl"}, {".igs", ".iges"},
                                                            {".dae"}, {".obj"}, {".3ds"}};
    const std::vector<QxFileReaderRow>& rows = fileReaderRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].extensions, expected[i]);
        // Of the nine rows only the first, the native one, has a reader after a reset. The others
        // just reserve their extensions and their place in the order.
        EXPECT_EQ(static_cast<bool>(rows[i].reader), i == 0);
        EXPECT_FALSE(rows[i].finisher);
    }
    ASSERT_NE(findFileReader(".KmE"), nullptr);
    EXPECT_EQ(findFileReader(".KmE")->kind, QxFileKind::native);
    // Two different reasons for finding nothing: ".stl" and ".iges" have rows but no reader yet,
    // while the other strings match no row. The dot is part of the extension and a trailing blank
    // is not trimmed.
    for (const char* extension : {".stl", ".iges", "", ".", "kme", ".kme "})
        EXPECT_EQ(findFileReader(extension), nullptr) << extension;

    // A registration binds both IGES extensions; a reset unbinds it again.
    registerFileReader(QxFileKind::iges, [](QxFileReadContext&) { return true; });
    ASSERT_NE(findFileReader(".IGS"), nullptr);
    // Equal pointers show that both extensions belong to one row, so a single registration serves
    // both and letter case makes no difference.
    EXPECT_EQ(findFileReader(".IGS"), findFileReader(".iges"));
    EXPECT_EQ(findFileReader(".iges")->kind, QxFileKind::iges);
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".igs"), nullptr);
    EXPECT_NE(findFileReader(".kme"), nullptr);
}

TEST(FileReaderTable, StatusQueryAcceptsOnlyRegularFiles) {
    WqzTestFolder root;
    writeWholeFile(root.file("ten.csv"), std::vector<std::uint8_t>(10, 'x'));
    // A named pipe with a loadable extension: it exists and can be opened, but it is not a regular
    // file and has no meaningful size.
    ASSERT_EQ(::mkfifo(root.file("p.kme").c_str(), 0600), 0);
    std::filesystem::create_directory(root.file("dir.kme"));
    EXPECT_EQ(loadableFileSize(root.file("ten.csv")), std::optional<std::uint64_t>(10));
    // The empty name is passed on as an empty path; joined to the folder it would no longer test
    // that.
    for (const char* name : {"p.kme", "dir.kme", "missing.kme", ""})
        EXPECT_FALSE(loadableFileSize(name[0] ? root.file(name) : std::string()).has_value())
            << name;
    // A device is refused as well, even though it exists on the system and can be read.
    EXPECT_FALSE(loadableFileSize("/dev/null").has_value());

    // The folder runs up to and including the last slash, so a name can be appended directly; the
    // dot in "a.d" plays no part. A bare name gives "./", which keeps the result usable as a
    // prefix.
    EXPECT_EQ(loaderFileFolder("/a.d/b/c.csv"), "/a.d/b/");
    EXPECT_EQ(loaderFileFolder("c.csv"), "./");
    EXPECT_EQ(loaderFileFolder("/c.csv"), "/");
}

TEST_F(FileReaderTableTest, ExtensionChoosesTheFirstBoundRow) {
    // Only the IGES row is bound in addition to the native one, so ".stl" stays a known extension
    // without a reader.
    registerFileReader(QxFileKind::iges, stub.reader());
    const std::string native = writeNative("A.KME");
    // The stub's calls add up over the cases: the native file leaves the count at 0, the two IGES
    // names raise it to 1 and 2, and the refused files leave it at 2. In "dir.d/readme" the dot
    // belongs to the folder, so the file has no extension.
    struct Case {
        std::string name;
        bool loaded;
        // The stub's calls after this case.
        std::size_t stubCalls;
        std::vector<std::u16string> messages;
    } cases[] = {
        {"A.KME", true, 0, {}},
        {"a.iges", true, 1, {}},
        {"b.IGS", true, 2, {}},
        {"dir.d/readme", false, 2, {unknownKind}},
        {"a.stl", false, 2, {unknownKind}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The native reader needs a real document, while ten arbitrary bytes are enough for the
        // stub.
        const std::string path = c.name == "A.KME" ? native : makeFile(c.name);
        prompts.messages.clear();
        const std::size_t callsBefore = stub.calls.size();
        std::vector<QxModelFigure*> target;
        // Dialog shown, errors reported.
        EXPECT_EQ(importFilesWithProgress(true, *document, path, target), c.loaded);
        // One figure either way: the native document was written with one point, and the stub
        // appends one by default.
        EXPECT_EQ(target.size(), c.loaded ? 1u : 0u);
        // This import fills the caller's list and not the document, so the test adds the figures
        // to the document itself.
        for (QxModelFigure* f : target)
            document->getFigureList().push_back(f);
        ASSERT_EQ(stub.calls.size(), c.stubCalls);
        // Checked only if the stub ran in this case; otherwise the last call would belong to an
        // earlier one.
        if (c.stubCalls > callsBefore) {
            EXPECT_EQ(stub.calls.back().path, path);
        }
        EXPECT_EQ(prompts.messages, c.messages);
        EXPECT_TRUE(prompts.errors.empty());
    }
}

TEST_F(FileReaderTableTest, ExchangeReadGetsTheDefaultMaterialAndTheFile) {
    registerFileReader(QxFileKind::csv, stub.reader());
    // Clearing removes the materials too, so the loader has to provide one before an exchange
    // reader can build figures with it.
    document->clearDocument();
    ASSERT_TRUE(document->getMaterialList().empty());
    document->exchangeOptions.stl.inputTopYtoZ = true;
    document->memo = u"kept";
    stub.appendLists = true;
    const std::string path = makeFile("data/points.csv");

    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    ASSERT_EQ(stub.calls.size(), 1u);
    const ReaderCall& call = stub.calls.front();
    // The default material first, then what the reader appended.
    ASSERT_EQ(document->getMaterialList().size(), 2u);
    EXPECT_EQ(document->getMaterialList().back()->name, u"stub");
    ASSERT_EQ(document->getGroupList().size(), 1u);
    EXPECT_EQ(document->getGroupList().front()->name, u"G");
    ASSERT_EQ(document->getEyePositions().size(), 1u);
    EXPECT_EQ(document->getMaterialList().front()->name, u"デフォルト");
    // The reader was handed the very object that ends up in the document, not a copy, so the
    // figure's material pointer stays valid after the load.
    EXPECT_EQ(call.firstMaterial, document->getMaterialList().front());
    EXPECT_EQ(call.firstMaterialName, u"デフォルト");
    EXPECT_EQ(call.path, path);
    EXPECT_EQ(call.byteSize, 10u);
    // The path has a folder part, so this shows the folder being taken from the file and not from
    // the working directory.
    EXPECT_EQ(call.folder, root.path() + "/data/");
    EXPECT_TRUE(call.reportErrors);
    EXPECT_TRUE(call.stlTopYtoZ) << "the reader gets copies of the exchange options";
    EXPECT_TRUE(call.hadProgress);
    EXPECT_NE(call.thread, std::this_thread::get_id()) << "readers run on the loader thread";
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList().front()->getMaterial(),
              document->getMaterialList().front());
    EXPECT_EQ(document->memo, u"kept") << "an exchange file carries no document settings";

    // Imported with undo into a document without materials: the default
    // material is given before the record, so undoing keeps it.
    document->clearDocument();
    // The document was cleared again, so this import also starts without a material and ends with
    // the same two.
    ASSERT_TRUE(importFileWithUndo(path, *document));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    ASSERT_EQ(document->getMaterialList().size(), 2u);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_TRUE(document->getGroupList().empty());
    // Undo takes back the figure, the group and the stub's material, so the list goes from two
    // materials to one. The default was added outside the undo record and remains.
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_EQ(document->getMaterialList().front()->name, u"デフォルト");
}

TEST_F(FileReaderTableTest, NativeReadGetsNoMaterialFromTheLoader) {
    registerFileReader(QxFileKind::native, stub.reader());
    // Without a material from the loader the stub adds no figure either. The open still has to
    // succeed, so an empty native result is not a failure.
    stub.figures = 0;
    document->clearDocument();
    for (const char* name : {"n.kme", "N.KME"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(openDocumentWithProgress(makeFile(name), *document, true));
        // A native file brings its own materials, so a default given beforehand would be one too
        // many. Both spellings of the extension have to be recognised as native.
        EXPECT_EQ(stub.calls.back().firstMaterial, nullptr);
        EXPECT_TRUE(document->getMaterialList().empty());
    }
}

TEST_F(FileReaderTableTest, FileThatFailsTheStatusQueryIsNeverRead) {
    // Readers are bound for both extensions, so a refusal can only come from the status query and
    // not from a missing reader.
    registerFileReader(QxFileKind::native, stub.reader());
    registerFileReader(QxFileKind::csv, stub.reader());
    // Opening a pipe for reading normally waits for a writer. Nobody writes to this one, so a load
    // that skipped the query could hang here instead of failing.
    ASSERT_EQ(::mkfifo(root.file("p.kme").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(root.file("q.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(root.file("dir.csv"));
    document->clearDocument();
    // One name that does not exist, two pipes and a folder, with native and exchange extensions
    // mixed.
    for (const char* name : {"m.csv", "p.kme", "q.csv", "dir.csv"}) {
        SCOPED_TRACE(name);
        prompts.errors.clear();
        EXPECT_FALSE(openDocumentWithProgress(root.file(name), *document, true));
        // showError is the warning icon.
        EXPECT_EQ(prompts.errors, std::vector<std::u16string>{cannotOpen});
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(document->getMaterialList().empty())
            << "no default material for a file that is not read";

        // Silent without errors reported, and without the dialog.
        prompts.errors.clear();
        // The same failure with error reporting off: the result is still false, but nothing is
        // shown.
        EXPECT_FALSE(openDocumentWithProgress(root.file(name), *document, false));
        std::vector<QxModelFigure*> target;
        EXPECT_FALSE(importFilesWithProgress(false, *document, root.file(name), target));
        EXPECT_TRUE(prompts.errors.empty());
    }
    // Four names with three loads each, and not one of the twelve reached a reader.
    EXPECT_TRUE(stub.calls.empty());
}

TEST_F(FileReaderTableTest, LoadWithoutTheDialogShowsNoLoaderMessage) {
    std::vector<QxModelFigure*> target;
    // The file exists and passes the status query, so this failure comes from its extension, which
    // no row knows. The same situation with the dialog shows a message.
    EXPECT_FALSE(importFilesWithProgress(false, *document, makeFile("a.xyz"), target));
    EXPECT_TRUE(target.empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.progressTitles.empty());
}

TEST_F(FileReaderTableTest, FinisherRunsOnTheUserInterfaceThreadWithTheAppendedFigures) {
    struct Finished {
        std::thread::id thread;
        std::vector<QxModelFigure*> figures;
        int readerData = 0;
        // The figures were in their target list when the step ran.
        bool applied = false;
    };
    std::vector<Finished> finished;
    std::vector<QxModelFigure*>* target = nullptr;
    // The finishing step writes to local variables of this test through references, so it may only
    // run while the test body does.
    registerFileReader(QxFileKind::obj, stub.reader(), [&](QxReadFinishContext& context) {
        Finished f;
        f.thread = std::this_thread::get_id();
        f.figures = context.figures;
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, so a missing value shows up as 0 in the check below.
        if (const int* data = std::any_cast<int>(&context.readerData))
            f.readerData = *data;
        // The step has to see its figures as the last ones in the target list. With 4 figures
        // there and 2 just read, the comparison starts at index 2. The size is tested first, since
        // otherwise the start would lie before the beginning of the list.
        f.applied = target != nullptr && target->size() >= context.figures.size() &&
                    std::equal(context.figures.begin(), context.figures.end(),
                               target->end() - static_cast<std::ptrdiff_t>(context.figures.size()));
        finished.push_back(f);
    });
    // Two figures, so that the comparison also covers their order.
    stub.figures = 2;
    stub.readerData = 7;
    const std::string path = makeFile("model.obj");

    std::vector<QxModelFigure*> privateList;
    // Each way of loading is listed with the list its figures should arrive in: the plain import
    // uses the caller's own list, the other three the document's.
    const struct {
        const char* name;
        std::function<bool()> load;
        std::vector<QxModelFigure*>* target;
    } operations[] = {
        {"importFilesWithProgress",
         [&] { return importFilesWithProgress(true, *document, path, privateList); }, &privateList},
        {"openDocumentWithProgress",
         [&] { return openDocumentWithProgress(path, *document, true); },
         &document->getFigureList()},
        {"importFileWithUndo", [&] { return importFileWithUndo(path, *document); },
         &document->getFigureList()},
        {"openDroppedDocument", [&] { return openDroppedDocument(*document, path); },
         &document->getFigureList()},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        finished.clear();
        // Set before the load, because the finishing step reads it while the load is still
        // running.
        target = operation.target;
        ASSERT_TRUE(operation.load());
        // Exactly one run per load; this is also what makes finished[0] valid below.
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].thread, std::this_thread::get_id());
        EXPECT_EQ(finished[0].figures.size(), 2u);
        EXPECT_TRUE(finished[0].applied);
        // The 7 was put into the context on the loader thread and has to arrive unchanged in the
        // step on this thread.
        EXPECT_EQ(finished[0].readerData, 7);
    }
    for (QxModelFigure* f : privateList)
        document->getFigureList().push_back(f);

    // A failed read runs no finishing step.
    finished.clear();
    // The stub still appends its two figures and its data before it fails, so the step is skipped
    // because of the result and not for want of figures.
    stub.behaviour = StubReader::Behaviour::fail;
    EXPECT_FALSE(importFileWithUndo(path, *document));
    EXPECT_TRUE(finished.empty());
}

TEST_F(FileReaderTableTest, FailingReaderLeavesTheDocumentAsItWas) {
    registerFileReader(QxFileKind::stl, stub.reader(),
                       [](QxReadFinishContext&) { ADD_FAILURE() << "finisher after a failure"; });
    stub.figures = 2;
    // The reader fills all four lists before it fails, so a leftover in any of them would show in
    // the comparisons.
    stub.appendLists = true;
    const std::string path = makeFile("part.stl");
    // A figure already in the document makes the check stricter: opening replaces the content, and
    // a failed open must not have removed the old one first.
    document->getFigureList().push_back(
        new QxPointFigure(Qx3DPoint(9, 9, 9), document->getMaterialList().front()));
    // These are copies of the pointer lists, so comparing them later shows that the same objects
    // are still there in the same order.
    const std::vector<QxModelFigure*> figures = document->getFigureList();
    const std::vector<QxMaterial*> materials = document->getMaterialList();
    const std::vector<QxGroupNode*> groups = document->getGroupList();
    const std::size_t eyes = document->getEyePositions().size();

    // The text reaches the user in two ways: a message the reader queued with the warning icon
    // lands in errors, while the text made from an exception lands in messages.
    const struct {
        StubReader::Behaviour behaviour;
        std::u16string readerMessage;
        std::vector<std::u16string> errors;
        std::vector<std::u16string> messages;
    } cases[] = {
        // A reader's own (queued) message reaches the user also after a failure.
        {StubReader::Behaviour::fail, u"読めません", {u"読めません"}, {}},
        // A failure that is not the program's own error still says why.
        {StubReader::Behaviour::throwStd, u"", {}, {wqzDamagedMessage}},
        {StubReader::Behaviour::throwOwn, u"", {}, {u"壊れています"}},
        // The heap running out is said as such.
        {StubReader::Behaviour::throwBadAlloc, u"", {}, {u"メモリが不足しています。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        stub.behaviour = c.behaviour;
        stub.message = c.readerMessage;
        prompts.errors.clear();
        prompts.messages.clear();
        std::vector<QxModelFigure*> privateList;
        // The import and the open run one after the other on the same file, as both have to leave
        // their targets alone.
        EXPECT_FALSE(importFilesWithProgress(true, *document, path, privateList));
        EXPECT_TRUE(privateList.empty());
        EXPECT_FALSE(openDocumentWithProgress(path, *document, true));
        EXPECT_EQ(document->getFigureList(), figures);
        EXPECT_EQ(document->getMaterialList(), materials);
        EXPECT_EQ(document->getGroupList(), groups);
        EXPECT_EQ(document->getEyePositions().size(), eyes);
        // Both loads show the reader's messages.
        std::vector<std::u16string> errors, messages;
        // Two loads mean that each expected text appears twice: for throwOwn the list of messages
        // holds its text two times and the list of errors stays empty.
        for (int i = 0; i < 2; ++i) {
            errors.insert(errors.end(), c.errors.begin(), c.errors.end());
            messages.insert(messages.end(), c.messages.begin(), c.messages.end());
        }
        EXPECT_EQ(prompts.errors, errors);
        EXPECT_EQ(prompts.messages, messages);
    }
}

TEST_F(FileReaderTableTest, ReaderStoppedByCancelAppliesNothing) {
    registerFileReader(QxFileKind::dxf, stub.reader(),
                       [](QxReadFinishContext&) { ADD_FAILURE() << "finisher after Cancel"; });
    // The stub has already appended a figure when it starts to wait, and it reports success after
    // the stop. That nothing is applied must therefore come from the loader checking for the stop,
    // not from the reader's result.
    stub.behaviour = StubReader::Behaviour::waitForStop;
    const std::string path = makeFile("plan.dxf");
    const std::vector<QxModelFigure*> figures = document->getFigureList();
    // Counted before the import, so the check holds whatever the history already contains.
    const std::size_t entries = document->undoHistory().historyBox().entries().size();

    // Needed before the load starts: it makes the progress dialog answer with Cancel, and without
    // that the waiting reader would never finish.
    prompts.cancelNextProgress = true;
    EXPECT_FALSE(importFileWithUndo(path, *document));
    EXPECT_EQ(document->getFigureList(), figures);
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), entries);
    // The user chose to stop, so neither a message nor an error may follow.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.errors.empty());
    // The stop flag must not stay raised once the cancelled load is over, as it belongs to the
    // document and outlives the load.
    EXPECT_FALSE(document->stopLoading().load());
}

} // namespace
