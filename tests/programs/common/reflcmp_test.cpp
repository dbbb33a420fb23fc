#include "programs/common/reflcmp.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "programs/common/countrange.hpp"

namespace {

using numlib::Arr1;

// Merit kinds 10 and above search the scale on a grid (criterion JFIT - 10).
// The first comparison of a run starts from the ratio of the geometric means
// of experiment and theory, so an experiment proportional to the theory is
// matched exactly, even under a coarse tolerance.  Every later search starts
// from the scale the previous one left, with twenty times its last step: wide
// enough to follow a scale that has moved since, as the theory of a fit step
// may need.
TEST(ScaleFit, GridSearchStartsFromTheMeansAndFollowsAMovedScale) {
  struct Case {
    int JFIT;
    float first, later;  // scale of the experiment against the theory
  };
  const Case cases[] = {{11, 0.5f, 0.65f}, {12, 0.5f, 0.65f}, {13, 0.5f, 0.65f}, {11, 1.8f, 1.3f}, {13, 1.8f, 2.2f}};
  constexpr int n = 40, J1 = 5, J2 = 35;
  constexpr float TOL = 1e-3f;
  Arr1<float, n> T, E;
  for (int i = 1; i <= n; ++i) T(i) = static_cast<float>(std::exp(-0.08 * i) * (1 + 0.3 * std::sin(0.7 * i)));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "JFIT " << c.JFIT << ", scale " << c.first << " then " << c.later);
    common::ScaleFit f;
    for (int i = 1; i <= n; ++i) E(i) = c.first * T(i);
    float EPS = common::fitScale(E, T, n, J1, J2, c.JFIT, 0, 1, TOL, f);
    EXPECT_NEAR(f.scale, c.first, 1e-6 * c.first);
    EXPECT_LT(EPS, 1e-6);
    EXPECT_EQ(f.background, 0.0f);
    f.first = false;
    for (int i = 1; i <= n; ++i) E(i) = c.later * T(i);
    EPS = common::fitScale(E, T, n, J1, J2, c.JFIT, 0, 1, TOL, f);
    EXPECT_NEAR(f.scale, c.later, TOL * c.later);
    EXPECT_LT(EPS, TOL);
  }
}

// Criterion 3 adds ((E - Y)/(E + Y))**2 per point: a merit above
// sqrt(1 - 2/n) leaves the trial curve meeting fewer than two of the n
// counts.  That is refused only with half or more of the counts below a
// thousandth of the largest (E = 1), which holds the search; a merit stuck
// with ordinary counts is the fit's to judge.  Each limit is held from both
// sides: n = 100, sqrt(0.98) = 0.98995.
TEST(ScaleFit, FrozenCriterion3MeritIsRefusedOnlyBesideAFarLargestCount) {
  struct Case {
    float EPS;
    int far;      // of the 99 counts beside the largest
    float level;  // their value, in units of the largest count
    bool refused;
  };
  const Case cases[] = {{0.9901f, 50, 1e-4f, true},     {0.9898f, 50, 1e-4f, false},
                        {0.9901f, 49, 1e-4f, false},    {0.9901f, 50, 0.9999e-3f, true},
                        {0.9901f, 50, 1.0001e-3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "EPS " << c.EPS << ", " << c.far << " counts at " << c.level);
    Arr1<float, 100> E;
    for (int i = 1; i <= 100; ++i) E(i) = i == 1 ? 1.0f : i <= 1 + c.far ? c.level : 0.5f;
    const std::string text = common::frozenMerit(E.span(), 1, 100, c.EPS, {"spec.dat", "count", "XEXP1", "XEXP2"}, 7);
    EXPECT_EQ(!text.empty(), c.refused) << text;
    if (c.refused) {
      EXPECT_NE(text.find("spec.dat (point 7) is too large"), std::string::npos) << text;
    }
  }
}

}  // namespace
