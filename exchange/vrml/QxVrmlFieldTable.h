#pragma once
// Field tables of the VRML node parser: a node kind lists its plain fields
// (name, member; the member's type says how its value is read), and one
// loop reads a body with them. Fields that need more than one value reader
// are handled by the node's own callback.

#include "exchange/vrml/QxVrmlNode.h"
#include "exchange/vrml/QxVrmlParseContext.h"
#include "exchange/vrml/QxVrmlTokenizer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include <strings.h>

inline bool vrmlIs(const std::string& word, const char* name) {
    return strcasecmp(word.c_str(), name) == 0;
}

inline void requireVrmlBrace(QxVrmlParseContext& context) {
    if (!acceptVrmlBrace(context))
        throwVrmlSyntaxError();
}
inline void requireVrmlBracket(QxVrmlParseContext& context) {
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
}
inline std::string requireVrmlWord(QxVrmlParseContext& context) {
    std::string word;
    if (!scanVrmlToken(context, word))
        throwVrmlSyntaxError();
    return word;
}

// One value of the member's type; a value that is not there is the syntax
// error. Lists read what stands (a bracketed list or one item).
inline void needVrmlValue(QxVrmlParseContext& context, float& value) {
    if (!readVrmlFloat(context, value))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, std::int32_t& value) {
    if (!readVrmlInt(context, value))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, bool& value) {
    if (!readVrmlBool(context, value))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, std::array<float, 2>& v) {
    if (!readVrmlFloat2(context, v))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, std::array<float, 3>& v) {
    if (!readVrmlFloat3(context, v))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, std::array<float, 4>& v) {
    if (!readVrmlFloat4(context, v))
        throwVrmlSyntaxError();
}
// A quoted string.
inline void needVrmlValue(QxVrmlParseContext& context, std::string& out) {
    if (!readVrmlQuotedString(context, out))
        throwVrmlSyntaxError();
}
inline void needVrmlValue(QxVrmlParseContext& context, QxVrmlFloats& list) {
    readVrmlFloatList(context, list);
}
inline void needVrmlValue(QxVrmlParseContext& context, QxVrmlStrings& list) {
    readVrmlStringList(context, list);
}
inline void needVrmlValue(QxVrmlParseContext& context, std::array<QxVrmlFloats, 2>& lists) {
    readVrmlVec2List(context, lists[0], lists[1]);
}
inline void needVrmlValue(QxVrmlParseContext& context, std::array<QxVrmlFloats, 3>& lists) {
    readVrmlVec3List(context, lists[0], lists[1], lists[2]);
}

// A string field written as a bare word (an enumeration such as ALL).
template <typename T> struct QxVrmlWordMember { std::string T::*member; };

template <typename T>
using QxVrmlMember =
    std::variant<float T::*, std::int32_t T::*, bool T::*, std::array<float, 2> T::*,
                 std::array<float, 3> T::*, std::array<float, 4> T::*, std::string T::*,
                 QxVrmlWordMember<T>, QxVrmlFloats T::*, QxVrmlStrings T::*,
                 std::array<QxVrmlFloats, 2> T::*, std::array<QxVrmlFloats, 3> T::*>;

template <typename T> struct QxVrmlField {
    const char* name;
    QxVrmlMember<T> member;
};

// What a body does with a word that names none of its fields.
enum class QxVrmlUnknownField {
    skipValue, // passes over the value that follows
    nextWord,  // reads on from the next word
};

// What a node's own callback did with a word.
enum class QxVrmlFieldRead {
    read,      // the word was one of its fields and its value is read
    notAField, // the word is none of its fields
    endOfNode, // the node ends here; the closing brace is left to the enclosing body
};

template <typename T>
void readVrmlMember(T& record, QxVrmlParseContext& context, const QxVrmlMember<T>& member) {
    std::visit(
        [&](auto m) {
            if constexpr (std::is_same_v<decltype(m), QxVrmlWordMember<T>>)
                record.*(m.member) = requireVrmlWord(context);
            else
                needVrmlValue(context, record.*m);
        },
        member);
}

// Reads `{ field value … }`: the table's fields first, then `other(word)`,
// and an unknown word as `unknown` says.
template <typename T, typename Other>
void parseVrmlFields(T& record, QxVrmlParseContext& context,
                     std::type_identity_t<std::span<const QxVrmlField<T>>> fields,
                     QxVrmlUnknownField unknown, Other other) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        const QxVrmlField<T>* field = nullptr;
        for (const QxVrmlField<T>& candidate : fields)
            if (vrmlIs(word, candidate.name)) {
                field = &candidate;
                break;
            }
        if (field != nullptr) {
            readVrmlMember(record, context, field->member);
            continue;
        }
        const QxVrmlFieldRead read = other(word);
        if (read == QxVrmlFieldRead::endOfNode)
            return;
        if (read == QxVrmlFieldRead::notAField && unknown == QxVrmlUnknownField::skipValue)
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

template <typename T>
void parseVrmlFields(T& record, QxVrmlParseContext& context,
                     std::type_identity_t<std::span<const QxVrmlField<T>>> fields,
                     QxVrmlUnknownField unknown) {
    parseVrmlFields(record, context, fields, unknown,
                    [](const std::string&) { return QxVrmlFieldRead::notAField; });
}
