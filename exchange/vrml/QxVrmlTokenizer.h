#pragma once
// The lowest layer of the VRML reader: words, field values and the value
// nobody reads. A routine that fails returns false; the syntax error and
// the stop request are exceptions that end the whole read.

#include "exchange/vrml/QxVrmlParseContext.h"

#include <array>
#include <string>
#include <vector>

// The syntax error: QxException<int> with code 0 and an empty message (the
// nesting limit's names the limit).
inline constexpr int vrmlSyntaxErrorCode = 0;
// The stop request: QxException<int> with an empty message and this code.
inline constexpr int vrmlCancelCode = 5;

[[noreturn]] void throwVrmlSyntaxError();
// Raises the syntax error, its message naming the limit, when the nesting
// grows beyond vrmlMaxNesting; the guard's destructor gives the level back.
class QxVrmlNestingGuard {
public:
    explicit QxVrmlNestingGuard(QxVrmlParseContext& context);
    ~QxVrmlNestingGuard() { --context_.nesting; }
    QxVrmlNestingGuard(const QxVrmlNestingGuard&) = delete;
    QxVrmlNestingGuard& operator=(const QxVrmlNestingGuard&) = delete;

private:
    QxVrmlParseContext& context_;
};

// Progress report once per million characters, then the stop request.
void reportVrmlProgress(QxVrmlParseContext& context);
// Raises the stop request's exception when it is set (no report).
void checkVrmlStop(QxVrmlParseContext& context);
// Thrown when the read's budget refused what the conversion was to make.
struct QxVrmlBudgetRefusal {};

bool scanVrmlToken(QxVrmlParseContext& context, std::string& token);
bool readVrmlFloat(QxVrmlParseContext& context, float& value);
bool readVrmlInt(QxVrmlParseContext& context, std::int32_t& value);
bool readVrmlBool(QxVrmlParseContext& context, bool& value);
bool readVrmlColor(QxVrmlParseContext& context, std::array<float, 3>& rgb);
bool readVrmlFloat2(QxVrmlParseContext& context, std::array<float, 2>& v);
bool readVrmlFloat3(QxVrmlParseContext& context, std::array<float, 3>& v);
bool readVrmlFloat4(QxVrmlParseContext& context, std::array<float, 4>& v);
bool readVrmlQuotedString(QxVrmlParseContext& context, std::string& out);
bool peekVrmlBracket(QxVrmlParseContext& context);
bool acceptVrmlBracket(QxVrmlParseContext& context);
bool acceptVrmlBrace(QxVrmlParseContext& context);
void readVrmlFloatList(QxVrmlParseContext& context, std::vector<float>& list);
void readVrmlStringList(QxVrmlParseContext& context, std::vector<std::string>& list);
void readVrmlVec3List(QxVrmlParseContext& context, std::vector<float>& x, std::vector<float>& y,
                      std::vector<float>& z);
void readVrmlVec2List(QxVrmlParseContext& context, std::vector<float>& x, std::vector<float>& y);
void readVrmlIndexList(QxVrmlParseContext& context, QxVrmlIndexList& record);
bool skipVrmlValue(QxVrmlParseContext& context);
