#include "geometry/QxException.h"
#include "geometry/QxMatrix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QxMatrix, ProductOfMismatchedSizesThrowsCodeOneWithFixedText) {
    const QxMatrix<double> a(2, 3);
    const QxMatrix<double> b(2, 3);
    try {
        (void)(a * b);
        FAIL() << "no exception";
    } catch (const QxException<int>& e) {
        std::u16string message;
        int code = 0;
        e.getMessage(message);
        e.getCode(code);
        EXPECT_EQ(message, u"Error! operator *(const QxMatrix&, constQxMatrix&)");
        EXPECT_EQ(code, 1);
    }
}

} // namespace
