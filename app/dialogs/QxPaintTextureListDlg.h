#pragma once
// "テクスチャ一覧" (dialog 263) of 3D painting: the document's textures by
// name in document order (list 1219); choosing one shows it in the 2D paint
// frame. Closing only hides the window.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListWidget;

class QxPaintTextureListDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr int dialogId = 263;
    static constexpr int listId = 1219;

    explicit QxPaintTextureListDlg(QWidget* parent);

    // Fills the list with the names and selects the first.
    void setTextureNames(const std::vector<std::u16string>& names);
    QListWidget* list() const { return names; }

    // The selection moved to the texture of that index.
    std::function<void(int)> onTextureChosen;
    // The user closed the window (the tool window clears its flag).
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* names;
    bool filling = false;
};
