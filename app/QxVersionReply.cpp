// The version reply read in memory with TinyXML.

#include "app/QxVersionReply.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace {

// Both lengths must match: for "BODY", the text "BOD" ends with i at 3 and fails the last test,
// while "BODYX" fails inside the loop at i = 4. The casts matter because std::tolower is undefined
// for negative char values.
bool equalsIgnoringCase(const char* text, std::string_view name) {
    std::size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        if (i >= name.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return i == name.size();
}

} // namespace

int readVersionNumber(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])) != 0; ++i) {
        // Clamping after each digit keeps the next step far inside long long, however many digits
        // follow.
        value = value * 10 - (piece[i] - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
        }
    }
    if (negative) {
        return static_cast<int>(value);
    }
    // INT_MIN has no positive counterpart in int, so it is caught before the negation:
    // "2147483648" accumulates to -2147483648 and gives INT_MAX, while "-2147483648" has already
    // returned INT_MIN.
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

std::vector<int> parseVersionReply(std::string_view reply) {
    std::vector<int> numbers;
    TiXmlDocument xml;
    // Parse needs a terminated string, which a string_view does not promise, hence the copy.
    xml.Parse(std::string(reply).c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (xml.Error()) {
        return numbers;
    }
    const TiXmlElement* root = xml.FirstChildElement();
    if (root == nullptr) {
        return numbers;
    }
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!equalsIgnoringCase(child->Value(), "BODY")) {
            continue;
        }
        // Only the first "BODY" is looked at, and its first node must be text; an element or
        // comment in front of the text gives an empty result.
        const TiXmlNode* first = child->FirstChild();
        const TiXmlText* text = first != nullptr ? first->ToText() : nullptr;
        if (text == nullptr) {
            return numbers;
        }
        const std::string_view body = text->Value();
        std::size_t start = 0;
        // For "2..9" the pieces are [0,1), the empty [2,2), which is skipped, and [3,4), giving 2
        // and 9. Start then becomes 5, past the size of 4, and the loop ends.
        while (start <= body.size()) {
            const std::size_t stop = std::min(body.find('.', start), body.size());
            if (stop > start) {
                numbers.push_back(readVersionNumber(body.substr(start, stop - start)));
            }
            start = stop + 1;
        }
        return numbers;
    }
    return numbers;
}

// Compares numbers, not text: against 2.8, both 2.10 and 3.0 are newer, but 2.8.5 is not, since
// the third number is ignored.
bool isNewerVersion(const std::vector<int>& numbers, int ownMajor, int ownMinor) {
    if (numbers.size() < 2) {
        return false;
    }
    return ownMajor < numbers[0] || (ownMajor == numbers[0] && ownMinor < numbers[1]);
}

std::string versionNoticeText(const std::vector<int>& numbers) {
    std::string text = "Version ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}
