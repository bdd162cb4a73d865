#pragma once
// The option dialogs of the exchange formats and the list of images a read
// could not load. Each dialog shows its form's values and writes the
// controls back into them only on OK, so that Cancel leaves the values as
// the dialog was opened with. Object names are the dialogs' and controls'
// ids.

#include "exchange/options/QxExchangeOptionForms.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The shared frame: a column of controls above OK and "ｷｬﾝｾﾙ".
class QxExchangeOptionDlg : public QDialog {
    Q_OBJECT

protected:
    QxExchangeOptionDlg(const char* id, const QString& caption, QWidget* parent);
    QCheckBox* addCheck(const char* id, const QString& text, bool checked);
    QRadioButton* addRadio(QWidget* group, const char* id, const QString& text, bool checked);
    void addControl(QWidget* control);
    void finishLayout();
};

// 743 "DXF読み込みの設定".
class QxReadDXFSetupDlg : public QxExchangeOptionDlg {
    Q_OBJECT
public:
    QxReadDXFSetupDlg(QxReadDxfSetupForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxReadDxfSetupForm& form_;
    QRadioButton* lines_;
    QRadioButton* arcs_;
    QLineEdit* angle_;
    QCheckBox* topYtoZ_;
};

// 751 "Collada読み込みの設定".
class QxReadColladaSetupDlg : public QxExchangeOptionDlg {
    Q_OBJECT
public:
    QxReadColladaSetupDlg(QxReadColladaSetupForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxReadColladaSetupForm& form_;
    QCheckBox* polygons_;
    QCheckBox* topYtoZ_;
    QCheckBox* makeBlock_;
};

// 748 "VRML読み込みの設定" and 752 "OBJ読み込みの設定".
class QxReadPolygonSetupDlg : public QxExchangeOptionDlg {
    Q_OBJECT
public:
    void accept() override;

protected:
    QxReadPolygonSetupDlg(const char* id, const QString& caption, QxReadPolygonSetupForm& form,
                          QWidget* parent);

private:
    QxReadPolygonSetupForm& form_;
    QCheckBox* polygons_;
    QCheckBox* topYtoZ_;
};

class QxReadWRLFileSetupDlg : public QxReadPolygonSetupDlg {
    Q_OBJECT
public:
    QxReadWRLFileSetupDlg(QxReadPolygonSetupForm& form, QWidget* parent = nullptr);
};

class QxReadOBJFileSetupDlg : public QxReadPolygonSetupDlg {
    Q_OBJECT
public:
    QxReadOBJFileSetupDlg(QxReadPolygonSetupForm& form, QWidget* parent = nullptr);
};

// 744, captioned by its caller (the form's caption).
class QxReadFileCommonSetupDlg : public QxExchangeOptionDlg {
    Q_OBJECT
public:
    QxReadFileCommonSetupDlg(QxReadFileCommonSetupForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxReadFileCommonSetupForm& form_;
    QCheckBox* topYtoZ_;
};

// 746 "ファイル書き出しの設定", 747 "STL書き出しの設定" (with the format
// radios) and 741 "IGES書き出しの設定" (with the unit list), by the form's
// dialog kind.
class QxWriteFileSetupDlg : public QxExchangeOptionDlg {
    Q_OBJECT
public:
    QxWriteFileSetupDlg(QxWriteFileSetupForm& form, QWidget* parent = nullptr);
    void accept() override;
    // Shows the form's values again (each opening starts from them).
    void showEvent(QShowEvent* event) override;

private:
    QxWriteFileSetupForm& form_;
    QRadioButton* binary_ = nullptr;
    QRadioButton* ascii_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* topZtoY_;
    QCheckBox* lattice_;
};

// 749 "画像の読み取りエラー".
class QxReadErrorImageNamesDlg : public QDialog {
    Q_OBJECT
public:
    QxReadErrorImageNamesDlg(const QxReadErrorImageNamesForm& form, QWidget* parent = nullptr);

private:
    QListWidget* names_;
};

// Registers the open dialog's option dialogs of types 3 … 9 and installs
// dialog 749 for the readers' finishing steps; `parent` is the dialogs'
// parent when the caller names none.
void installExchangeOptionDialogs(QWidget* parent);
// Unbinds them again.
void removeExchangeOptionDialogs();

// The option dialog behind an export's save dialog "設定..." button, with
// its form filled from `options`; no dialog for QxExportOptionDialog::none.
class QxExportOptionDialogHolder {
public:
    QxExportOptionDialogHolder(QxExportOptionDialog dialog, const QxExchangeOptions& options,
                               QWidget* parent);
    ~QxExportOptionDialogHolder();
    QDialog* dialog() const { return dialog_; }
    // The values as the dialog leaves them, into `options`.
    void store(QxExchangeOptions& options) const { form_.store(options); }

private:
    QxWriteFileSetupForm form_;
    QDialog* dialog_ = nullptr;
};
