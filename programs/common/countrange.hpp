// Counts of a comparison window so far apart that the merit's
// single-precision sums cannot hold them all.
#pragma once

#include <functional>
#include <string>

#include "numlib/farray.hpp"
#include "programs/common/hardstop.hpp"

namespace common {

// How a fit weighs the compared counts: LINFIT with the weights 1/E**power,
// or SCALBG under `criterion` (3 compares each point relatively; any other
// code normalises by the sum of the squared counts).
struct MeritForm {
  bool linfit = true;
  int power = 0;
  int criterion = 1;
};
// The form a fit-mode setting (JFIT, JFITP, JFITD) selects: LINFIT with the
// power JFIT below 10, SCALBG with the criterion JFIT - 10 from 10 on.
MeritForm meritForm(int JFIT);

// Why the counts E(J1..J2) above `floor` cannot all count in the merit, or
// an empty text.  Each count c (taken as c - floor) enters the merit's sums
// as terms c**k: its square weighted, k = 2 - power, and for LINFIT its
// weight, k = -power (SCALBG: k = 2 unless the criterion is 3).  A count
// whose term exceeds 2**24 times the terms of the counts below it taken
// together, when those are at least half the compared counts, leaves them
// below the 24 bits of single precision: beside it they vanish, and the
// merit no longer depends on them.  The largest count of E(1..N), by which
// the program divides the curve, is in no sum outside the window: that
// division loses no relative precision until, divided by it, the compared
// counts of half the window or more fall below the least normal
// single-precision number, or their squares do where k is 2.  `point`
// gives the number of an index of E in the file.
std::string refusedCounts(numlib::Span1<const float> E, int N, int J1, int J2, float floor, const MeritForm& form,
                          const ComparedCounts& c, const std::function<int(int)>& point = [](int i) { return i; });

// Why the merit EPS that the scale search left under criterion 3 no longer
// follows the counts E(J1..J2) of its window, taken in units of the curve's
// largest count, or an empty text.  Each point adds the square of
// (E - Y)/(E + Y): 0 where the trial curve Y meets the count E, near 1 where
// it lies far from it, whatever the count.  A scale alone makes a curve meet
// one count; terms adding up to more than n - 2 (EPS above sqrt(1 - 2/n), n
// the points of the window) leave the curve meeting fewer than two, and the
// merit tells nothing of the rest.  The search starts in units of the
// largest count, at `point`: when half or more of the compared counts above
// 0 lie below a thousandth of it, it holds the search on itself or leaves
// every trial curve far above them.  A merit stuck for another reason (a
// theory of 0 over the window, a window of 0s) is the fit's to judge.
std::string frozenMerit(numlib::Span1<const float> E, int J1, int J2, float EPS, const ComparedCounts& c, int point);

// The refusal of a compared curve, or an empty text: first its comparison
// window (refusedWindow, where the scale search compares every count), then
// the range of its counts (refusedCounts).
std::string refusedComparison(numlib::Span1<const float> E, int N, int J1, int J2, float floor,
                              const MeritForm& form, ComparedCounts c,
                              const std::function<int(int)>& point = [](int i) { return i; });

}  // namespace common
