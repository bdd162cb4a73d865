/*
 * Performs exact add, subtract and multiply on sign-magnitude numbers whose digits hold 30 bits
 * each, least significant first. The two additive operations reduce to one signed-addition helper,
 * which adds magnitudes or takes the smaller from the larger. New digits are gathered in a scratch
 * buffer and copied out last, so a result may share storage with an operand. A zero sign alone
 * marks zero, and digits behind it may be stale.
 */
#include "geometry/QxBigInteger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint32_t digitMask = QxBigInteger::digitBase - 1;
constexpr std::uint32_t halfMask = (1u << 15) - 1;

// Digit storage of an intermediate value: on the stack for the short numbers
// of the predicates, on the heap otherwise, so that results may alias the
// operands.
class DigitBuffer {
public:
    explicit DigitBuffer(std::size_t count) : count_(count) {
        // A count of exactly 16 still fits the local array; both storages start zeroed.
        if (count > local_.size()) {
            heap_.resize(count);
        }
    }
    std::uint32_t* data() { return count_ > local_.size() ? heap_.data() : local_.data(); }

private:
    std::size_t count_;
    std::array<std::uint32_t, 16> local_{};
    std::vector<std::uint32_t> heap_;
};

// -1, 0 or 1 as |a| compares with |b| (equal counts).
int compareMagnitudes(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
    // The most significant differing digit decides, so the scan runs from the top down.
    for (std::size_t i = count; i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

// A count below 1 becomes 1, because setInt writes digits_[0] unchecked.
QxBigInteger::QxBigInteger(int count) : digits_(static_cast<std::size_t>(std::max(count, 1)), 0) {}

std::uint32_t QxBigInteger::getDigit(int i) const {
    return (i >= 0 && i < getCount()) ? digits_[static_cast<std::size_t>(i)] : 0;
}

void QxBigInteger::setInt(std::int32_t a) {
    if (a == 0) {
        sign_ = 0;
        return;
    }
    sign_ = a < 0 ? -1 : 1;
    // Through 64 bits so that -2^31 has a magnitude.
    const std::uint32_t magnitude =
        static_cast<std::uint32_t>(std::llabs(static_cast<long long>(a)));
    // Clears what an earlier value left in the higher digits.
    std::fill(digits_.begin(), digits_.end(), 0u);
    digits_[0] = magnitude & digitMask;
    if (digits_.size() > 1) {
        // For -2^31 the digits become 0 and 2, as 2 * 2^30 = 2^31.
        digits_[1] = magnitude >> 30;
    }
}

namespace {

// result := (signA * |a|) + (signB * |b|); a and b of equal count.
void addSigned(std::int8_t& resultSign, std::vector<std::uint32_t>& resultDigits, std::int8_t signA,
               const std::vector<std::uint32_t>& a, std::int8_t signB,
               const std::vector<std::uint32_t>& b) {
    const std::size_t count = a.size();
    // Needed for correctness, not just speed: a zero operand's stale digits must not enter the
    // sum.
    if (signA == 0 || signB == 0) {
        const bool takeB = signA == 0;
        resultSign = takeB ? signB : signA;
        if (&resultDigits != (takeB ? &b : &a)) {
            resultDigits = takeB ? b : a;
        }
        return;
    }
    DigitBuffer buffer(count);
    std::uint32_t* sum = buffer.data();
    std::int8_t sign;
    if (signA == signB) {
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t s = a[i] + b[i] + carry; // < 2^31 + 1
            // A carry out of the top digit is dropped, so the count must leave room for the sum.
            carry = s >= QxBigInteger::digitBase ? 1 : 0;
            sum[i] = s & digitMask;
        }
        sign = signA;
    } else {
        const int order = compareMagnitudes(a.data(), b.data(), count);
        if (order == 0) {
            resultSign = 0;
            return;
        }
        // Subtracting the smaller magnitude guarantees that no borrow is left after the top digit.
        const std::vector<std::uint32_t>& larger = order > 0 ? a : b;
        const std::vector<std::uint32_t>& smaller = order > 0 ? b : a;
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t d = static_cast<std::int64_t>(larger[i]) - smaller[i] - borrow;
            borrow = d < 0 ? 1 : 0;
            // For digits 3 and 5, d is -2: 2^30 - 2 is stored and 1 is borrowed from the next
            // digit.
            sum[i] = static_cast<std::uint32_t>(d < 0 ? d + QxBigInteger::digitBase : d);
        }
        sign = order > 0 ? signA : signB;
    }
    // The operands are no longer read from here on, so overwriting them is harmless.
    resultDigits.resize(count);
    std::copy(sum, sum + count, resultDigits.begin());
    resultSign = sign;
}

// Half-digit k: the low 15 bits of digit k/2 for even k, the high 15 bits for odd k.
std::uint32_t halfDigit(const std::vector<std::uint32_t>& d, std::size_t k) {
    const std::uint32_t digit = d[k / 2];
    return (k % 2 == 0) ? (digit & halfMask) : (digit >> 15);
}

} // namespace

bool bigAdd(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b) {
    // Checked first because addSigned indexes both operands by a's count.
    if (a.digits_.size() != b.digits_.size()) {
        return false;
    }
    addSigned(result.sign_, result.digits_, a.sign_, a.digits_, b.sign_, b.digits_);
    return true;
}

bool bigSubtract(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b) {
    if (a.digits_.size() != b.digits_.size()) {
        return false;
    }
    // Computes b + (-a) by flipping only the sign passed on: a = 7 and b = 10 give 3.
    addSigned(result.sign_, result.digits_, b.sign_, b.digits_, static_cast<std::int8_t>(-a.sign_),
              a.digits_);
    return true;
}

bool bigMultiply(QxBigInteger& result, const QxBigInteger& a, const QxBigInteger& b) {
    const std::size_t count = a.digits_.size();
    if (b.digits_.size() != count) {
        return false;
    }
    const std::int8_t sign = static_cast<std::int8_t>(a.sign_ * b.sign_);
    // Zero must be caught by sign, since the digits could still give a nonzero product.
    if (sign == 0) {
        result.sign_ = 0;
        result.digits_.resize(count);
        return true;
    }
    // Schoolbook product over 15-bit halves; each half product is below 2^30,
    // so a 64-bit accumulator never overflows for any practical count.
    const std::size_t halves = 2 * count;
    DigitBuffer buffer(count);
    std::uint32_t* product = buffer.data();
    std::fill(product, product + count, 0u);
    std::uint64_t accumulator = 0;
    for (std::size_t i = 0; i < halves; ++i) {
        // Column i sums the half products whose indices add up to i; stopping at `halves` columns
        // does the truncation.
        for (std::size_t j = 0; j <= i; ++j) {
            accumulator +=
                static_cast<std::uint64_t>(halfDigit(a.digits_, j)) * halfDigit(b.digits_, i - j);
        }
        const std::uint32_t half = static_cast<std::uint32_t>(accumulator & halfMask);
        // The odd column is merged into the digit its even neighbour began, so each digit must
        // start at 0. With one digit, 32767 * 32767 leaves 1 in column 0 and carries 32766 into
        // column 1, giving 32766 * 2^15 + 1.
        product[i / 2] |= (i % 2 == 0) ? half : (half << 15);
        accumulator >>= 15;
    }
    result.digits_.resize(count);
    std::copy(product, product + count, result.digits_.begin());
    result.sign_ = sign;
    return true;
}
