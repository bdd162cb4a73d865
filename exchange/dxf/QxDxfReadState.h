#pragma once
// What the parts of one DXF read share: the line source, the layer map, the
// block list and name map, and the batch the read appends to. Lines are
// kept as the file's bytes; names and texts are decoded from CP932 when they
// are used.

#include "exchange/dxf/QxDxfLineSource.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxPart;
class QxReadProgress;
struct QxFileReadContext;
struct QxNativeReadBatch;

using QxDxfFigureList = std::vector<std::unique_ptr<QxModelFigure>>;

// A layer's group, the material its figures get and whether it is shown.
struct DxfLayerEntry {
    QxGroupNode* group = nullptr;
    QxMaterial* material = nullptr;
    bool visible = true;
};

// The user gave up the read (the stop request was seen).
struct QxDxfReadStopped : std::runtime_error {
    QxDxfReadStopped() : std::runtime_error("DXF read stopped") {}
};

// The file asks for more than the read's budget (its message is given).
struct QxDxfReadRefused : std::runtime_error {
    QxDxfReadRefused() : std::runtime_error("DXF read refused") {}
};

// One pair of lines: the group code and the value.
struct QxDxfPair {
    int code = 0;
    std::string value;
};

class QxDxfReadState {
public:
    QxDxfReadState(QxFileReadContext& context, QxDxfLineSource& lines);
    ~QxDxfReadState();
    QxDxfReadState(const QxDxfReadState&) = delete;
    QxDxfReadState& operator=(const QxDxfReadState&) = delete;

    QxFileReadContext& context;
    QxNativeReadBatch& batch;
    QxDxfLineSource& lines;
    // Layer name → entry (exact names).
    std::map<std::u16string, DxfLayerEntry> layers;
    // The part definitions made from this file's blocks, in definition
    // order, and block name → index (the first block of a name keeps it).
    std::vector<QxPart*> blocks;
    std::map<std::u16string, std::size_t> blockNames;
    // The figures each block's part expands to: its own and, through its
    // nested references, those of the parts it places (set when the block
    // nesting is resolved).
    std::unordered_map<const QxPart*, std::uint64_t> partFigureCounts;
    // The instances arrayed references in blocks made past their first
    // ones, held to the figure limit.
    std::uint64_t blockArrayCopies = 0;

    // The material of figures without layer or colour: the document's first.
    QxMaterial* defaultMaterial() const;

    // The next pair; false at the end of the file.
    bool readPair(QxDxfPair& pair);
    // The next pair of an entity: false when the file ended (`fileEnded`
    // set) or a code 0 came (its line pushed back).
    bool readEntityPair(QxDxfPair& pair, bool& fileEnded);
    // Skips pairs up to the next code 0 (pushed back); true at the end of the
    // file.
    bool skipEntity();

    // Makes a group for a layer new to the read: a new group of the batch,
    // or the document's group of that name (fed, never duplicated).
    QxGroupNode* makeLayerGroup(const std::u16string& name, bool selectionLocked);
    // The figure joins the group (null: none). Groups the document already
    // has are joined through the batch when it is applied.
    void joinGroup(QxModelFigure& figure, QxGroupNode* group);
    // The figure leaves the group it joined during this read.
    void leaveGroup(QxModelFigure& figure);
    // Hands the memberships in the document's groups over to the batch.
    void finishMemberships();

    // Reports the progress when another million bytes have been read, then
    // stops the read (QxDxfReadStopped) when the user asked for it.
    void step();

    // Reserves from the read's budget what the part figures among `figures`
    // from `first` on expand to; refuses the read when the budget cannot
    // hold it.
    void reservePartFigures(const QxDxfFigureList& figures, std::size_t first);
    // Gives the budget's message and ends the read (QxDxfReadRefused).
    [[noreturn]] void refuseForBudget();

    // Figures made for entities of this read go through here: finished with
    // their group and appended to `out`.
    void addFigure(QxDxfFigureList& out, std::unique_ptr<QxModelFigure> figure,
                   QxGroupNode* group);
    // Deletes the figures after taking them out of their groups.
    void discardFigures(QxDxfFigureList& figures);

private:
    std::unordered_map<std::u16string, QxGroupNode*> documentGroups_;
    std::unordered_set<const QxGroupNode*> newGroups_;
    std::unordered_map<QxModelFigure*, QxGroupNode*> documentMembers_;
    std::unique_ptr<QxReadProgress> progress_;
};

// The value as text (CP932, up to its first zero byte).
std::u16string decodeDxfName(std::string_view bytes);
// ASCII letters compared without regard to case.
bool equalsDxfKeywordIgnoringCase(std::string_view value, std::string_view keyword);
// The group code of a code line (leading blanks, digits; 0 without digits).
int parseDxfCode(std::string_view line);
double parseDxfDouble(std::string_view value);
int parseDxfInt(std::string_view value);
