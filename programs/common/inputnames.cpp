#include "programs/common/inputnames.hpp"

#include <filesystem>
#include <system_error>

#include "programs/common/filename.hpp"
#include "programs/common/hardstop.hpp"

namespace common {

namespace fs = std::filesystem;

namespace {

// A name with a directory part names a file of the working directory when
// that directory is the working directory ("./LAYSPC.RES").
bool namesWrittenFile(std::string_view name, std::string_view written) {
  const fs::path p(name);
  if (!nrsfile::equalsNoCase(p.filename().string(), written)) return false;
  if (p.parent_path().empty()) return true;
  std::error_code ec;
  return fs::equivalent(p.parent_path(), ".", ec);
}

// Two names of one file: a symbolic link or a hard link (same device and
// inode).  Both must exist.
bool sameFile(std::string_view input, std::string_view written) {
  const auto in = nrsfile::findExisting(input);
  const auto out = nrsfile::findExisting(written);
  std::error_code ec;
  return in && out && fs::equivalent(*in, *out, ec);
}

void refuse(const NamedInput& in, std::string_view written) {
  const std::string namedIn = in.namedIn.empty() ? "" : " named in " + std::string(in.namedIn);
  hardStop(" the " + std::string(in.role) + " " + in.name + namedIn + " is the file " + std::string(written) +
           " that this program writes: it would be overwritten !");
}

}  // namespace

void readNamingFile(const std::function<void(fio::Unit& log)>& read) {
  fio::Unit log(4);
  log.openDiscard();
  read(log);
}

void readModelName(std::vector<NamedInput>& inputs, const FileMOptions& opt) {
  readNamingFile([&](fio::Unit& log) {
    ModelFileRef f;
    RDFILEM(log, f, opt);
    // Unit 1, as the model readers open it.
    inputs.push_back({f.name, "model file", "FileM.inp", 1, kFittedModelFile});
  });
}

void refuseWrittenInputs(std::vector<NamedInput> inputs, std::initializer_list<FileNames> fixedInputs,
                         std::initializer_list<FileNames> written) {
  for (const NamedInput& in : inputs) {
    fio::Unit u(in.unit);
    u.openOld(in.name);
  }
  for (FileNames list : fixedInputs)
    for (std::string_view name : list) inputs.push_back({std::string(name), "input file", {}});
  for (const NamedInput& in : inputs)
    for (FileNames list : written)
      for (std::string_view w : list) {
        // Only under the written file's own name: a model of another name
        // that is the same file through a link would be lost to the fit.
        if (namesWrittenFile(in.name, w) ? w != in.readBefore : sameFile(in.name, w)) refuse(in, w);
      }
}

}  // namespace common
