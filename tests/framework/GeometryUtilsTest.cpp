/*
 * Checks the matrix and rectangle helpers against results worked out apart from them. Each prepend
 * and skew case is checked by sending three points through the changed matrix and through the two
 * steps one after another, so a wrong order shows as a different point. transformCoords and
 * convertTo3D are checked against hand-worked numbers. getBounds, intersect and normalize are
 * checked on fixed rectangles, including apart, touching and nested pairs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "framework/utils/MatrixUtils.h"
#include "framework/utils/RectangleUtils.h"

using marbek::MatrixUtils;
using marbek::RectangleUtils;

namespace {

// A local π constant, so the test does not rely on M_PI.
constexpr double kPi = 3.14159265358979323846;

// Where m sends (x, y), worked out independently of the helpers.
rt::PointData through(const rt::Matrix& m, double x, double y) { return m.data().apply(x, y); }

// The trigonometric cases are not exact in floating point, so the points are compared within 1e-9.
void expectNear(rt::PointData got, rt::PointData want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

}  // namespace

// Each prepend applies its transformation first, then the matrix's own; skew
// applies after. Checked by sending points through both steps one by one.
TEST(MatrixUtilsTest, PrependedAndAppendedTransformsApplyInTheirOrder) {
    // Every entry is nonzero and unequal, so a wrong order of steps moves the points.
    const rt::Matrix base(1.5, 0.25, -0.5, 2, 30, -7);
    const double skewX = 0.3, skewY = -0.2;
    // A skew alone: the first column turns by skewY, the second by skewX.
    const rt::Matrix skewOnly(std::cos(skewY), std::sin(skewY), -std::sin(skewX), std::cos(skewX), 0, 0);
    const rt::Matrix rotation(std::cos(kPi / 6), std::sin(kPi / 6), -std::sin(kPi / 6), std::cos(kPi / 6), 0, 0);
    struct Case {
        const char* name;
        std::function<void(rt::Matrix&)> apply;
        std::function<rt::PointData(double, double)> expected;
    } cases[] = {
        {"prependTranslation", [](rt::Matrix& m) { MatrixUtils::prependTranslation(m, 4, -3); },
         [&](double x, double y) { return through(base, x + 4, y - 3); }},
        {"prependScale", [](rt::Matrix& m) { MatrixUtils::prependScale(m, 2, 0.5); },
         [&](double x, double y) { return through(base, x * 2, y * 0.5); }},
        {"prependRotation", [](rt::Matrix& m) { MatrixUtils::prependRotation(m, kPi / 6); },
         [&](double x, double y) { auto p = through(rotation, x, y); return through(base, p.x, p.y); }},
        {"prependSkew", [&](rt::Matrix& m) { MatrixUtils::prependSkew(m, skewX, skewY); },
         [&](double x, double y) { auto p = through(skewOnly, x, y); return through(base, p.x, p.y); }},
        {"prependMatrix", [&](rt::Matrix& m) { MatrixUtils::prependMatrix(m, rotation); },
         [&](double x, double y) { auto p = through(rotation, x, y); return through(base, p.x, p.y); }},
        {"skew", [&](rt::Matrix& m) { MatrixUtils::skew(m, skewX, skewY); },
         [&](double x, double y) { auto p = through(base, x, y); return through(skewOnly, p.x, p.y); }},
    };
    for (const auto& c : cases) {
        // A fresh copy of base for each case, so the changes do not build up from case to case.
        rt::Matrix m(base.a, base.b, base.c, base.d, base.tx, base.ty);
        c.apply(m);
        // The origin isolates the translation; the other two points test the linear part.
        for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{10.0, -4.0}, std::pair{-3.5, 8.0}})
            expectNear(through(m, x, y), c.expected(x, y), c.name);
    }
}

TEST(MatrixUtilsTest, CoordinatesAnd3DForm) {
    const rt::Matrix m(2, 3, 5, 7, 11, 13);
    auto reuse = rt::Point::make();
    // The result is written into the point passed in, and that same pointer is returned.
    auto p = MatrixUtils::transformCoords(m, 1, 10, reuse);
    EXPECT_EQ(p, reuse);
    // x = a·1 + c·10 + tx = 2+50+11 = 63, and y = b·1 + d·10 + ty = 3+70+13 = 86.
    EXPECT_EQ(p->x, 2 * 1 + 5 * 10 + 11);
    EXPECT_EQ(p->y, 7 * 10 + 3 * 1 + 13);

    auto m3 = MatrixUtils::convertTo3D(m);
    // Column by column: a,b then c,d, with z left as identity and tx,ty in the last four entries.
    const std::array<double, 16> want{2, 3, 0, 0, 5, 7, 0, 0, 0, 0, 1, 0, 11, 13, 0, 1};
    EXPECT_EQ(m3->rawData, want);
}

TEST(RectangleUtilsTest, BoundsOverlapAndNormalForm) {
    // A quarter turn sends (x, y) to (-y, x): the 10 x 20 rectangle covers x -20..0, y 0..10.
    auto bounds = RectangleUtils::getBounds(rt::Rectangle(0, 0, 10, 20), rt::Matrix(0, 1, -1, 0, 0, 0));
    EXPECT_NEAR(bounds->x, -20, 1e-12);
    EXPECT_NEAR(bounds->y, 0, 1e-12);
    EXPECT_NEAR(bounds->width, 20, 1e-12);
    EXPECT_NEAR(bounds->height, 10, 1e-12);

    struct Case {
        rt::Rectangle a, b;
        rt::RectData want;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {0, 0, 0, 0}},     // apart
        {{0, 0, 10, 10}, {10, 2, 5, 5}, {10, 2, 0, 5}},    // touching edges: no area, still in place
        {{-5, -5, 30, 30}, {0, 0, 10, 10}, {0, 0, 10, 10}},  // one inside the other
    };
    for (const auto& c : cases) {
        // Apart gives an all-zero rectangle. Touching gives zero width at the shared edge.
        auto r = RectangleUtils::intersect(c.a, c.b);
        EXPECT_EQ(r->data(), c.want) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
    }

    // Negative size is turned around: x 10−4=6, y 20−6=14, width 4, height 6.
    rt::Rectangle flipped(10, 20, -4, -6);
    RectangleUtils::normalize(flipped);
    EXPECT_EQ(flipped.data(), (rt::RectData{6, 14, 4, 6}));
}
