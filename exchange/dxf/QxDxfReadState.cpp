/*
 * Carries the state that the entity readers share during one DXF read: pairs of lines come in
 * through it, and finished figures leave through it into groups and lists. An entity reader loops
 * on readEntityPair until code 0, then passes its figure to addFigure. Groups made by this read
 * take members at once, while memberships in the document's own groups are only noted and reach
 * the batch when finishMemberships runs. A stop request or an exhausted budget leaves by
 * exception.
 */
#include "exchange/dxf/QxDxfReadState.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReadProgress.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"

QxDxfReadState::QxDxfReadState(QxFileReadContext& readContext, QxDxfLineSource& source)
    : context(readContext), batch(readContext.batch), lines(source),
      progress_(std::make_unique<QxReadProgress>(readContext)) {
    // try_emplace keeps the first group when the document has several of the same name.
    for (const auto& [name, group] : batch.documentGroups)
        documentGroups_.try_emplace(name, group);
}

QxDxfReadState::~QxDxfReadState() = default;

QxMaterial* QxDxfReadState::defaultMaterial() const {
    return context.firstMaterial != nullptr ? context.firstMaterial : batch.defaultMaterial;
}

bool QxDxfReadState::readPair(QxDxfPair& pair) {
    if (lines.readTextLine(pair.value) == 0)
        return false;
    // pair.value serves as the buffer for the code line too, so the code must be parsed before the
    // second read overwrites it.
    pair.code = parseDxfCode(pair.value);
    return lines.readTextLine(pair.value) != 0;
}

bool QxDxfReadState::readEntityPair(QxDxfPair& pair, bool& fileEnded) {
    fileEnded = false;
    if (lines.readTextLine(pair.value) == 0) {
        fileEnded = true;
        return false;
    }
    pair.code = parseDxfCode(pair.value);
    // The code line goes back so that the caller can read it again together with the next entity's
    // name. A code line without digits parses as 0 and ends the entity in the same way.
    if (pair.code == 0) {
        lines.pushBack();
        return false;
    }
    if (lines.readTextLine(pair.value) == 0) {
        fileEnded = true;
        return false;
    }
    return true;
}

bool QxDxfReadState::skipEntity() {
    QxDxfPair pair;
    bool ended = false;
    while (readEntityPair(pair, ended)) {
    }
    return ended;
}

QxGroupNode* QxDxfReadState::makeLayerGroup(const std::u16string& name, bool selectionLocked) {
    // A group of the document is returned unchanged: selectionLocked applies to new groups only.
    if (const auto found = documentGroups_.find(name); found != documentGroups_.end())
        return found->second;
    auto group = std::make_unique<QxGroupNode>(name, 0);
    group->lockSelection(selectionLocked);
    QxGroupNode* made = group.get();
    batch.groups.push_back(std::move(group));
    // The batch owns the group; this set only records that it is new, which decides how joinGroup
    // and leaveGroup treat it.
    newGroups_.insert(made);
    return made;
}

void QxDxfReadState::joinGroup(QxModelFigure& figure, QxGroupNode* group) {
    if (group == nullptr)
        return;
    if (newGroups_.count(group) != 0) {
        group->addMember(&figure, false);
    } else {
        // The figure learns its group, but the document's group is not given the member here; the
        // pair waits in documentMembers_.
        figure.setGroup(group);
        documentMembers_[&figure] = group;
    }
}

// Must run before a figure that joined a group is destroyed, otherwise the new group or
// documentMembers_ would keep a pointer to it.
void QxDxfReadState::leaveGroup(QxModelFigure& figure) {
    QxGroupNode* group = figure.getGroup();
    if (group == nullptr)
        return;
    if (newGroups_.count(group) != 0)
        group->removeMember(&figure);
    else
        figure.setGroup(nullptr);
    documentMembers_.erase(&figure);
}

void QxDxfReadState::finishMemberships() {
    batch.documentGroupMembers.reserve(batch.documentGroupMembers.size() + documentMembers_.size());
    for (const auto& [figure, group] : documentMembers_)
        batch.documentGroupMembers.emplace_back(group, figure);
    // Emptied so that a second call does not hand over the same memberships again.
    documentMembers_.clear();
}

void QxDxfReadState::step() {
    progress_->update(lines.byteCount());
    // Checked after the progress update, so a stop request that arrives during the update is seen
    // in the same step.
    if (context.stopped())
        throw QxDxfReadStopped();
}

// Reserves once for each placement, not once for each part: three figures placing a part that
// expands to 500 ask for 1500 in all. Null entries, other figure types and references without a
// part ask for nothing.
void QxDxfReadState::reservePartFigures(const QxDxfFigureList& figures, std::size_t first) {
    for (std::size_t i = first; i < figures.size(); ++i) {
        const auto& figure = figures[i];
        if (figure == nullptr || figure->getType() != kFigurePart)
            continue;
        const QxPartReference* reference = static_cast<QxPartFigure&>(*figure).getReference();
        const QxPart* part = reference != nullptr ? reference->getPart() : nullptr;
        if (part == nullptr)
            continue;
        // A resolved count includes nested parts; a part without one is counted by its own figures
        // alone.
        const auto found = partFigureCounts.find(part);
        const std::uint64_t count = found != partFigureCounts.end() ? found->second
                                                                    : part->figures.size();
        if (!batch.budget.reserveFigures(count))
            refuseForBudget();
    }
}

void QxDxfReadState::refuseForBudget() {
    // The message depends on reportErrors, but the read ends either way.
    if (context.reportErrors)
        context.messages.push_back({readBudgetMessage(batch.budget), true});
    throw QxDxfReadRefused();
}

void QxDxfReadState::addFigure(QxDxfFigureList& out, std::unique_ptr<QxModelFigure> figure,
                               QxGroupNode* group) {
    // Joining comes first because the move below leaves `figure` empty.
    joinGroup(*figure, group);
    out.push_back(std::move(figure));
}

void QxDxfReadState::discardFigures(QxDxfFigureList& figures) {
    for (auto& figure : figures)
        if (figure != nullptr)
            leaveGroup(*figure);
    figures.clear();
}

std::u16string decodeDxfName(std::string_view bytes) {
    // Without a zero byte find gives npos, and substr then keeps the whole value.
    bytes = bytes.substr(0, bytes.find('\0'));
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Only pure ASCII may be widened byte by byte; a multi-byte character would come out as
    // several wrong ones.
    if (!ascii)
        return multiByteToWide(bytes);
    return std::u16string(bytes.begin(), bytes.end());
}

// Folds only a to z, independent of the locale; other bytes, including those of multi-byte
// characters, must match exactly.
bool equalsDxfKeywordIgnoringCase(std::string_view value, std::string_view keyword) {
    if (value.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char a = value[i];
        char b = keyword[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

int parseDxfCode(std::string_view line) { return parseExchangeInt(line); }

double parseDxfDouble(std::string_view value) { return parseExchangeDouble(value); }

int parseDxfInt(std::string_view value) { return parseExchangeInt(value); }
