#pragma once
// The recent-file entries of the File menu (commands 57616 … 57625): their
// texts "&1 <path>" … "1&0 <path>" follow the application's recent list
// whenever the menu opens or the list changes, entries without a file are
// hidden, and the block sits between "保存の設定" and the program's exit.
// Choosing an entry opens its file in this window through the document's
// framework open.

#include <QObject>
#include <QString>

#include <cstddef>
#include <string>

class CMainFrame;
class CMy3DViewApp;
class CMy3DViewDoc;
class QAction;
class QMenu;

// True when `path` names a regular file this process may read (a folder, a
// FIFO or a device is refused: reading one could block the program).
bool isReadableRegularFile(const std::string& path);

class QxRecentFileMenu : public QObject {
    Q_OBJECT
public:
    // A child of the frame; the frame's actions of the entries are used once
    // they exist.
    QxRecentFileMenu(CMainFrame& frame, CMy3DViewApp& app, CMy3DViewDoc& document);

    // The menu text of entry `index` (from 0): the mnemonic digit, a blank
    // and the path with every "&" doubled.
    static QString entryText(std::size_t index, const std::string& path);

    // The frame's recent-file menu; null when it has none.
    static QxRecentFileMenu* of(const CMainFrame* frame);

    // Brings the entries' texts, visibility and place up to date.
    void refresh();
    // True while the list has entry `index`.
    bool hasEntry(std::size_t index) const;
    // Entry `index` chosen: a file that cannot be read leaves the list with
    // "ファイルが開けません。"; otherwise the framework open, and after a
    // successful read the path moves to the front of the list.
    void openEntry(std::size_t index);

private:
    // Writes the list to the profile and updates the menu.
    void listChanged();
    // Puts the separator and the entries just before the exit item's group.
    void arrange(QMenu& menu);
    QAction* entryAction(std::size_t index) const;

    CMainFrame& frame_;
    CMy3DViewApp& app_;
    CMy3DViewDoc& document_;
    QAction* separator_ = nullptr;
};
