#pragma once
// The rules of the window "既存パーツの置き換え" (512), without its controls:
// the list of the document's parts, OK enabled once a part is chosen, the
// base point ("図形中心" the selected figures' centre, "原点" the origin;
// user coordinates) and the refusal of a part that a selected part figure
// shows, directly or through the parts it holds: the copies would then
// hold a figure of the part itself.

#include <string>
#include <vector>

class QxPart;
class QxPartFigure;

class QxReplaceBlockDialogState {
public:
    static constexpr int partListId = 1926;
    static constexpr int baseIds[3] = {1020, 1022, 1024};
    static constexpr int figuresCentreId = 1542;
    static constexpr int originId = 1644;

    // The base point starts at the origin.
    QxReplaceBlockDialogState(std::vector<QxPart*> parts, std::vector<QxPartFigure*> selected,
                              const float figuresCentre[3]);

    // The names of the parts, in list order.
    std::vector<std::u16string> partNames() const;
    // A list selection: OK becomes enabled.
    void choosePart(int index);
    bool okEnabled() const { return chosen_; }
    // "図形中心" and "原点".
    void useFiguresCentre();
    void useOrigin();
    // OK: false with `message` while the chosen part is shown by a selected
    // part figure at any depth.
    bool accept(std::u16string& message) const;

    int partIndex = 0;
    float basePoint[3] = {0, 0, 0};
    float figuresCentre[3] = {0, 0, 0};

private:
    std::vector<QxPart*> parts_;
    std::vector<QxPartFigure*> selected_;
    bool chosen_ = false;
};

// Whether `outer` is `inner` or holds, at any depth, a part figure of it.
bool partShowsPart(const QxPart* outer, const QxPart* inner);
