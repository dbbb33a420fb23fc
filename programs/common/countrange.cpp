#include "programs/common/countrange.hpp"

#include <algorithm>
#include <cmath>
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

std::string tooFar(const ComparedCounts& c, int point, bool large, const MeritForm& f) {
  const std::string counts(c.counts);
  const std::string merit = !f.linfit       ? "sums of squared counts"
                            : f.power == 0 ? "equal weights"
                                           : "weights 1/count**" + std::to_string(f.power);
  return " " + counts + " of the experiment file " + std::string(c.file) + " (point " + std::to_string(point) +
         ") is too " + (large ? "large" : "small") + " for the merit (" + merit + "): beside it the " + counts +
         "s between " + std::string(c.lower) + " and " + std::string(c.upper) + " vanish in single precision !";
}

}  // namespace

MeritForm meritForm(int JFIT) { return JFIT < 10 ? MeritForm{true, JFIT, 1} : MeritForm{false, 0, JFIT - 10}; }

std::string refusedCounts(numlib::Span1<const float> E, int N, int J1, int J2, float floor, const MeritForm& form,
                          const ComparedCounts& c, const std::function<int(int)>& point) {
  const auto above = [&](int j) { return static_cast<double>(E(j)) - floor; };
  int top = 0;  // the curve's largest count, to which the program scales it
  for (int j = 1; j <= N; ++j)
    if (top == 0 || above(j) > above(top)) top = j;
  double windowTop = 0;
  for (int j = J1; j <= J2; ++j) windowTop = std::max(windowTop, above(j));

  for (const int k : exponents(form)) {
    std::vector<Term> terms;
    for (int j = J1; j <= J2; ++j)
      if (above(j) > 0) terms.push_back({k * std::log2(above(j)), j});
    const std::size_t compared = terms.size();
    if (k > 0 && top != 0 && above(top) > windowTop) terms.push_back({k * std::log2(above(top)), top});
    if (const int j = dominant(std::move(terms), compared)) return tooFar(c, point(j), k > 0, form);
  }
  return {};
}

std::string refusedComparison(numlib::Span1<const float> E, int N, int J1, int J2, float floor,
                              const MeritForm& form, ComparedCounts c, const std::function<int(int)>& point) {
  c.everyCount = !form.linfit;
  std::string text = refusedWindow(E, J1, J2, floor, c);
  if (text.empty()) text = refusedCounts(E, N, J1, J2, floor, form, c, point);
  return text;
}

}  // namespace common
