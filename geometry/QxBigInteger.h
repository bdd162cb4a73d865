#pragma once
// Fixed-length sign-magnitude integer in base 2^30 for the exact fallback of
// the orientation and in-circle predicates. Numbers meant to be combined are
// made with the same digit count, chosen large enough for every intermediate
// value; the arithmetic never grows a number.

#include <cstdint>
#include <vector>

class QxBigInteger {
public:
    static constexpr std::uint32_t digitBase = 1u << 30;

    // A zero number of `count` digits (at least one).
    explicit QxBigInteger(int count = 1);
    QxBigInteger(const QxBigInteger&) = default;
    QxBigInteger& operator=(const QxBigInteger&) = default;
    QxBigInteger(QxBigInteger&&) noexcept = default;
    QxBigInteger& operator=(QxBigInteger&&) noexcept = default;
    ~QxBigInteger() = default;

    // Stores a; a count-1 number keeps only the low 30 bits of |a|.
    void setInt(std::int32_t a);

    // +1, -1 or 0. The digits of a zero number are not meaningful.
    std::int8_t getSign() const { return sign_; }
    int getCount() const { return static_cast<int>(digits_.size()); }
    // Digit i (least significant first); 0 outside the number.
    std::uint32_t getDigit(int i) const;

private:
    friend bool bigAdd(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);
    friend bool bigSubtract(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);
    friend bool bigMultiply(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);

    std::int8_t sign_ = 0;
    std::vector<std::uint32_t> digits_;
};

// result := a + b. False (result unchanged) when a and b differ in count;
// result takes their count. result may be a or b.
bool bigAdd(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);

// result := b - a (the second operand minus the first). Same rules as bigAdd.
bool bigSubtract(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);

// result := a * b truncated to the operands' count. Same rules as bigAdd.
bool bigMultiply(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b);
