#include "ComplexMultiply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ComplexMultiply, FiniteOperandsGiveTheTextbookProduct) {
    const auto r = complexMultiply({1.5, -2.0}, {0.25, 4.0});
    EXPECT_DOUBLE_EQ(r.real(), 1.5 * 0.25 + 2.0 * 4.0);
    EXPECT_DOUBLE_EQ(r.imag(), 1.5 * 4.0 - 2.0 * 0.25);
}

struct InfCase {
    std::complex<double> x, y;
    int reSign, imSign; // expected signs of infinite parts; 0 means "finite or NaN allowed"
};

class ComplexMultiplyInfinity : public ::testing::TestWithParam<InfCase> {};

// The naive formula gives NaN + NaN i for every case below.
TEST_P(ComplexMultiplyInfinity, RecoversAnInfiniteResult) {
    const auto& c = GetParam();
    const auto r = complexMultiply(c.x, c.y);
    EXPECT_FALSE(std::isnan(r.real()) && std::isnan(r.imag()));
    if (c.reSign != 0) {
        EXPECT_TRUE(std::isinf(r.real()));
        EXPECT_EQ(std::signbit(r.real()), c.reSign < 0);
    }
    if (c.imSign != 0) {
        EXPECT_TRUE(std::isinf(r.imag()));
        EXPECT_EQ(std::signbit(r.imag()), c.imSign < 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComplexMultiplyInfinity,
                         ::testing::Values(
                             // (inf + NaN i)(1 + 0i): every partial product is inf or NaN.
                             InfCase{{kInf, kNaN}, {1.0, 0.0}, +1, 0},
                             // Infinite second operand, NaN part in the first.
                             InfCase{{2.0, kNaN}, {kInf, 0.0}, +1, 0},
                             // (inf + NaN i)(0 + 1i): the NaN becomes 0, the result points along +i.
                             InfCase{{kInf, kNaN}, {0.0, 1.0}, 0, +1},
                             // (-inf + 0i)(-inf + 0i) with a NaN partial avoided: positive real infinity.
                             InfCase{{-kInf, kNaN}, {-kInf, kNaN}, +1, 0}));

TEST(ComplexMultiply, OverflowingPartialProductsGiveInfinity) {
    // No operand is infinite, but ac overflows while the NaN parts spoil the rest.
    const double big = 1e300;
    const auto r = complexMultiply({big, kNaN}, {big, 0.0});
    EXPECT_TRUE(std::isinf(r.real()));
    EXPECT_GT(r.real(), 0.0);
}

TEST(ComplexMultiply, NaNWithoutInfinityStaysNaN) {
    const auto r = complexMultiply({kNaN, 1.0}, {1.0, 1.0});
    EXPECT_TRUE(std::isnan(r.real()));
    EXPECT_TRUE(std::isnan(r.imag()));
}

} // namespace
