#pragma once
// Value forms of the settings file, independent of the C locale: numbers are
// written with std::to_chars and read with std::from_chars under the C
// library's rules (leading blanks skipped, optional sign, digits up to the
// first other character, 0 when none).

#include "document/QxXmlDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class QxRealFormat {
    g9, // %.9g
    g,  // %g
    f,  // %f
};

std::string formatInt(long long value);
std::string formatReal(double value, QxRealFormat format);
long long parseInt(std::string_view text);
double parseReal(std::string_view text);

// text-bool: "true"/"false". Under FileIO the comparison ignores case.
std::string formatBool(bool value);
bool parseTextBool(std::string_view text, bool ignoreCase);

// Child element helpers; the write helpers append a child.
void writeTextBool(QxXmlElement parent, const char* name, bool value);
void writeTextInt(QxXmlElement parent, const char* name, long long value);
void writeTextReal(QxXmlElement parent, const char* name, double value, QxRealFormat format);
// Reads the child when present (the rest keep their value): true when it was.
bool readTextBool(QxXmlElement parent, const char* name, bool& value, bool ignoreCase = false);
bool readTextInt(QxXmlElement parent, const char* name, long long& value);
bool readTextInt(QxXmlElement parent, const char* name, int& value);
bool readTextReal(QxXmlElement parent, const char* name, double& value);

// attr-bool: "true"/"false"; nullopt when missing or empty.
void writeAttrBool(QxXmlElement element, const char* name, bool value);
std::optional<bool> readAttrBool(QxXmlElement element, const char* name);

// colour: attributes red, green, blue of a packed RGB (red in the low byte).
void writeColour(QxXmlElement parent, const char* name, std::uint32_t rgb);
// Components read as integers, low 8 bits kept; a missing attribute gives
// `missingComponent`. False (value unchanged) when the element is missing.
bool readColour(QxXmlElement parent, const char* name, std::uint32_t& rgb,
                int missingComponent = 0);

// vector: attributes x, y, z, each truncated toward zero when written.
void writeVector(QxXmlElement parent, const char* name, const double v[3]);
// Each attribute present replaces its component. False when the element is
// missing.
bool readVector(QxXmlElement parent, const char* name, double v[3]);
