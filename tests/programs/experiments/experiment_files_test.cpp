// The console programs on copies of the shipped examples whose experiment
// or settings could only give a fit that means nothing: they say so and end
// with exit status 1 rather than 0.  Records no fit uses are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "programs/zeprin/workdir.hpp"
#include "programtest.hpp"
#include "tempdir.hpp"

namespace {

using nrstest::Edit;

// The records of an experiment file, each as its numbers.
using Records = std::vector<std::vector<double>>;
using Prepare = std::function<void(const nrstest::TempDir&)>;

// `file` of the working directory with its records rewritten by `edit`.
Prepare editRecords(const std::string& file, std::function<void(Records&)> edit) {
  return [=](const nrstest::TempDir& dir) {
    Records r = zeprintest::columns(dir.read(file));
    edit(r);
    std::string out;
    for (const auto& fields : r) {
      for (double f : fields) out += zeprintest::fmt(" %.10g", f);
      out += "\n";
    }
    dir.write(file, out);
  };
}

// Field `column` of the k-th record (from 0) whose first field (time or
// angle) lies in [lo, hi] becomes value(k); the count record of a
// reflectivity file has no such field.
Prepare setCounts(const std::string& file, std::size_t column, double lo, double hi,
                  std::function<double(int)> value) {
  return editRecords(file, [=](Records& r) {
    int k = 0;
    for (auto& f : r)
      if (f.size() > column && f[0] >= lo && f[0] <= hi) f[column] = value(k++);
  });
}
Prepare setCounts(const std::string& file, std::size_t column, double lo, double hi, double value) {
  return setCounts(file, column, lo, hi, [=](int) { return value; });
}

// Fits weight a point by a power of its count: one count below 0 makes the
// merit no number, and the fit never moves, so every program refuses the
// file as it reads it, naming the file and the point.  A negative power
// (down to the int limit, where all weight falls on one point and the merit
// is 0) is refused where an experiment is compared.  Where no computed
// pass has a merit that is a number (weights 1/E**9 beyond single
// precision), nothing was fitted; a curve file with values that are not
// finite is named.  Rows with status 0 stand just inside a limit.
TEST(ExperimentFiles, MeaninglessFitsEndWithStatusOne) {
  struct Case {
    const char* program;
    const char* example;
    std::vector<Edit> edits;
    std::string message;  // on the console
    Prepare prepare = nullptr;
    int status = 1;
  };
  const Edit power{"MOLVEC.INP", " 1          JFITP", " 9          JFITP"};
  const std::string intMin = " -2147483648 ";
  const std::string noMerit = " no pass of the run gave a finite merit: nothing was fitted !";
  const Edit cemsPower{"ZEPRIN.INP", "\t 0 \t JFIT", "\t 3 \t JFIT"};
  const auto firstFile = [](std::string text) {
    return [=](const nrstest::TempDir& dir) { dir.write("fe57_2.8mrad.dat", text); };
  };
  const std::string weights = "\t 1.0 \t 1.0 \t 1.0 \t 1.0 ";
  const std::string noWeight = ": a fit would have no merit to judge its steps by !";
  const std::string vanished = ", below the least normal single-precision number" + noWeight;
  const Prepare zeroesAndOnes = setCounts("fe57_2.8mrad.dat", 1, 14, 171, [](int k) { return k % 3 != 0; });
  const Edit once{"ZEPRIN.INP", "\t 2 \t ITEST", "\t 1 \t ITEST"};  // a comparison without fit
  const Edit scalbg{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 12 \t JFIT"};
  const auto record149 = [](double v) { return setCounts("fe57_2.8mrad.dat", 1, 52.08, 52.09, v); };
  const auto records149and150 = [](double v) { return setCounts("fe57_2.8mrad.dat", 1, 51.2, 52.09, v); };
  const auto delayed119 = [](double v) { return setCounts("fe57_delp.dat", 2, 4.449, 4.451, v); };
  const auto prompt3500 = [](double v) { return setCounts("ml_refl.dat", 1, 17.994, 17.996, v); };
  // A prompt pulse at 0.841 ns, below the window, left at the end of the file.
  const auto promptRecord = [](double v) {
    return editRecords("fe57_2.8mrad.dat", [v](Records& r) { r.push_back({0.841, v}); });
  };
  const Edit equalWeights{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 0 \t JFIT"};
  const Edit criterion3{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 13 \t JFIT"};
  const Edit promptPower0{"MOLVEC.INP", " 1          JFITP", " 0          JFITP"};
  const auto channel200 = [](double v) { return editRecords("fe57_cems.dat", [v](Records& r) { r[199][0] = v; }); };
  const Case cases[] = {
      {"ZEPRIN", "fe57-fit", {{"fe57_2.8mrad.dat", "    160.453        23", "    160.453        -1"}},
       " count below 0 in the experiment file fe57_2.8mrad.dat (point 20) !"},
      {"MOLVEC", "fe57-delayed", {{"fe57_delp.dat", " 1.700 859030 9361", " 1.700 -3 9361"}},
       " count below 0 in the experiment file fe57_delp.dat (point 9) !"},
      {"MOLVEC", "fe57-delayed", {{"fe57_delp.dat", " 1.700 859030 9361", " 1.700 859030 -0.5"}},
       " count below 0 in the experiment file fe57_delp.dat (point 9) !"},
      {"QUASTO", "fe-si-multilayer", {{"ml_refl.dat", "      2.490      935307 0", "      2.490      -1 0"}},
       " count below 0 in the experiment file ml_refl.dat (point 399) !"},
      {"BRINAX", "fe57-cems", {{"fe57_cems.dat", "\n   1001355\n", "\n   -5\n"}},
       " count below 0 in the experiment file fe57_cems.dat (point 4) !"},
      {"BRINAX", "fe57-cems", {}, " count below 0 in the experiment file fe57_cems.dat (point 512) !",
       editRecords("fe57_cems.dat", [](Records& r) { r.back() = {-5}; })},  // channel JEXPC
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", "\t 1 \t JFIT", "\t" + intMin + "\t JFIT"}},
       " JFIT in ZEPRIN.INP must not be negative !"},
      {"BRINAX", "fe57-cems", {{"ZEPRIN.INP", "\t 0 \t JFIT", "\t -1 \t JFIT"}},
       " JFIT in ZEPRIN.INP must not be negative !"},
      {"MOLVEC", "fe57-delayed", {{"MOLVEC.INP", " 1          JFITP", intMin + "JFITP"}},
       " JFITP in MOLVEC.INP must not be negative !"},
      {"MOLVEC", "fe57-delayed", {{"MOLVEC.INP", " 1          JFITD", intMin + "JFITD"}},
       " JFITD in MOLVEC.INP must not be negative !"},
      {"QUASTO", "fe-si-multilayer", {{"MOLVEC.INP", " 1          JFITP", intMin + "JFITP"}},
       " JFITP in MOLVEC.INP must not be negative !"},
      {"QUASTO", "fe-si-multilayer", {power}, noMerit},
      {"MOLVEC", "fe57-delayed", {power}, noMerit, setCounts("fe57_delp.dat", 1, 1.5, 5, 1)},
      // A film without resonant nuclei has no spectrum to scale; a channel
      // of 1e20 leaves the others near 1e-14 after normalisation, with
      // weights 1/E**3 beyond single precision.
      {"BRINAX", "fe57-cems", {{"Fe57start.inf", "\n   1   1.00000", "\n   1   0.00000"}}, noMerit},
      {"BRINAX", "fe57-cems", {cemsPower, {"fe57_cems.dat", "\n   1002229\n", "\n   1e20\n"}}, noMerit},
      // The only pass written is a first one that computed nothing.
      {"ZEPRIN", "fe57-fit",
       {{"ZEPRIN.INP", "\t 2 \t ITEST", "\t 3 \t ITEST"}, {"ZEPRIN.INP", "\t 1 \t JFIT", "\t 9 \t JFIT"},
        {"next.INP", " 1                 Jcalc", " 0                 Jcalc"},
        {"fe57_2.8mrad.dat", "    160.453        23", "    160.453        0.5"}},
       noMerit},
      // Counts of 1e-30 over most of the window: the fitted scale itself is
      // no number.
      {"QUASTO", "fe-si-multilayer", {power}, " values that are not finite numbers (NaN, Inf) were written to PROMP2.res",
       setCounts("ml_refl.dat", 1, 1, 12, 1e-30)},
      // Counts whose terms in the merit's sums (squared counts weighted
      // 1/count**p, and the weights) exceed 2**24 times those of half the
      // window or more: beside them the rest vanishes in single precision,
      // and the merit no longer depends on it.  The largest count, by which
      // the curve is divided, is in no sum outside the window (point 3500 of
      // ml_refl.dat, record 1 of fe57_delp.dat); it is refused only when the
      // squares (k = 2) or the counts of half the window or more, divided
      // by it, fall below the least normal single-precision number: in
      // fe57_2.8mrad.dat the 93rd smallest compared count is 151, and
      // 151 * 2**63 = 1.392729e21.
      {"ZEPRIN", "fe57-fit", {once}, "", record149(2.414e12), 0},
      {"ZEPRIN", "fe57-fit", {once},
       " count of the experiment file fe57_2.8mrad.dat (point 149) is too large for the merit (weights 1/count**1):"
       " beside it the counts between XEXP1 and XEXP2 vanish in single precision !",
       record149(2.415e12)},
      {"ZEPRIN", "fe57-fit", {once}, "", record149(1.099e-8), 0},
      {"ZEPRIN", "fe57-fit", {once}, "fe57_2.8mrad.dat (point 149) is too small for the merit (weights 1/count**1)",
       record149(1.098e-8)},
      // Half the window's 186 counts (records 9 to 101) at 1e15: the other
      // half vanishes beside them.
      {"ZEPRIN", "fe57-fit", {once}, "fe57_2.8mrad.dat (point 101) is too large for the merit (weights 1/count**1)",
       setCounts("fe57_2.8mrad.dat", 1, 92.4, 169.7, 1e15)},
      {"ZEPRIN", "fe57-fit", {once, scalbg}, "", records149and150(1.006e8), 0},
      {"ZEPRIN", "fe57-fit", {once, scalbg}, "fe57_2.8mrad.dat (point 150) is too large for the merit (sums of squared",
       records149and150(1.007e8)},
      {"MOLVEC", "fe57-delayed", {once}, "", delayed119(4.449e13), 0},
      {"MOLVEC", "fe57-delayed", {once}, " delayed count of the experiment file fe57_delp.dat (point 119) is too large",
       delayed119(4.450e13)},
      {"QUASTO", "fe-si-multilayer", {once}, "", prompt3500(1e30), 0},
      {"MOLVEC", "fe57-delayed", {once, promptPower0}, "", setCounts("fe57_delp.dat", 1, 1.499, 1.501, 1e20), 0},
      {"ZEPRIN", "fe57-fit", {once, equalWeights}, "", promptRecord(1.3927e21), 0},
      {"ZEPRIN", "fe57-fit", {once, equalWeights},
       "(point 200) is too large for the merit (equal weights): divided by it, half or more of the squared counts",
       promptRecord(1.3928e21)},
      // Criterion 3 of the scale search (JFIT 13) starts with the theory at 1
      // to 5 times the largest count: one far above the others holds the
      // search on itself (record 149), or one below the window leaves the
      // first grid far above every compared count (record 200).  A merit
      // whose trial curve meets fewer than two counts no longer follows
      // them.
      {"ZEPRIN", "fe57-fit", {once, criterion3}, "", record149(2.633e7), 0},
      {"ZEPRIN", "fe57-fit", {once, criterion3},
       "fe57_2.8mrad.dat (point 149) is too large for the merit (relative differences): the scale search, which starts"
       " in units of it, ended with the theory meeting fewer than two of the counts between XEXP1 and XEXP2",
       record149(2.634e7)},
      {"ZEPRIN", "fe57-fit", {once, criterion3}, "", promptRecord(4.382e8), 0},
      {"ZEPRIN", "fe57-fit", {once, criterion3}, "fe57_2.8mrad.dat (point 200) is too large for the merit (relative",
       promptRecord(4.383e8)},
      // A film of 0 Angstrom has no theory to scale: the merit is 1 whatever
      // the counts, with no count far above the others, and a fit goes on.
      {"ZEPRIN", "fe57-fit", {once, criterion3, {"Fe57start.inf", " 1   160.0000", " 1     0.0000"}}, "", nullptr, 0},
      {"BRINAX", "fe57-cems", {once}, "", channel200(1.1896e9), 0},
      {"BRINAX", "fe57-cems", {once}, "fe57_cems.dat (point 200) is too large for the merit (equal weights)",
       channel200(1.1897e9)},
      // A scale and a background fit equal counts exactly, and the fits skip
      // counts of 0 (in BRINAX, counts at the spectrum's smallest): such a
      // window gives the merit 0 of a perfect fit whatever the model.
      {"ZEPRIN", "fe57-fit", {}, " all counts of the experiment file fe57_2.8mrad.dat above 0 between XEXP1 and",
       setCounts("fe57_2.8mrad.dat", 1, 0, 200, 100)},
      {"ZEPRIN", "fe57-fit", {}, " fewer than 3 points of the experiment file fe57_3.4mrad.dat with a count above 0",
       setCounts("fe57_3.4mrad.dat", 1, 14, 171, 0)},
      // The scale search (JFIT 10 and above) compares counts of 0 too.
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 9 \t JFIT"}},
       " all counts of the experiment file fe57_2.8mrad.dat above 0 between XEXP1 and", zeroesAndOnes},
      {"ZEPRIN", "fe57-fit", {once, {"ZEPRIN.INP", "\t 1 \t JFIT", "\t 10 \t JFIT"}}, "", zeroesAndOnes, 0},
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 11 \t JFIT"}, {"stop.inp", "1", "0"}}, "",
       zeroesAndOnes, 0},
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", "\t 1 \t JFIT", "\t 10 \t JFIT"}},
       " all counts of the experiment file fe57_2.8mrad.dat between XEXP1 and XEXP2 are equal",
       setCounts("fe57_2.8mrad.dat", 1, 14, 171, 0)},
      // A fit whose merit is 0 whatever the model would keep every step; a
      // negative weight would reward it for leaving the data.  -0.0 is 0.
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", weights, " -0.0 0 1 1"}},
       " the merit weights in ZEPRIN.INP of the compared spectra are all 0" + noWeight},
      {"ZEPRIN", "fe57-fit",
       {{"ZEPRIN.INP", weights, " -0.0 0 1 1"}, {"next.INP", " 4 1  0.30   0 0 0", " 0 0 0 0 0 0"}}, "", nullptr, 0},
      // A record outside the parameter table is skipped: it steps nothing.
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", weights, " -0.0 0 1 1"}},
       " entry outside the parameter table (lines 1-72, columns 1-27); record skipped",
       [](const nrstest::TempDir& dir) { dir.write("next.INP", " 1\n 73 1 0.30 0 0 0\n 0 0 0 0 0 0\n"); }, 0},
      // Weights that leave the first merit below the least normal float.
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", weights, " 1e-45 1e-45 1 1"}}, vanished},
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", weights, " 1e-30 1e-30 1 1"}, {"stop.inp", "1", "0"}}, "", nullptr, 0},
      {"ZEPRIN", "fe57-fit", {{"FileM.inp", " \t 2 ", " \t 0 "}},
       " no spectrum is compared (NSPC = 0 in FileM.inp)" + noWeight},
      {"ZEPRIN", "fe57-fit", {{"ZEPRIN.INP", weights, " 1 -1e-45 1 1"}},
       " merit weight of spectrum 2 in ZEPRIN.INP must not be negative !"},
      // Without weights no merit counts, but an empty window is refused.
      {"ZEPRIN", "fe57-fit",
       {{"ZEPRIN.INP", "\t 1.0 \t 1.0 \t 1.0 \t 1.0 ", " 0 0 0 0"}, {"ZEPRIN.INP", "\t 15.0 \t XEXP1", " 172 XEXP1"}},
       " fewer than 3 points of the experiment file fe57_2.8mrad.dat with a count above 0"},
      {"MOLVEC", "fe57-delayed", {}, " all prompt counts of the experiment file fe57_delp.dat above 0",
       setCounts("fe57_delp.dat", 1, 0, 10, 100)},
      {"MOLVEC", "fe57-delayed", {}, " fewer than 3 points of the experiment file fe57_delp.dat with a delayed count",
       setCounts("fe57_delp.dat", 2, 1.55, 6.95, 0)},
      {"QUASTO", "fe-si-multilayer", {}, " all prompt counts of the experiment file ml_refl.dat above 0",
       setCounts("ml_refl.dat", 1, 0, 20, 100)},
      {"QUASTO", "fe-si-multilayer", {}, " fewer than 3 points of the experiment file ml_refl.dat with a prompt count",
       setCounts("ml_refl.dat", 1, 0.9, 16.1, 0)},
      // Channels 31..479 at the file's smallest count: every JFIT is a
      // straight-line fit (10 one of power 10), which skips them.
      {"BRINAX", "fe57-cems", {{"ZEPRIN.INP", "\t 0 \t JFIT", "\t 10 \t JFIT"}},
       " fewer than 3 points of the experiment file fe57_cems.dat with a count above the",
       editRecords("fe57_cems.dat", [](Records& r) { std::fill(&r[30], &r[479], Records::value_type{997181}); })},
      // Every file is compared, and drawn, at the first file's times.
      {"ZEPRIN", "fe57-fit", {}, " time of record 1 of the experiment file fe57_3.4mrad.dat is 117.610 ns, not 176.414",
       editRecords("fe57_3.4mrad.dat",
                   [](Records& r) { std::erase_if(r, [](auto& f) { return f[0] < 41 || f[0] > 118; }); })},
      {"ZEPRIN", "fe57-fit", {},
       " the experiment file fe57_3.4mrad.dat ends before record 194 (14.281 ns as in the first file fe57_2.8mrad.dat),"
       " where the comparison window starts: every file is compared at the first file's times !",
       editRecords("fe57_3.4mrad.dat", [](Records& r) { std::erase_if(r, [](auto& f) { return f[0] < 15; }); })},
      // The compared stretch starts at the first file's last record at 0.1 ns or later.
      {"ZEPRIN", "fe57-fit", {}, " the experiment file fe57_2.8mrad.dat has no record at 0.1 ns or later to compare",
       firstFile("")},
      {"ZEPRIN", "fe57-fit", {}, " the experiment file fe57_2.8mrad.dat has no record at 0.1 ns or later to compare",
       firstFile(" 0.099 5\n")},
      {"ZEPRIN", "fe57-fit", {}, " fewer than 3 points of the experiment file fe57_2.8mrad.dat", firstFile(" 0.1 5\n")},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(++row) + ": " + c.program + " " + c.message);
    nrstest::TempDir dir;
    nrstest::copyExample(dir, c.example, c.edits);
    if (c.prepare) c.prepare(dir);
    const auto r = nrstest::runProgram(c.program);
    EXPECT_EQ(r.status, c.status) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_FALSE(zeprintest::sanitizerReport(r.output));
  }
}

// Records a fit never uses are read and change nothing: times repeated
// after the compared stretch of a time spectrum (the last record twice in
// one file only, two padding records at 0 ns) or ahead of it (two at 180
// ns), a second file's times off in their last decimal, a second file that
// ends below the comparison window or at its first time, 14.281 ns (its
// missing points hold no count), values beyond the JEXPC channels of a CEMS
// spectrum.  A prompt pulse of 1e8 counts at 0.841 ns, below the window, in
// both files divides the counts of both by the same count: the fits with
// JFIT 0 and 11 end at the model of the files without it (151.8111 and
// 151.9203 Angstrom), whose energy spectrum the last pass writes.  A time
// repeated inside the window is compared as any other point; a spectrum
// whose merit has the weight 0 is not compared, and may be flat.
TEST(ExperimentFiles, RecordsOutsideTheFitAreRead) {
  // `file` as the runs on the example changed by each of `prepares` write it, and as the unchanged one does;
  // `edits` change every run.
  const auto unchanged = [](const char* program, const char* example, const char* file,
                            const std::vector<Prepare>& prepares, const std::vector<Edit>& edits = {}) {
    const auto run = [&](const Prepare& prepare) {
      nrstest::TempDir dir;
      nrstest::copyExample(dir, example, edits);
      if (prepare) prepare(dir);
      EXPECT_EQ(nrstest::runProgram(program).status, 0) << program;
      return dir.read(file);
    };
    const std::string expected = run(nullptr);
    for (std::size_t i = 0; i < prepares.size(); ++i) EXPECT_EQ(run(prepares[i]), expected) << file << " " << i;
  };
  const char* const spectra[] = {"fe57_2.8mrad.dat", "fe57_3.4mrad.dat"};
  const Prepare unused = [&](const nrstest::TempDir& dir) {
    editRecords(spectra[1], [](Records& r) {
      for (auto& f : r) f[0] += 0.001;
      r.push_back(r.back());
    })(dir);
    for (const char* f : spectra)
      editRecords(f, [](Records& r) {
        r.insert(r.begin(), 2, {180, 3});
        r.insert(r.end(), 2, {0, 0});
      })(dir);
  };
  const auto ending = [&](std::size_t records) {
    return editRecords(spectra[1], [=](Records& r) { r.resize(records); });
  };
  unchanged("ZEPRIN", "fe57-fit", "RESULT.res",
            {unused, ending(196), ending(194), editRecords(spectra[0], [](Records& r) { r.push_back(r.back()); })});
  unchanged("BRINAX", "fe57-cems", "CEMfit.res",
            {editRecords("fe57_cems.dat", [](Records& r) { r.push_back({-5}); })});
  const Prepare prompt = [&](const nrstest::TempDir& dir) {
    for (const char* f : spectra) editRecords(f, [](Records& r) { r.push_back({0.841, 1e8}); })(dir);
  };
  for (const char* JFIT : {"\t 0 \t JFIT", "\t 11 \t JFIT"})
    unchanged("ZEPRIN", "fe57-fit", "BUFFEN1.RES", {prompt}, {{"ZEPRIN.INP", "\t 1 \t JFIT", JFIT}});

  nrstest::TempDir dir;
  nrstest::copyExample(dir, "fe57-fit");
  for (const char* f : spectra)
    editRecords(f, [](Records& r) { r.insert(r.begin() + 90, Records::value_type(r[90])); })(dir);
  nrstest::setRecord(dir, "ZEPRIN.INP", 6, " 1.0 0.0 1.0 1.0");
  setCounts(spectra[1], 1, 0, 200, 100)(dir);
  const auto r = nrstest::runProgram("ZEPRIN");
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  const auto lines = nrstest::splitLines(dir.read("BUFFTN1.RES"));
  const auto twice = std::adjacent_find(lines.begin(), lines.end());
  ASSERT_NE(twice, lines.end());
  EXPECT_NE(twice->find("    100.808     264.0"), std::string::npos) << *twice;
  for (const auto& row : zeprintest::columns(dir.read("BUFFTN2.RES"))) EXPECT_EQ(row[1], 100.0);
}

// Under criterion 3 of the scale search (merit kind 13) each curve's search
// in MOLVEC goes on from its own scale: the prompt search, started from the
// delayed curve's, would stay on a count of 1e12 (line 120 of the file)
// with every other count far below the trial curve; the delayed search,
// started from the prompt curve's, likewise.  The merit of the fit then
// follows the counts: doubling every second other count changes it.
TEST(ExperimentFiles, ScaleSearchMeritFollowsTheCounts) {
  // The curve whose merit kind is 13: its column in the file, and of its merit in RESULTI.res plus 1.
  const std::pair<Edit, std::size_t> cases[] = {{{"MOLVEC.INP", " 1          JFITP", " 13         JFITP"}, 1},
                                                {{"MOLVEC.INP", " 1          JFITD", " 13         JFITD"}, 2}};
  constexpr std::size_t kLine120 = 119;  // record 0 holds the number of points
  for (const auto& [merit13, column] : cases) {
    const auto run = [&](bool reshaped) {
      nrstest::TempDir dir;
      nrstest::copyExample(dir, "fe57-delayed", {merit13});
      editRecords("fe57_delp.dat", [&](Records& r) {
        r[kLine120][column] = 1e12;
        for (std::size_t i = 1; reshaped && i < r.size(); i += 2) r[i][column] *= i != kLine120 ? 2 : 1;
      })(dir);
      EXPECT_EQ(nrstest::runProgram("MOLVEC").status, 0);
      const Records merits = zeprintest::columns(dir.read("RESULTI.res"));
      return merits.empty() ? 1.0 : merits[0][column - 1];
    };
    const double merit = run(false), reshaped = run(true);
    EXPECT_LT(merit, 0.5) << column;  // far from the 1 of a curve meeting no count
    EXPECT_GT(std::abs(reshaped - merit), 1e-3 * merit) << column;
  }
}

// A beam divergence too small for the grid's step (its width squared is 0
// in single precision) averages nothing: the curve is that of DIV = 0.
TEST(ExperimentFiles, DivergenceNarrowerThanOneStepLeavesTheCurve) {
  std::string curves[2];
  const char* values[] = {" 0          DIV", " 1e-30      DIV"};
  for (int v = 0; v < 2; ++v) {
    nrstest::TempDir dir;
    nrstest::copyExample(dir, "fe-si-multilayer", {{"MOLVEC.INP", " 0.02       DIV", values[v]}, {"stop.inp", "1", "0"}});
    const auto r = nrstest::runProgram("QUASTO");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    curves[v] = dir.read("PROMP2.res");
  }
  EXPECT_EQ(curves[1], curves[0]);
}

}  // namespace
