// Input files must not be files the program writes: a model file that is
// the run log would be emptied before it is read, one that is a result file
// overwritten after it, and an experiment that is a curve file lost to the
// first pass.  Before anything is written each program reads the parameter
// files that name its inputs as far as its own reading reads them, opens
// every input they name, and then checks every input against the written
// files.  A parameter file that cannot be read, or an input that cannot be
// opened, ends the run there: a run that failed after its run log opened
// could have emptied a file that the broken parameter file no longer names.
// The model file alone may be "LAYSPC.RES": it is read and closed at
// start-up, and the fitted model replaces it at the end, which is how one
// fit goes on from the last.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "programs/common/fio.hpp"
#include "programs/common/params.hpp"

namespace common {

using FileNames = std::span<const std::string_view>;

// What the shared blocks write: the scratch file of the model reader, the
// fitted model and the profile of the electronic susceptibility.  The
// profile of the densities is written by every program but the prompt one.
inline constexpr std::string_view kFittedModelFile = "LAYSPC.RES";
inline constexpr std::string_view kModelOutputFiles[] = {"rab.res", kFittedModelFile, "EL_mod.RES"};
inline constexpr std::string_view kDensityProfileFile[] = {"MODELN.RES"};

// The inputs of fixed name that every program reads, and the table of the
// field distribution, which all but the prompt program may read.
inline constexpr std::string_view kSharedInputs[] = {"Tconst.INI", "ZEPRIN.INP", "FileM.inp", "next.INP",
                                                     "stop.inp"};
inline constexpr std::string_view kDistributionInput[] = {"DISTR.inf"};

// A file read under a name that a parameter file gives.
struct NamedInput {
  std::string name;
  std::string_view role;          // "model file", "experiment file"
  std::string_view namedIn;       // the parameter file that names it
  int unit = 0;                   // the unit the program reads it on
  std::string_view readBefore{};  // a written file it may be named as: read and closed before that is written
};

// The unit on which every program reads its experiment file.
inline constexpr int kExperimentUnit = 3;

// Runs `read`, the program's own reading of a parameter file that names
// inputs, before the run log opens: what it writes to the log it is given is
// dropped.  It reads and refuses as in the run, so a parameter file that is
// missing, or that cannot be read to the end of that reading, ends the run
// here with the failure the run would report.
void readNamingFile(const std::function<void(fio::Unit& log)>& read);

// The model file named in "FileM.inp", read as RDFILEM reads it with `opt`.
void readModelName(std::vector<NamedInput>& inputs, const FileMOptions& opt = {});

// Opens each named input as the program will (a missing one ends the run
// with the run-time's failure for its unit and file), then ends the program
// with exit status 1 and a message naming both files when an input, named or
// of a fixed name, is one of the written files: by its name (the same file
// of the working directory, letter case ignored as in every lookup of a
// file) or, through a link, by the file itself.  A written file that does
// not exist yet is compared by name only.
void refuseWrittenInputs(std::vector<NamedInput> inputs, std::initializer_list<FileNames> fixedInputs,
                         std::initializer_list<FileNames> written);

}  // namespace common
