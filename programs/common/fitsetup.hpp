// What every program hands its fit loop from the model and "ZEPRIN.INP", and
// how a merit is written to the result files.
#pragma once

#include <cmath>
#include <string>

#include "programs/common/fitloop.hpp"
#include "programs/common/hardstop.hpp"
#include "programs/common/model.hpp"
#include "programs/common/params.hpp"

namespace common {

// The settings of the shared fit loop; a program sets its own options after.
inline FitSettings fitSettings(const Model& m, const CalcParams& p, bool hasExperiment) {
  FitSettings s;
  s.NNN = m.NNN;
  s.NM = m.NM;
  s.ITEST = p.ITEST;
  s.hasExperiment = hasExperiment;
  s.EPFIN = p.EPFIN;
  s.ISTOP = p.ISTOP;
  s.IFC = p.IFC;
  s.ICORR = p.ICORR;
  s.IMAN = p.IMAN;
  return s;
}

// A merit that could not be computed is written as kNoMerit, worse than any
// real one, so that no reader of the merit files takes it for a good fit.
inline constexpr float kNoMerit = 99999.0f;
inline float meritOut(float EPS) { return std::isfinite(EPS) ? EPS : kNoMerit; }

// A run against an experiment whose computed passes all gave a merit that is
// no number has compared nothing: says so on the run log and the console and
// returns true (the run must not end with status 0).
inline bool noFiniteMerit(fio::Unit& log, const FitState& fs, bool hasExperiment) {
  if (!hasExperiment || fs.computed == 0 || fs.finiteMerit) return false;
  const char* text = " no pass of the run gave a finite merit: nothing was fitted !";
  log.print(text);
  fio::console().print(text);
  return true;
}

// A fit keeps every step after which the total merit has not risen.  When
// no compared curve has a merit weight other than 0, that total is 0 whatever
// the model: every step would be kept and the script would walk the model
// away from the data.  Called when no weight counts (`why` says so): stops
// the run, on the run log and the console, when the steps would be judged
// (an experiment, ITEST not 1) and the script has any.
inline void refuseUnweightedFit(fio::Unit& log, int ITEST, bool hasExperiment, const std::string& why) {
  if (ITEST == 1 || !hasExperiment || !scriptSteps()) return;
  const std::string text = " " + why + ": a fit would have no merit to judge its steps by !";
  log.print(text);
  hardStop(text);
}

}  // namespace common
