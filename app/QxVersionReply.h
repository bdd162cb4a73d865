#pragma once
// The version server's reply: an XML document whose root has a child "BODY"
// (any case) holding "major.minor.third.fourth". Only major and minor are
// compared with the program's own version; every number is shown.

#include <string>
#include <string_view>
#include <vector>

// At most this many bytes of a reply are read (25 blocks of 4095 bytes).
inline constexpr std::size_t maxVersionReplyBytes = 25 * 4095;

// The numbers of the reply's body, in order; empty when the reply is no XML,
// has no element or no "BODY", or the body has no text. Runs of '.' count as
// one separator; a piece without leading digits reads 0; digit runs beyond
// the range of int read as its limit.
std::vector<int> parseVersionReply(std::string_view reply);

// One piece of the body: optional blanks and sign, then the leading digits,
// saturated to the range of int; 0 when there are none.
int readVersionNumber(std::string_view piece);

// True when the numbers name a newer version than ownMajor.ownMinor: fewer
// than two numbers are never newer.
bool isNewerVersion(const std::vector<int>& numbers, int ownMajor, int ownMinor);

// "Version " and the numbers joined by '.' ("Version 2.9.0.0").
std::string versionNoticeText(const std::vector<int>& numbers);
