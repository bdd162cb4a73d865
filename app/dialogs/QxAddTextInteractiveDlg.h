#pragma once
// The option dialog "文字列の追加" of the text operation over its form.

#include "app/dialogs/QxPlacingOptionDialog.h"
#include "figures/basic/QxFontRecord.h"

#include <QFont>

class CMy3DViewDoc;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class Qx3DViewInputEdit;
class QxAddTextForm;
class QxMaterialChooser;

// The font dialog's font and the text figure's font record, both ways: the
// face, the weight, italics, and the record's height as the font's pixel
// size (a negative record height is the em size, a positive one the cell).
QFont fontFromRecord(const QxFontRecord& record);
QxFontRecord recordFromFont(const QFont& font, const QxFontRecord& base);

class QxAddTextInteractiveDlg : public QxPlacingOptionDialog<QxAddTextForm> {
    Q_OBJECT

public:
    QxAddTextInteractiveDlg(QxAddTextForm& form, CMy3DViewDoc& document,
                            QxMaterialChooser* chooser, QWidget* parent);

    void pressOk() override;
    void showFormValues() override;

    static void install(CMy3DViewDoc& document, QxMaterialChooser* chooser, QWidget* parent,
                        QxOptionDialogOrigin origin);

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readFields();
    void leaveField();
    void chooseFont();

    QPlainTextEdit* text_ = nullptr;
    Qx3DViewInputEdit* height_ = nullptr;
    Qx3DViewInputEdit* origin_[3] = {};
    Qx3DViewInputEdit* tilt_[3] = {};
    QComboBox* horizontal_ = nullptr;
    QComboBox* vertical_ = nullptr;
    QCheckBox* alongNormal_ = nullptr;
    QPushButton* addAndNext_ = nullptr;
    QxPlacingMaterialRow* materials_ = nullptr;
};
