// The running program binds the ".dae" reader at start-up: a Collada file
// imports through the real loader as one undoable step, its clip choice is
// asked with dialog 723 on the user-interface thread while the loader waits,
// and a damaged file leaves the document alone.

#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/exchange_startup_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Imports two small documents through importFileWithUndo and checks what reaches the document, its
// group list and the user. One test accepts a valid rig, picks a clip and then undoes the import;
// the other feeds in a file that must be refused. Each calls start() before importing and writes
// its input into the fixture's folder. The import call returns only after its modal window has
// been dealt with, so the object that answers the window is constructed before the call and its
// findings are read after it.
class ColladaReadStartupTest : public ExchangeStartupFixture {};

// A triangle under joint "J" with two clips: "first" animates nothing,
// "second" turns J.
const char* const colladaStartupDocument = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<library_geometries><geometry id="g"><mesh>
<source id="p"><float_array count="9">0 0 0 1 0 0 0 1 0</float_array><technique_common>
<accessor count="3" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
</technique_common></source>
<vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles material="m" count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
</mesh></geometry></library_geometries>
<library_animations><animation id="a">
<source id="t"><float_array count="2">0 1</float_array><technique_common><accessor count="2" stride="1"><param name="TIME" type="float"/></accessor></technique_common></source>
<source id="o"><float_array count="2">0 90</float_array><technique_common><accessor count="2" stride="1"><param name="ANGLE" type="float"/></accessor></technique_common></source>
<sampler id="s"><input semantic="INPUT" source="#t"/><input semantic="OUTPUT" source="#o"/></sampler>
<channel source="#s" target="J/rotateZ.ANGLE"/></animation></library_animations>
<library_animation_clips><animation_clip id="first"/><animation_clip id="second"><instance_animation url="#a"/></animation_clip></library_animation_clips>
<library_visual_scenes><visual_scene id="vs"><node id="J"><rotate sid="rotateZ">0 0 1 0</rotate><instance_geometry url="#g"/></node></visual_scene></library_visual_scenes>
</COLLADA>
)";

TEST_F(ColladaReadStartupTest, DaeImportsThroughTheLoaderWithTheClipChoice) {
    // Emptying the table first makes the null lookup below meaningful: the row found later must
    // then come from start(), not from something run earlier in the same process.
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".dae"), nullptr);
    start();
    // Asked in upper case, although the lookup above used lower case, so this also checks that the
    // extension is matched without regard to case.
    const QxFileReaderRow* row = findFileReader(".DAE");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, QxFileKind::collada);

    const std::string path = folder_.file("rig.dae");
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // import opens it.
        std::ofstream out(path, std::ios::binary);
        out << colladaStartupDocument;
    }
    QStringList entries;
    // Starts as false, so the expectation below fails both when the dialog came up on another
    // thread and when it never came up.
    bool onUserInterfaceThread = false;
    // Must exist before the import starts, because the dialog opens and closes inside that call.
    // The last function limits the answer to the modal window whose object name is "723".
    ExchangeModalAnswer answer(
        [&](QWidget* modal) {
            onUserInterfaceThread = QThread::currentThread() == qApp->thread();
            auto* clips = modal->findChild<QComboBox*>(QStringLiteral("2250"));
            ASSERT_NE(clips, nullptr);
            for (int i = 0; i < clips->count(); ++i)
                entries << clips->itemText(i);
            // Index 1 is "second", the clip that refers to animation "a". Index 0 would pick the
            // clip without an animation, and the isAnimated() check further down could not tell
            // that the choice had been used.
            clips->setCurrentIndex(1);
            modal->findChild<QPushButton*>(QStringLiteral("1"))->click();
        },
        nullptr, [](QWidget* modal) { return modal->objectName() == QStringLiteral("723"); });
    ASSERT_TRUE(importFileWithUndo(path, *app.document));
    QApplication::processEvents();
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(onUserInterfaceThread);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    const auto& figures = app.document->getFigureList();
    std::size_t meshes = 0;
    // Only triangle meshes are counted, so the expectation of one mesh says nothing about figures
    // of other kinds in the list.
    for (QxModelFigure* f : figures)
        meshes += dynamic_cast<QxTriangleMeshFigure*>(f) != nullptr ? 1 : 0;
    EXPECT_EQ(meshes, 1u);
    const auto& groups = app.document->getGroupList();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getKind(), 6);
    EXPECT_TRUE(groups[0]->isAnimated()) << "the second clip turns J";

    // One undo has to empty both the figure list and the group list; if the import had been
    // recorded as several steps, something would remain after this call.
    ASSERT_TRUE(app.document->undoLastEdit());
    EXPECT_TRUE(app.document->getFigureList().empty());
    EXPECT_TRUE(app.document->getGroupList().empty());
    app.document->setModified(false);
}

TEST_F(ColladaReadStartupTest, BrokenDaeLeavesTheDocumentAlone) {
    start();
    const std::string path = folder_.file("broken.dae");
    {
        std::ofstream out(path, std::ios::binary);
        // This is well-formed XML, but element names are case-sensitive and the root is "collada",
        // not "COLLADA". The import therefore has to refuse the content, not merely a syntax
        // error.
        out << "<?xml version=\"1.0\"?><collada></collada>";
    }
    ExchangeMessageBoxAnswer message;
    EXPECT_FALSE(importFileWithUndo(path, *app.document));
    QApplication::processEvents();
    EXPECT_TRUE(message.answered());
    // The cause follows in brackets.
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("読み込み中にエラーが発生しました。")))
        << message.text.toStdString();
    EXPECT_TRUE(app.document->getFigureList().empty());
    app.document->setModified(false);
}

} // namespace
