#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace {

// The editor whose curve drag pauses the materials' range fitting.
QxAnimationEditor* animationEditorDragOwner = nullptr;

bool animationEditorDragQuery() {
    return QxAnimationEditor::isAnyCurveDragging();
}

constexpr double animationEditorToDegrees = 57.2957795130823;

float animationEditorShown(double v) {
    return std::fabs(v) < 0.0001 ? 0.0f : static_cast<float>(v);
}

// What rebuildTree remembers of the first visible item.
struct AnimationEditorTopItem {
    enum class Kind { none, groupRoot, materialRoot, record } kind = Kind::none;
    QxAnimationTreeItem record;
};

} // namespace

QxAnimationEditor::QxAnimationEditor(QxAnimationTreeView& treeView, QxAnimationEditorHost& hostWindow)
    : tree(treeView), host(hostWindow), ownSettings(std::make_unique<QxAnimationSettings>()) {
    animationEditorDragOwner = this;
    QxMaterial::setCurveDraggingQuery(&animationEditorDragQuery);
}

QxAnimationEditor::~QxAnimationEditor() {
    if (animationEditorDragOwner == this) {
        animationEditorDragOwner = nullptr;
        QxMaterial::setCurveDraggingQuery(nullptr);
    }
}

bool QxAnimationEditor::isAnyCurveDragging() {
    return animationEditorDragOwner != nullptr && animationEditorDragOwner->curveDragging;
}

void QxAnimationEditor::attach(QxViewManagerServices* views, CMy3DViewDoc* doc) {
    viewManager = views;
    document = doc;
    host.setSliderRange(frameCount());
}

// ---- settings ------------------------------------------------------------------

QxAnimationSettings& QxAnimationEditor::settings() {
    return viewManager != nullptr ? viewManager->animationSettings() : *ownSettings;
}

const QxAnimationSettings& QxAnimationEditor::settings() const {
    return viewManager != nullptr ? viewManager->animationSettings() : *ownSettings;
}

int QxAnimationEditor::frameCount() const {
    return settings().frameCount;
}

int QxAnimationEditor::frameOfPosition(float t) const {
    return settings().frameOfPosition(t);
}

float QxAnimationEditor::positionOfFrame(int frame) const {
    return settings().positionOfFrame(frame);
}

void QxAnimationEditor::setFrameCount(int n) {
    // Fewer than two frames would make (f − 1)/(N − 1) divide by zero.
    settings().setFrameCount(std::max(2, n));
    const float t = document != nullptr ? document->getAnimationPosition() : 0.0f;
    currentFrame = std::clamp(frameOfPosition(t), 1, frameCount());
    host.setSliderRange(frameCount());
    host.updateControls();
}

void QxAnimationEditor::setFrameInterval(double seconds) {
    settings().frameInterval = seconds;
}

void QxAnimationEditor::setImageSize(int width, int height) {
    settings().imageWidth = std::clamp(width, 1, 8000);
    settings().imageHeight = std::clamp(height, 1, 8000);
}

void QxAnimationEditor::setCameraPath(QxModelFigure* path) {
    settings().cameraPath = path;
    settings().viewpointMode = path != nullptr ? 1 : 0;
}

QxModelFigure* QxAnimationEditor::validCameraPath() {
    QxModelFigure* path = settings().cameraPath;
    if (path == nullptr) {
        return nullptr;
    }
    bool listed = false;
    if (document != nullptr) {
        const auto& figures = document->getFigureList();
        listed = std::find(figures.begin(), figures.end(), path) != figures.end() &&
                 path->getType() == kFigureCameraPath;
    }
    if (!listed) {
        setCameraPath(nullptr);
        return nullptr;
    }
    return path;
}

// ---- tree ----------------------------------------------------------------------

QxAnimationTreeItem* QxAnimationEditor::addRecord(std::unique_ptr<QxAnimationTreeItem> item) {
    itemRecords.push_back(std::move(item));
    return itemRecords.back().get();
}

void QxAnimationEditor::insertGroupItems(QxAnimationTreeHandle root) {
    std::vector<QxGroupNode*>& groups = document->getGroupList();
    QxGroupNode* pending = viewManager != nullptr ? viewManager->pendingGroupNode : nullptr;
    std::vector<std::pair<QxAnimationTreeHandle, QxGroupNode*>> stack;
    auto indexOf = [&groups](QxGroupNode* node) {
        const auto it = std::find(groups.begin(), groups.end(), node);
        return it == groups.end() ? -1 : static_cast<int>(it - groups.begin());
    };
    auto insert = [&](QxAnimationTreeHandle parent, QxGroupNode* node) {
        auto record = std::make_unique<QxAnimationTreeItem>();
        record->group = node;
        record->index = indexOf(node);
        const int data = static_cast<int>(itemRecords.size());
        record->item = tree.insertItem(parent, node->name, node->getKind() == 0 ? 0 : 1, data, true);
        tree.setAnimatedMark(record->item, node->isAnimated());
        QxAnimationTreeHandle handle = record->item;
        addRecord(std::move(record));
        if (const std::vector<QxGroupNode*>* children = node->getChildren()) {
            for (QxGroupNode* child : *children) {
                if (child != nullptr && child != pending) {
                    stack.emplace_back(handle, child);
                }
            }
        }
    };
    for (QxGroupNode* node : groups) {
        if (node == nullptr || node->getParent() != nullptr || node == pending) {
            continue;
        }
        insert(root, node);
        while (!stack.empty()) {
            auto [parent, child] = stack.back();
            stack.pop_back();
            insert(parent, child);
        }
    }
}

void QxAnimationEditor::insertMaterialItems(QxAnimationTreeHandle root) {
    std::vector<QxMaterial*>& materials = document->getMaterialList();
    std::vector<std::u16string> names;
    std::vector<int> kinds;
    getMaterialAnimationParameters(names, kinds);
    auto insert = [&](QxAnimationTreeHandle parent, std::unique_ptr<QxAnimationTreeItem> record,
                      const std::u16string& text, int image, bool animated) {
        const int data = static_cast<int>(itemRecords.size());
        record->item = tree.insertItem(parent, text, image, data, false);
        tree.setAnimatedMark(record->item, animated);
        return addRecord(std::move(record))->item;
    };
    for (std::size_t m = 0; m < materials.size(); ++m) {
        QxMaterial* material = materials[m];
        if (material == nullptr) {
            continue;
        }
        const int index = static_cast<int>(m);
        auto base = [&](int kind) {
            auto record = std::make_unique<QxAnimationTreeItem>();
            record->material = material;
            record->index = index;
            record->kind = kind;
            return record;
        };
        QxAnimationTreeHandle materialItem = insert(root, base(QxAnimationTreeItem::kindMaterial),
                                                    material->name, 3, material->hasAnimation());
        const bool linked = !material->isAmbientSeparate();
        for (int i = 0; i < materialAnimationParameterCount; ++i) {
            if (linked && i == materialAmbient) {
                continue;
            }
            auto record = base(QxAnimationTreeItem::kindParameter);
            record->parameter = i;
            record->parameterKind = kinds[static_cast<std::size_t>(i)];
            std::u16string text = names[static_cast<std::size_t>(i)];
            if (linked && i == materialDiffuse) {
                text = names[0] + u"/" + names[1];
            }
            insert(materialItem, std::move(record), text, kinds[static_cast<std::size_t>(i)] == 1 ? 4 : 5,
                   material->isParameterAnimated(i));
        }
        if (material->getEffectCount() <= 0) {
            continue;
        }
        QxAnimationTreeHandle folder =
            insert(materialItem, base(QxAnimationTreeItem::kindEffectsFolder), u"材質効果", 6, false);
        for (int e = 0; e < material->getEffectCount(); ++e) {
            const QxFunctionalMaterial* binding = material->getEffect(e);
            auto effectRecord = base(QxAnimationTreeItem::kindEffect);
            effectRecord->effect = e;
            QxAnimationTreeHandle effectItem = insert(
                folder, std::move(effectRecord), binding != nullptr ? binding->displayName : u"", 6, false);
            const auto* tracks = material->getEffectTracks(e);
            if (binding == nullptr || tracks == nullptr) {
                continue;
            }
            for (int j = 0; j < static_cast<int>(tracks->size()) &&
                            j < binding->getAnimationParameterCount();
                 ++j) {
                const QxEffectParameterDeclaration& declaration = binding->getAnimationParameter(j);
                auto record = base(QxAnimationTreeItem::kindEffectParameter);
                record->effect = e;
                record->parameter = j;
                record->parameterKind = declaration.isColor ? 1 : 0;
                const bool animated = record->isAnimated();
                insert(effectItem, std::move(record), declaration.name, declaration.isColor ? 4 : 5,
                       animated);
            }
        }
    }
}

void QxAnimationEditor::rebuildTree() {
    if (document == nullptr) {
        return;
    }
    // 1. The first visible item.
    AnimationEditorTopItem top;
    if (QxAnimationTreeHandle first = tree.firstVisibleItem()) {
        const int data = tree.itemData(first);
        if (data >= 0 && data < static_cast<int>(itemRecords.size())) {
            top.kind = AnimationEditorTopItem::Kind::record;
            top.record = *itemRecords[static_cast<std::size_t>(data)];
        } else {
            top.kind = first == materialRoot ? AnimationEditorTopItem::Kind::materialRoot
                                             : AnimationEditorTopItem::Kind::groupRoot;
        }
    }
    // 2. The state of every old item.
    for (const auto& record : itemRecords) {
        record->wasSelected = record->item != nullptr && tree.isSelected(record->item);
        record->wasExpanded = record->item != nullptr && tree.isExpanded(record->item);
    }
    std::vector<std::unique_ptr<QxAnimationTreeItem>> old = std::move(itemRecords);
    itemRecords.clear();

    // 3 - 5. New items.
    tree.deleteAllItems();
    groupRoot = tree.insertItem(nullptr, u"グループ/関節", 2, -1, false);
    materialRoot = tree.insertItem(nullptr, u"材質", 2, -1, false);
    insertGroupItems(groupRoot);
    insertMaterialItems(materialRoot);

    // 6. Restore expansion and selection.
    bool caretGiven = false;
    for (const auto& record : itemRecords) {
        const auto found = std::find_if(old.begin(), old.end(), [&](const auto& o) {
            return o->sameObject(*record);
        });
        if (found == old.end()) {
            continue;
        }
        if ((*found)->wasExpanded) {
            tree.setExpanded(record->item, true);
        }
        if ((*found)->wasSelected) {
            if (!caretGiven) {
                tree.setCaret(record->item);
                caretGiven = true;
            } else {
                tree.setSelected(record->item, true);
            }
        } else {
            tree.setSelected(record->item, false);
        }
    }
    // 7. Roots expanded and unselected; the first visible item again.
    for (QxAnimationTreeHandle root : {groupRoot, materialRoot}) {
        tree.setExpanded(root, true);
        tree.setSelected(root, false);
    }
    switch (top.kind) {
    case AnimationEditorTopItem::Kind::none:
    case AnimationEditorTopItem::Kind::groupRoot:
        tree.setFirstVisibleItem(groupRoot);
        break;
    case AnimationEditorTopItem::Kind::materialRoot:
        tree.setFirstVisibleItem(materialRoot);
        break;
    case AnimationEditorTopItem::Kind::record:
        for (const auto& record : itemRecords) {
            if (record->sameObject(top.record)) {
                tree.setFirstVisibleItem(record->item);
                break;
            }
        }
        break;
    }
    // 8. A camera path that is gone.
    validCameraPath();
    // 9, 10.
    old.clear();
    currentFrame = sliderFrame = frameOfPosition(document->getAnimationPosition());
    moveCameraToCurrentFrame();
    refreshCurveWindow();
    host.updateControls();
}

void QxAnimationEditor::clearTree() {
    tree.deleteAllItems();
    groupRoot = materialRoot = nullptr;
    itemRecords.clear();
    selectedItems.clear();
    for (auto& list : knotSelections) {
        list.clear();
    }
}

const QxAnimationTreeItem* QxAnimationEditor::record(int index) const {
    if (index < 0 || index >= static_cast<int>(itemRecords.size())) {
        return nullptr;
    }
    return itemRecords[static_cast<std::size_t>(index)].get();
}

void QxAnimationEditor::selectItemsOfSelection(QxGroupNode* group, bool selected) {
    if (group == nullptr) {
        return;
    }
    auto within = [group](const QxGroupNode* node) {
        for (; node != nullptr; node = node->getParent()) {
            if (node == group) {
                return true;
            }
        }
        return false;
    };
    if (selected) {
        // Expand every ancestor of the group's item.
        for (const auto& record : itemRecords) {
            if (record->group == group) {
                std::vector<QxAnimationTreeHandle> path;
                std::function<bool(QxAnimationTreeHandle)> find = [&](QxAnimationTreeHandle parent) {
                    for (QxAnimationTreeHandle child : tree.childItems(parent)) {
                        if (child == record->item) {
                            return true;
                        }
                        path.push_back(child);
                        if (find(child)) {
                            return true;
                        }
                        path.pop_back();
                    }
                    return false;
                };
                if (find(nullptr)) {
                    for (QxAnimationTreeHandle ancestor : path) {
                        tree.setExpanded(ancestor, true);
                    }
                }
                break;
            }
        }
    }
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        const QxAnimationTreeItem* r = record(tree.itemData(item));
        if (r == nullptr || r->group == nullptr || !within(r->group)) {
            continue;
        }
        if (selected) {
            tree.setSelected(item, true);
        } else if (tree.isSelected(item)) {
            tree.setSelected(item, false);
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::clearItemSelection() {
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        if (tree.isSelected(item)) {
            tree.setSelected(item, false);
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::updateGroupItemMark(QxGroupNode* node) {
    for (const auto& record : itemRecords) {
        if (record->group == node && node != nullptr) {
            tree.setAnimatedMark(record->item, node->isAnimated());
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::updateMaterialItemMarks(QxMaterial* material) {
    for (const auto& record : itemRecords) {
        if (record->group != nullptr || record->material != material || material == nullptr) {
            continue;
        }
        switch (record->kind) {
        case QxAnimationTreeItem::kindMaterial:
            tree.setAnimatedMark(record->item, material->hasAnimation());
            break;
        case QxAnimationTreeItem::kindParameter:
        case QxAnimationTreeItem::kindEffectParameter:
            tree.setAnimatedMark(record->item, record->isAnimated());
            break;
        default:
            break;
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::redrawIfShowing(const std::vector<QxGroupNode*>& nodes) {
    for (int index : selectedItems) {
        const QxAnimationTreeItem* r = record(index);
        if (r != nullptr && r->group != nullptr &&
            std::find(nodes.begin(), nodes.end(), r->group) != nodes.end()) {
            host.repaintCurveWindow();
            return;
        }
    }
}

// ---- position ------------------------------------------------------------------

void QxAnimationEditor::syncToAnimationPosition() {
    if (document == nullptr) {
        return;
    }
    currentFrame = sliderFrame = frameOfPosition(document->getAnimationPosition());
    moveCameraToCurrentFrame();
    updateValueDisplay();
    host.repaintCurveWindow();
    host.updateControls();
}

void QxAnimationEditor::moveCameraToCurrentFrame() {
    if (QxModelFigure* path = validCameraPath()) {
        host.moveCameraAlongPath(path, currentFrame);
    }
}

void QxAnimationEditor::animationPositionChanged() {
    setFrameCount(frameCount());
    syncToAnimationPosition();
}

// ---- selection -----------------------------------------------------------------

void QxAnimationEditor::refreshCurveWindow() {
    // 1. The old selection and its knot bits.
    const std::vector<int> oldItems = std::move(selectedItems);
    const auto oldBits = std::move(knotSelections);
    selectedItems.clear();
    for (auto& list : knotSelections) {
        list.clear();
    }
    // 2. The selected visible items that have curves or can get them.
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        if (!tree.isSelected(item)) {
            continue;
        }
        const int index = tree.itemData(item);
        const QxAnimationTreeItem* r = record(index);
        if (r == nullptr || !r->canHaveCurves()) {
            continue;
        }
        const auto oldAt = std::find(oldItems.begin(), oldItems.end(), index);
        selectedItems.push_back(index);
        const int count = std::min(r->getComponentCount(), maxComponents);
        for (int c = 0; c < maxComponents; ++c) {
            std::vector<bool> bits;
            if (c < count) {
                const QxBSplineCurve* curve = nullptr;
                float max = 0.0f;
                float min = 0.0f;
                QxBSplineCurve fallback;
                r->getCurve(c, curve, max, min);
                if (curve == nullptr && r->makeDefaultCurve(c, fallback)) {
                    curve = &fallback;
                }
                if (curve != nullptr) {
                    const int n = static_cast<int>(curve->getKnotCount()) - 2 * curve->getDegree();
                    bits.assign(static_cast<std::size_t>(std::max(0, n)), false);
                }
                if (oldAt != oldItems.end()) {
                    const auto& before =
                        oldBits[static_cast<std::size_t>(c)][static_cast<std::size_t>(oldAt - oldItems.begin())];
                    if (before.size() == bits.size()) {
                        bits = before;
                    }
                }
            }
            knotSelections[static_cast<std::size_t>(c)].push_back(std::move(bits));
        }
    }
    // 3. The compact bar shows no edits.
    if (!expanded) {
        return;
    }
    // 4 - 6. The edits of a single item.
    if (selectedItems.size() != 1) {
        edits = QxAnimationEditVisibility{};
    } else {
        const QxAnimationTreeItem& item = *record(selectedItems.front());
        loadRangeEdits(item, false);
        updateValueDisplay();
        if (item.group == nullptr && viewManager != nullptr) {
            viewManager->showMaterialInEditor(item.material);
        }
    }
    // 7.
    host.updateControls();
    host.repaintCurveWindow();
    updateButtons();
}

void QxAnimationEditor::loadRangeEdits(const QxAnimationTreeItem& item, bool forValueEdit) {
    edits = QxAnimationEditVisibility{};
    auto rangeOf = [&item](int c, float& max, float& min) {
        const QxBSplineCurve* curve = nullptr;
        max = min = 0.0f;
        item.getCurve(c, curve, max, min);
    };
    if (item.group == nullptr) {
        edits.rangeMax[0] = edits.rangeMin[0] = true;
        edits.value[0] = item.parameterKind != 1;
        edits.swatch = item.parameterKind == 1;
        rangeOf(0, rangeMax[0], rangeMin[0]);
        return;
    }
    const int kind = item.group->getKind();
    const float toDegrees = static_cast<float>(animationEditorToDegrees);
    switch (kind) {
    case 1:
    case 3:
    case 5:
    case 2:
        edits.rangeMax[0] = edits.rangeMin[0] = edits.value[0] = true;
        rangeOf(0, rangeMax[0], rangeMin[0]);
        if (kind == 2) {
            rangeMax[0] *= toDegrees;
            rangeMin[0] *= toDegrees;
        }
        break;
    case 4:
        for (int c = 1; c <= 2; ++c) {
            edits.rangeMax[static_cast<std::size_t>(c)] = true;
            edits.rangeMin[static_cast<std::size_t>(c)] = true;
            edits.value[static_cast<std::size_t>(c)] = true;
            rangeOf(c - 1, rangeMax[static_cast<std::size_t>(c)], rangeMin[static_cast<std::size_t>(c)]);
            rangeMax[static_cast<std::size_t>(c)] *= toDegrees;
            rangeMin[static_cast<std::size_t>(c)] *= toDegrees;
        }
        break;
    case 6:
        // Hidden; after a value edit parameters 0 and 3 go into the b and c fields.
        if (forValueEdit) {
            rangeOf(0, rangeMax[1], rangeMin[1]);
            rangeOf(3, rangeMax[2], rangeMin[2]);
        }
        break;
    default:
        break;
    }
}

void QxAnimationEditor::updateButtons() {
    bool anyAnimated = false;
    bool anyUnanimated = false;
    bool innerKnot = false;
    bool creaseSelected = false;
    bool plainKnot = false;
    bool twoKnots = false;
    for (std::size_t s = 0; s < selectedItems.size(); ++s) {
        const QxAnimationTreeItem* r = record(selectedItems[s]);
        const int count = r != nullptr ? std::min(r->getComponentCount(), maxComponents) : 0;
        if (count == 0) {
            continue;
        }
        if (r->isAnimated()) {
            anyAnimated = true;
        } else {
            anyUnanimated = true;
        }
        for (int c = 0; c < count; ++c) {
            const QxBSplineCurve* curve = nullptr;
            float max = 0.0f;
            float min = 0.0f;
            if (!r->getCurve(c, curve, max, min) || curve == nullptr) {
                continue;
            }
            const std::vector<bool>& bits = knotSelections[static_cast<std::size_t>(c)][s];
            const std::vector<double>& knots = curve->getKnotVector();
            const int degree = curve->getDegree();
            double previous = -1e9;
            int distinct = 0;
            for (std::size_t b = 0; b < bits.size(); ++b) {
                if (!bits[b]) {
                    continue;
                }
                const std::size_t k = static_cast<std::size_t>(degree) + b;
                if (k >= knots.size()) {
                    break;
                }
                const bool inner = b != 0 && b + 1 != bits.size();
                innerKnot = innerKnot || inner;
                const double value = knots[k];
                if (std::fabs(value - previous) < 1e-9) {
                    creaseSelected = creaseSelected || inner;
                } else {
                    ++distinct;
                    if (b != 0 && k + 1 < knots.size() && std::fabs(knots[k + 1] - value) >= 1e-9) {
                        plainKnot = true;
                    }
                }
                previous = value;
            }
            twoKnots = twoKnots || distinct >= 2;
        }
    }
    buttons.editModes = buttons.deleteData = buttons.cutRepeat = buttons.expandShrink = anyAnimated;
    buttons.deleteKnot = innerKnot;
    buttons.crease = plainKnot;
    buttons.uncrease = buttons.smooth = creaseSelected;
    buttons.flatten = twoKnots;
    buttons.addData = anyUnanimated;
    host.updateControls();
}

void QxAnimationEditor::updateValueDisplay() {
    if (selectedItems.empty()) {
        return;
    }
    const QxAnimationTreeItem* r = record(selectedItems.front());
    if (r == nullptr) {
        return;
    }
    if (r->group != nullptr) {
        const std::vector<double>& p = r->group->values;
        switch (r->group->getKind()) {
        case 1:
        case 3:
        case 5:
            if (!p.empty()) {
                values[0] = animationEditorShown(p[0]);
            }
            break;
        case 2:
            if (!p.empty()) {
                values[0] = animationEditorShown(p[0] * animationEditorToDegrees);
            }
            break;
        case 4:
            if (p.size() >= 2) {
                values[1] = animationEditorShown(p[0] * animationEditorToDegrees);
                values[2] = animationEditorShown(p[1] * animationEditorToDegrees);
            }
            break;
        default:
            break;
        }
        return;
    }
    double current[3] = {0.0, 0.0, 0.0};
    r->getCurrentValue(current);
    if (r->parameterKind == 1) {
        std::uint32_t packed = 0;
        for (int c = 0; c < 3; ++c) {
            const auto byte = static_cast<std::uint32_t>(static_cast<int>(current[c] * 255.9)) & 0xFFu;
            packed |= byte << (8 * c);
        }
        swatchColor = packed;
        host.updateControls();
    } else {
        values[0] = animationEditorShown(current[0]);
    }
}

// ---- helpers -------------------------------------------------------------------

std::vector<QxGroupNode*> QxAnimationEditor::groupsWithDescendants() const {
    std::vector<QxGroupNode*> out;
    std::set<QxGroupNode*> seen;
    std::function<void(QxGroupNode*)> add = [&](QxGroupNode* node) {
        if (node == nullptr || !seen.insert(node).second) {
            return;
        }
        out.push_back(node);
        if (const auto* children = node->getChildren()) {
            for (QxGroupNode* child : *children) {
                add(child);
            }
        }
    };
    if (document != nullptr) {
        for (QxGroupNode* node : document->getGroupList()) {
            add(node);
        }
    }
    return out;
}

void QxAnimationEditor::redrawViews() {
    if (viewManager != nullptr) {
        viewManager->redraw(false);
    }
}

void QxAnimationEditor::showMessage(const std::u16string& text) {
    if (document != nullptr && document->prompts() != nullptr) {
        document->prompts()->showMessage(text);
    }
}
