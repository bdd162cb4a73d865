#pragma once
// "編集画面の環境設定": the modal sheet of command 33150. Seven pages in
// the order save, edit, draw, initial state, colour, window, mouse; it opens
// on the page that was active when a sheet was last closed.

#include "app/QxEnvSettings.h"
#include "app/QxEnvSheetPages.h"

#include <QDialog>

#include <vector>

class CMy3DViewApp;
class CMy3DViewDoc;
class QTabWidget;
class Qx3DViewManager;

class QxEnvSheet : public QDialog {
    Q_OBJECT
public:
    QxEnvSheet(const QxEnvInitPage::Sources& sources, bool multiSampleAvailable,
               QWidget* parent = nullptr);
    ~QxEnvSheet() override;

    void setValues(const QxEnvSettingsValues& values);
    // The values the pages hold now (meaningful after OK).
    QxEnvSettingsValues values() const;

    // The page shown by the next sheet (0 at start).
    static int activePage;

    void accept() override;

private:
    void onPageChanged(int index);
    QTabWidget* tabs;
    std::vector<QxEnvPage*> pages;
    QxEnvSettingsValues edited;
    int currentPage = 0;
    bool switchingBack = false;
};

// Command 33150: fills a sheet from the current settings, runs it and on OK
// applies the values at once. True when OK was pressed.
bool runEnvSheet(CMy3DViewApp& app, CMy3DViewDoc& document, Qx3DViewManager& manager,
                 bool multiSampleAvailable, QWidget* parent);
