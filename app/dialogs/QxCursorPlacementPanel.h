#pragma once
// The two radio groups of the dialogs that place figures from a file (paste,
// import): where they go (1260 at the 3D cursor, 1261 where they were) and,
// at the cursor, how they are fitted (1263 to the cursor's size, 1265
// position only, 1267 keeping their proportions). The fitting radios are
// enabled only while 1260 is chosen.

#include <QWidget>

class QRadioButton;

class QxCursorPlacementPanel : public QWidget {
public:
    // keepText: the text of radio 1261. where 1 and how outside 0..2 start
    // on 1261 and 1263.
    QxCursorPlacementPanel(const QString& keepText, int where, int how, QWidget* parent = nullptr);
    ~QxCursorPlacementPanel() override;

    // 0 at the cursor, 1 keep.
    int where() const;
    // 0 fit the size, 1 position only, 2 keep the proportions.
    int how() const;

private:
    void updateHowEnabled();

    QRadioButton* atCursor_ = nullptr;     // 1260
    QRadioButton* keep_ = nullptr;         // 1261
    QRadioButton* fitSize_ = nullptr;      // 1263
    QRadioButton* positionOnly_ = nullptr; // 1265
    QRadioButton* keepRatio_ = nullptr;    // 1267
};
