// The console programs on their shipped examples, with the model file or the
// experiment file given the name of a file the program writes, or an input
// made the same file as a written one through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "programtest.hpp"
#include "tempdir.hpp"

namespace {

namespace fs = std::filesystem;

// Refused before anything is written, with a message naming both files, and
// the input left as it was; a name that the program does not write is read.
TEST(InputNames, AnInputThatIsAWrittenFileIsRefusedUntouched) {
  struct Case {
    const char* program;
    const char* example;
    const char* nameFile;  // the parameter file that names the input, or the input of a fixed name
    int record;            // its record holding the name; 0: a fixed name
    const char* name;      // the name given instead, or the written file made a link to the input
    const char* written;   // the written file it is; none: accepted
    char link = 0;         // 's' symbolic, 'h' hard; 0: the parameter file names a copy
    // Then the parameter file's text, which cannot be read to its end or
    // names a missing input, and the run's message and status.
    std::optional<std::string> broken{};
    const char* failure = nullptr;
    int status = 2;
  };
  const Case cases[] = {
      {"ZEPRIN", "fe57-fit", "FileM.inp", 1, "zeprin.res", "ZEPRIN.RES"},  // the run log
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 3, "BUFFTN2.RES", "BUFFTN2.RES"},
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 2, "layspc.res", "LAYSPC.RES"},  // only a model may be
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 2, "BUFFTN1.RES", "BUFFTN1.RES", 's'},
      {"MOLVEC", "fe57-delayed", "FileM.inp", 1, "rab.res", "rab.res"},
      {"MOLVEC", "fe57-delayed", "MOLVEC.INP", 3, "PROMP2.res", "PROMP2.res"},
      {"MOLVEC", "fe57-delayed", "MOLVEC.INP", 3, "./LAYSPC.RES", "LAYSPC.RES"},
      {"MOLVEC", "fe57-delayed", "FileM.inp", 1, "molvec.RES", "MOLVEC.RES", 'h'},
      {"QUASTO", "fe-si-multilayer", "MOLVEC.INP", 3, "PROMP2.res", "PROMP2.res"},
      {"QUASTO", "fe-si-multilayer", "FileM.inp", 1, "MODELN.RES", nullptr},  // the others' density profile
      {"QUASTO", "fe-si-multilayer", "ZEPRIN.INP", 0, "RELAY.res", "RELAY.res", 'h'},
      {"BRINAX", "fe57-cems", "FileM.inp", 1, "EL_mod.RES", "EL_mod.RES"},
      {"BRINAX", "fe57-cems", "FilCEM.inp", 7, "cemfit.res", "CEMfit.res"},
      // A model of its own name is not to be replaced by the fit.
      {"BRINAX", "fe57-cems", "FileM.inp", 1, "LAYSPC.RES", "LAYSPC.RES", 's'},
      // The field distribution, in the three programs that read it.
      {"ZEPRIN", "fe57-film", "DISTR.inf", 0, "MODELN.RES", "MODELN.RES", 'h'},
      {"MOLVEC", "fe57-delayed", "DISTR.inf", 0, "MODELN.RES", "MODELN.RES", 's'},
      {"BRINAX", "fe57-cems", "DISTR.inf", 0, "TOLPEK.RES", "TOLPEK.RES", 'h'},
      // A parameter file that cannot be read as far as the names ends the
      // run with the failure of its reading before anything is written.
      {"ZEPRIN", "fe57-fit", "FileM.inp", 1, "ZEPRIN.RES", "ZEPRIN.RES", 'h', "",
       "run-time error: end of file (unit 8, file \"FileM.inp\")"},
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 2, "ZEPRIN.RES", "ZEPRIN.RES", 's', " x",
       "run-time error: unreadable number \"x\" (unit 8, file \"FilesE.inp\", line 1)"},
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 3, "ZEPRIN.RES", "ZEPRIN.RES", 'h', " 5\n",
       " number of experiment files NEXP in FilesE.inp must lie in 0..4 !", 1},
      {"MOLVEC", "fe57-delayed", "MOLVEC.INP", 3, "MOLVEC.RES", "MOLVEC.RES", 's', " MOLVEC\n 1\n",
       "run-time error: end of file (unit 5, file \"MOLVEC.INP\", line 2)"},
      {"QUASTO", "fe-si-multilayer", "FileM.inp", 1, "QUASTO.RES", "QUASTO.RES", 'h', "",
       "run-time error: end of file (unit 8, file \"FileM.inp\")"},
      {"BRINAX", "fe57-cems", "FileM.inp", 1, "TOLPEK.RES", "TOLPEK.RES", 'h', "",
       "run-time error: end of file (unit 8, file \"FileM.inp\")"},
      {"BRINAX", "fe57-cems", "FilCEM.inp", 7, "TOLPEK.RES", "TOLPEK.RES", 's', " FilCEM\n 1\n 0.06\n 0.0\n 512\n",
       " EMAX in FilCEM.inp must be larger than 0 !", 1},
      // One that fails after its names, or names an input that is missing,
      // no longer names the input linked to the run log: it is read to its
      // end, and the inputs it names opened, before anything is written.
      {"ZEPRIN", "fe57-fit", "FileM.inp", 1, "ZEPRIN.RES", "ZEPRIN.RES", 'h', "Fe57st",
       "run-time error: end of file (unit 8, file \"FileM.inp\", line 1)"},
      {"BRINAX", "fe57-cems", "FileM.inp", 1, "TOLPEK.RES", "TOLPEK.RES", 'h', std::string(64, '\0'),
       "run-time error: end of file (unit 8, file \"FileM.inp\", line 1)"},
      {"QUASTO", "fe-si-multilayer", "FileM.inp", 1, "QUASTO.RES", "QUASTO.RES", 'h', "MLstar",
       "run-time error: file not found (unit 1, file \"MLstar\")"},
      {"ZEPRIN", "fe57-fit", "FilesE.inp", 2, "ZEPRIN.RES", "ZEPRIN.RES", 's', " 1\nother.dat\n",
       "run-time error: file not found (unit 3, file \"other.dat\")"},
      {"MOLVEC", "fe57-delayed", "MOLVEC.INP", 3, "MOLVEC.RES", "MOLVEC.RES", 'h',
       " MOLVEC\n 1\nother.dat\n prompt grid\n 2\n 0.05\n 60\n 0\n 0\n 1\n 0\n 100\n 1e-6\n",  // no delayed records
       "run-time error: end of file (unit 5, file \"MOLVEC.INP\", line 13)"},
      {"BRINAX", "fe57-cems", "FilCEM.inp", 7, "TOLPEK.RES", "TOLPEK.RES", 'h',
       " FilCEM\n 1\n 0.06\n 8.0\n 512\n\nother.dat\n",
       "run-time error: end of file (unit 8, file \"FilCEM.inp\", line 7)"},
  };
  const auto files = [](const nrstest::TempDir& dir) {
    return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.nameFile + " " + c.name);
    nrstest::TempDir dir;
    nrstest::copyExample(dir, c.example);
    std::string input = c.nameFile;  // the name the example gives
    if (c.record > 0) std::istringstream(nrstest::splitLines(dir.read(c.nameFile)).at(c.record - 1)) >> input;
    if (!fs::exists(dir.path() / input)) dir.write(input, " 0.0  1.0\n");  // DISTR.inf: no example ships one
    const std::string text = dir.read(input);
    ASSERT_FALSE(text.empty());
    if (c.link == 's') {
      fs::create_symlink(input, c.name);
    } else if (c.link == 'h') {
      fs::create_hard_link(input, c.name);
    } else {
      dir.write(c.name, text);
      nrstest::setRecord(dir, c.nameFile, c.record, c.name);
      input = c.name;
    }
    if (c.broken) dir.write(c.nameFile, *c.broken);
    const auto before = files(dir);
    const auto [status, out] = nrstest::runProgram(c.program);
    EXPECT_TRUE(dir.read(input) == text) << input << " was changed";
    if (c.broken) {
      EXPECT_EQ(status, c.status) << out;
      EXPECT_NE(out.find(c.failure), std::string::npos) << out;
      EXPECT_EQ(files(dir), before);
      continue;
    }
    if (!c.written) {
      EXPECT_EQ(status, 0) << out;
      continue;
    }
    EXPECT_EQ(status, 1) << out;
    const std::string what = c.record == 0                               ? "input file " + input
                             : std::string(c.nameFile) == "FileM.inp" ? "model file " + input + " named in FileM.inp"
                                                                      : "experiment file " + input + " named in " + c.nameFile;
    EXPECT_NE(out.find(" the " + what + " is the file " + c.written + " that this program writes"), std::string::npos)
        << out;
    EXPECT_EQ(files(dir), before);
  }
}

// The fitted model "LAYSPC.RES", named in any letter case, is the model file
// of the next run: read whole before the run writes it, it comes back as it
// was after one pass.
TEST(InputNames, TheFittedModelIsTheNextModelFile) {
  const char* const cases[][3] = {{"ZEPRIN", "fe57-fit", "LAYSPC.RES"},
                                  {"MOLVEC", "fe57-delayed", "Layspc.res"},
                                  {"QUASTO", "fe-si-multilayer", "./layspc.RES"},
                                  {"BRINAX", "fe57-cems", "Layspc.res"}};
  for (const auto& [program, example, name] : cases) {
    SCOPED_TRACE(program);
    nrstest::TempDir dir;
    nrstest::copyExample(dir, example, {{"stop.inp", "1", "0"}});
    ASSERT_EQ(nrstest::runProgram(program).status, 0);
    const std::string model = dir.read("LAYSPC.RES");
    nrstest::setRecord(dir, "FileM.inp", 1, name);
    const auto r = nrstest::runProgram(program);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_EQ(dir.read("LAYSPC.RES"), model);
  }
}

}  // namespace
