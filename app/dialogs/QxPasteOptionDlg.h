#pragma once
// Dialog 327 "図形の貼り付け": where pasted figures go. Placement 0 fits them
// to the 3D cursor (fitting 0 scales each axis to the cursor, 1 only moves,
// 2 scales uniformly by the smallest factor); placement 1 keeps their
// coordinates and disables the fitting choices. Both choices are remembered
// for the rest of the run whenever the dialog closes, also on Cancel.

#include <QDialog>

class QxCursorPlacementPanel;

class QxPasteOptionDlg : public QDialog {
    Q_OBJECT

public:
    // Starts from the remembered choices.
    explicit QxPasteOptionDlg(QWidget* parent = nullptr);
    ~QxPasteOptionDlg() override;

    // Both choices are read back on OK and on Cancel.
    void done(int result) override;

    // The remembered choices (0 and 0 at start-up).
    static int rememberedPlacement();
    static int rememberedFitting();
    static void setRemembered(int placement, int fitting);

    int placement = 0;
    int fitting = 0;

private:
    QxCursorPlacementPanel* choices_ = nullptr; // radios 1260 ... 1267
};
