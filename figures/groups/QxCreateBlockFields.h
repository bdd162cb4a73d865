#pragma once
// The values of the part-creation dialog "パーツ作成" (655) and the rules of
// its two buttons: the part's name ("パーツ名：", 1098) and its reference
// point ("基準点", 1020, 1022, 1024, user coordinates), which "図形中心"
// (1542) sets to the centre of the selected figures it opened with and
// "原点" (1644) to (0, 0, 0). The name is not checked: empty or taken names
// are accepted.

#include <array>
#include <string>

struct QxCreateBlockFields {
    static constexpr int dialogId = 655;
    static constexpr int nameId = 1098;
    static constexpr std::array<int, 3> referenceIds{1020, 1022, 1024};
    static constexpr int figureCentreId = 1542;
    static constexpr int originId = 1644;

    // The reference point starts at the figures' centre.
    QxCreateBlockFields(const std::u16string& partName, const std::array<double, 3>& centre)
        : name(partName), reference(centre), figureCentre(centre) {}

    void useFigureCentre() { reference = figureCentre; }
    void useOrigin() { reference = {0.0, 0.0, 0.0}; }

    std::u16string name;
    std::array<double, 3> reference;
    const std::array<double, 3> figureCentre;
};
