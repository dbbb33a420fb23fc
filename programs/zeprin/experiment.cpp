// The list of time-spectrum experiments and their reading.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numlib/fits.hpp"
#include "programs/common/countrange.hpp"
#include "programs/common/hardstop.hpp"
#include "programs/zeprin/zeprin.hpp"

namespace zeprin {

namespace {

// Record m of the file goes to slot 1025-m, so that the times, which fall
// from record to record, rise from slot to slot as the comparison expects.
// Equal times (a record written twice, padding records at 0 ns) are read.
// Returns the number of records read.
int readFile(fio::Unit& log, const std::string& name, TimeExperiment& x) {
  // A shorter later file must not show the counts of the one before.
  x.XXA.fill(0.0f);
  x.counts.fill(0.0f);
  fio::Unit in(common::kExperimentUnit);
  in.openOld(name);
  log.print(" Open exp.file");
  int m = 1;
  for (; m <= kExpSlots; ++m) {
    float t = 0, c = 0;
    if (!in.tryRead(t, c)) break;
    if (m > 1 && t > x.XXA(kExpSlots + 2 - m))
      common::hardStop(" times of the experiment file " + name + " must not rise from record to record (point " +
                       std::to_string(m) + ") !");
    if (c < 0) common::hardStop(common::negativeCountText(name, m));
    x.XXA(kExpSlots + 1 - m) = t;
    x.counts(kExpSlots + 1 - m) = c;
  }
  log.print(" XXA(JEXP)=", x.XXA(kExpSlots));
  in.close();
  return m - 1;
}

std::string nanoseconds(float t) {
  const std::string f = fio::formatRecords("(F12.3)", fio::items(t));
  const auto first = f.find_first_not_of(' ');
  return f.substr(first, f.find_last_not_of(" \n") + 1 - first) + " ns";
}

// Times are written with three decimals (F11.3 in the curve files, and so in
// files made from them): two files may round one time to neighbouring last
// digits.
constexpr float kTimeRounding = 0.0015f;  // ns

// Every file is compared, and its curve file drawn, at the compared times of
// the first file, slot by slot: a record that stands at another time would
// have its count placed at a time it was not measured at.  A file may end
// earlier below the comparison window (JZ1 is its first point); the slots it
// leaves hold no count.  The first record that differs is named, in the
// order of the file, or the record at which the window starts.
void checkTimes(const std::string& name, int records, const ExperimentList& e, const TimeExperiment& x) {
  const auto first = [&](int i) { return nanoseconds(x.times(i)) + " as in the first file " + e.name[0]; };
  const auto refuse = [](const std::string& why) {
    common::hardStop(why + ": every file is compared at the first file's times !");
  };
  for (int i = x.MEXP; i >= 1; --i) {
    const int m = kExpSlots + 1 - (x.JZ + i - 1);
    if (m > records) {
      if (i < x.JZ1) return;
      const int start = kExpSlots + 1 - (x.JZ + x.JZ1 - 1);
      refuse(" the experiment file " + name + " ends before record " + std::to_string(start) + " (" + first(x.JZ1) +
             "), where the comparison window starts");
    }
    const float t = x.XXA(x.JZ + i - 1);
    if (std::abs(t - x.times(i)) > kTimeRounding)
      refuse(" time of record " + std::to_string(m) + " of the experiment file " + name + " is " + nanoseconds(t) +
             ", not " + first(i));
  }
}

// The compared stretch JZ..JZF and the merit window, from the first file.
void findStretch(fio::Unit& log, const std::string& name, float XEXP1, float XEXP2, TimeExperiment& x) {
  x.JZ = 1;
  x.JZF = 0;
  int lo = 0, hi = 0;
  const float last = x.XXA(kExpSlots);
  for (int J = 1; J <= kExpSlots; ++J) {
    const float t = x.XXA(J);
    if (t < 0.1f) x.JZ = J + 1;
    if (t < kTheoryLimit) x.JZF = J;
    if (t < last) x.JZF = J + 1;
    if (t < XEXP1) lo = J;
    if (t < XEXP2) hi = J;
  }
  // Times fall from record to record: the stretch starts at the last record
  // at 0.1 ns or later, and without one there is nothing to compare.
  if (x.JZ > kExpSlots)
    common::hardStop(" the experiment file " + name + " has no record at 0.1 ns or later to compare with !");
  log.print(" JZF=", x.JZF);
  x.MEXP = x.JZF - x.JZ + 1;
  x.JZ1 = lo - x.JZ + 1;
  x.JZ2 = hi - x.JZ + 1;
  log.write("(/,' number of first point and total num. on graph',/,' JZ,MEXP=',2I5)", x.JZ, x.MEXP);
  log.write("(' JZ1,JZ2 - points for comparison exp. with theor.',2I5)", x.JZ1, x.JZ2);
  if (x.MEXP > kMaxCompared) {
    fio::console().write("(' !!! MEXP.GT.900')");
    x.MEXP = kMaxCompared;
    x.JZF = x.JZ + kMaxCompared - 1;
  }
  // The merit compares only points of the stretch.
  x.JZ1 = std::max(x.JZ1, 1);
  x.JZ2 = std::min(x.JZ2, x.MEXP);
  for (int i = 1; i <= x.MEXP; ++i) x.times(i) = x.XXA(x.JZ + i - 1);
}

// "FilesE.inp", on unit 8: NEXP, then the names.
void readExperimentList(fio::Unit& in, ExperimentList& e) {
  in.read(e.NEXP);
  if (e.NEXP < 0 || e.NEXP > common::kMaxSpectra)
    common::hardStop(" number of experiment files NEXP in FilesE.inp must lie in 0..4 !");
  for (int j = 1; j <= e.NEXP; ++j) e.name[j - 1] = in.readA(32);
}

}  // namespace

void refuseWrittenInputs() {
  std::vector<common::NamedInput> inputs;
  // In the order the program reads the files.
  common::readNamingFile([&](fio::Unit& log) {
    ExperimentList e;
    int ITEST = 0;
    RDFILESE(log, e, ITEST);
    for (int j = 1; j <= e.NEXP; ++j)
      inputs.push_back({e.name[j - 1], "experiment file", "FilesE.inp", common::kExperimentUnit});
  });
  common::readModelName(inputs);
  common::refuseWrittenInputs(inputs, {common::kSharedInputs, kOwnInputs, common::kDistributionInput},
                              {kWrittenFiles, common::kModelOutputFiles, common::kDensityProfileFile});
}

void RDFILESE(fio::Unit& log, ExperimentList& e, int& ITEST) {
  fio::Unit in(8);
  in.openOld("FilesE.inp");
  readExperimentList(in, e);
  in.close();
  for (int j = 1; j <= e.NEXP; ++j) log.print(e.name[j - 1]);
  // Without experiment every pass is a plain calculation.
  if (e.NEXP == 0) ITEST = 1;
}

void RDEXPER(fio::Unit& log, const ExperimentList& e, const common::CalcParams& p, int NSPC, TimeExperiment& x) {
  for (int j = 1; j <= e.NEXP; ++j) {
    const std::string& name = e.name[j - 1];
    const int records = readFile(log, name, x);
    if (j == 1) findStretch(log, name, p.XEXP1, p.XEXP2, x);
    const numlib::Span1<const float> stretch = x.counts.span().tail(x.JZ, x.MEXP);
    if (j > 1 && j <= NSPC) checkTimes(name, records, e, x);
    // Without a weight a file's merit does not count, but an empty window
    // leaves nothing to compare whatever the weights.
    // The stretch is scaled by its largest count.
    if (j <= NSPC && (p.weight(j) != 0 || x.JZ2 < x.JZ1)) {
      const std::string text =
          common::refusedComparison(stretch, x.MEXP, x.JZ1, x.JZ2, 0.0f, common::meritForm(p.JFIT),
                                    {name, "count", "XEXP1", "XEXP2"}, [&](int i) { return recordOf(x, i); });
      if (!text.empty()) common::hardStop(text);
    }
    float ymin = 0;
    numlib::MINMAX(stretch, x.MEXP, ymin, x.YEXPM(j));
    // The spectra are compared in units of their largest count; one whose
    // merit does not count may have none, and keeps its counts.
    if (!(x.YEXPM(j) > 0)) x.YEXPM(j) = 1.0f;
    for (int i = 1; i <= x.MEXP; ++i) x.YEXP(i, j) = stretch(i) / x.YEXPM(j);
  }
}

}  // namespace zeprin
