#pragma once
// The tree the animation editor fills: the Qt window's multi-selection tree
// and the tests' scripted tree implement it. Items are opaque handles; the
// editor keeps the index of an item's record in the item's data (−1 for the
// two roots).

#include <string>
#include <vector>

using QxAnimationTreeHandle = void*;

class QxAnimationTreeView {
public:
    virtual ~QxAnimationTreeView() = default;

    virtual void deleteAllItems() = 0;
    // Appends an item under `parent` (null: a root). With `sortedByName` the
    // item is placed among its siblings by text in UTF-16 code units (group
    // items); otherwise it goes last.
    virtual QxAnimationTreeHandle insertItem(QxAnimationTreeHandle parent,
                                             const std::u16string& text, int image, int data,
                                             bool sortedByName) = 0;
    // Overlay 1: the object carries animation curves.
    virtual void setAnimatedMark(QxAnimationTreeHandle item, bool animated) = 0;
    virtual bool hasAnimatedMark(QxAnimationTreeHandle item) const = 0;

    virtual int itemData(QxAnimationTreeHandle item) const = 0;
    virtual std::u16string itemText(QxAnimationTreeHandle item) const = 0;
    // The children of `parent` (null: the roots) in display order.
    virtual std::vector<QxAnimationTreeHandle> childItems(QxAnimationTreeHandle parent) const = 0;

    virtual bool isSelected(QxAnimationTreeHandle item) const = 0;
    virtual void setSelected(QxAnimationTreeHandle item, bool selected) = 0;
    // Selects the item and gives it the focus.
    virtual void setCaret(QxAnimationTreeHandle item) = 0;
    virtual bool isExpanded(QxAnimationTreeHandle item) const = 0;
    virtual void setExpanded(QxAnimationTreeHandle item, bool expanded) = 0;

    // The item shown at the top; null when the tree is empty.
    virtual QxAnimationTreeHandle firstVisibleItem() const = 0;
    // Scrolls so that the item is shown at the top.
    virtual void setFirstVisibleItem(QxAnimationTreeHandle item) = 0;
};

// Every item of the tree in display order, collapsed branches included.
std::vector<QxAnimationTreeHandle> allAnimationTreeItems(const QxAnimationTreeView& tree);
// The items a user can see (every ancestor expanded), in display order.
std::vector<QxAnimationTreeHandle> visibleAnimationTreeItems(const QxAnimationTreeView& tree);
