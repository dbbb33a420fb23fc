#include "programs/common/countrange.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace common {

namespace {

constexpr int kFloatBits = 24;  // significand of a single-precision number

// A count's term c**k in a merit sum, as log2, and its index in E.
struct Term {
  double log2;
  int index;
};

// The exponents k of the terms c**k the merit sums over the counts.
std::vector<int> exponents(const MeritForm& f) {
  if (!f.linfit) return f.criterion == 3 ? std::vector<int>{} : std::vector<int>{2};
  std::vector<int> k;
  if (f.power != 2) k.push_back(2 - f.power);  // weighted squares
  if (f.power != 0) k.push_back(-f.power);     // weights
  return k;
}

// The index of the smallest term that exceeds 2**24 times the sum of the
// terms below it while `compared` / 2 or more compared counts lie below it;
// 0 if none does.  The sum is kept in units of the current term, so that
// no power of a count overflows.
int dominant(std::vector<Term> t, std::size_t compared) {
  std::sort(t.begin(), t.end(),
            [](const Term& a, const Term& b) { return a.log2 < b.log2 || (a.log2 == b.log2 && a.index < b.index); });
  double below = 0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    below = (below + 1) * std::exp2(t[i - 1].log2 - t[i].log2);
    if (2 * i >= compared && std::ldexp(below, kFloatBits) < 1) return t[i].index;
  }
  return 0;
}

// Whether, divided by the count 2**top, the terms c**k of half or more of
// the compared counts fall below the least normal single-precision number,
// where they lose their bits.
bool belowNormal(const std::vector<Term>& counts, double top, int k) {
  const double least = std::log2(std::numeric_limits<float>::min());
  const auto below =
      std::count_if(counts.begin(), counts.end(), [&](const Term& t) { return k * (t.log2 - top) < least; });
  return !counts.empty() && 2 * static_cast<std::size_t>(below) >= counts.size();
}

std::string meritName(const MeritForm& f) {
  if (!f.linfit) return f.criterion == 3 ? "relative differences" : "sums of squared counts";
  return f.power == 0 ? "equal weights" : "weights 1/count**" + std::to_string(f.power);
}

// " count of the experiment file F (point P) is too large for the merit (M): "
std::string tooFarStart(const ComparedCounts& c, int point, bool large, const MeritForm& f) {
  return " " + std::string(c.counts) + " of the experiment file " + std::string(c.file) + " (point " +
         std::to_string(point) + ") is too " + (large ? "large" : "small") + " for the merit (" + meritName(f) + "): ";
}

std::string windowCounts(const ComparedCounts& c) {
  return std::string(c.counts) + "s between " + std::string(c.lower) + " and " + std::string(c.upper);
}

std::string tooFar(const ComparedCounts& c, int point, bool large, const MeritForm& f) {
  return tooFarStart(c, point, large, f) + "beside it the " + windowCounts(c) + " vanish in single precision !";
}

std::string tooFarBelowNormal(const ComparedCounts& c, int point, int k, const MeritForm& f) {
  return tooFarStart(c, point, true, f) + "divided by it, half or more of the " + (k == 2 ? "squared " : "") +
         windowCounts(c) + " fall below the least normal single-precision number !";
}

}  // namespace

MeritForm meritForm(int JFIT) { return JFIT < 10 ? MeritForm{true, JFIT, 1} : MeritForm{false, 0, JFIT - 10}; }

std::string refusedCounts(numlib::Span1<const float> E, int N, int J1, int J2, float floor, const MeritForm& form,
                          const ComparedCounts& c, const std::function<int(int)>& point) {
  const auto above = [&](int j) { return static_cast<double>(E(j)) - floor; };
  std::vector<Term> counts;  // the compared counts, as log2
  for (int j = J1; j <= J2; ++j)
    if (above(j) > 0) counts.push_back({std::log2(above(j)), j});
  const std::vector<int> ks = exponents(form);
  for (const int k : ks) {
    std::vector<Term> terms = counts;
    for (Term& t : terms) t.log2 *= k;
    if (const int j = dominant(std::move(terms), counts.size())) return tooFar(c, point(j), k > 0, form);
  }
  // The largest count of E(1..N), by which the program divides the curve,
  // wherever it lies: no sum holds it outside the window, but the quotients
  // must stay normal numbers.
  int top = 0;
  for (int j = 1; j <= N; ++j)
    if (top == 0 || above(j) > above(top)) top = j;
  const int k = std::max(1, ks.empty() ? 0 : *std::max_element(ks.begin(), ks.end()));
  if (top != 0 && belowNormal(counts, std::log2(above(top)), k)) return tooFarBelowNormal(c, point(top), k, form);
  return {};
}

std::string frozenMerit(numlib::Span1<const float> E, int J1, int J2, float EPS, const ComparedCounts& c, int point) {
  constexpr double kMet = 2;      // counts' worth the trial curve must meet
  constexpr float kFar = 1e-3f;  // below this share of the largest count a count is far below it
  const int n = J2 - J1 + 1;
  if (!(n * (1 - static_cast<double>(EPS) * EPS) < kMet)) return {};
  int compared = 0, far = 0;
  for (int j = J1; j <= J2; ++j)
    if (E(j) > 0) {
      ++compared;
      if (E(j) < kFar) ++far;
    }
  if (compared == 0 || 2 * far < compared) return {};
  char merit[32];
  std::snprintf(merit, sizeof merit, "%.5f", static_cast<double>(EPS));
  return tooFarStart(c, point, true, {false, 0, 3}) + "the scale search, which starts in units of it, ended with" +
         " the theory meeting fewer than two of the " + windowCounts(c) + " (merit " + merit +
         ", of at most 1): the merit no longer follows them !";
}

std::string refusedComparison(numlib::Span1<const float> E, int N, int J1, int J2, float floor,
                              const MeritForm& form, ComparedCounts c, const std::function<int(int)>& point) {
  c.everyCount = !form.linfit;
  std::string text = refusedWindow(E, J1, J2, floor, c);
  if (text.empty()) text = refusedCounts(E, N, J1, J2, floor, form, c, point);
  return text;
}

}  // namespace common
