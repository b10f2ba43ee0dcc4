// The framework test drivers run as programs, beside a model file of ours and with two
// small modules named as the ones they load: command line, full runs, premature exits,
// an analysis directory that cannot be entered; and the "cmean" check on its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deckDriver.h"

namespace
{

namespace fs = std::filesystem;

// Each test gets its own workspace, puts a one-box model where the drivers look for it, and starts
// them through the shell from the sibling folder run, so that ../lthrData resolves to that model.
// The checks compare the whole merged output or its exact tail, so the wording and order of the
// messages matter. writeModel has to precede any run meant to get past loading. The last test
// needs no workspace: it calls programs::checkCmean directly and reads its report back from a
// temporary stream.
const std::string deckTest = PROGRAMS_DECK_TEST;
const std::string meshedDeckTest = PROGRAMS_MESHED_DECK_TEST;

// Takes the bare file name: the drivers are started by full path but print only the last
// component.
std::string banner(const std::string& program)
{
  return "\n\nAttention: " + program +
         " is hard coded to look for ../lthrData/cfdMultiBody.lthr\n"
         "An analysisPath maybe specified as a command line option, if none is given a "
         "directory called \"runDirectory\" in the current folder is assumed to exist!\n\n";
}

// The two wings differ only in wall temperature, 1 and 1.2, so values given to the wrong wing
// would show in the comparison.
const std::string boundaryConditions =
  "Boundary_Condition 3x1 [Wing1|{\"bcType\": \"Inviscid\", \"wallTemperature\": 1}] "
  "[Wing2|{\"bcType\": \"Inviscid\", \"wallTemperature\": 1.2}] [Farfield|farfield]";

bool endsWith(const std::string& text, const std::string& tail)
{
  // The size test must come first: the subtraction is unsigned, so a text of 3 characters and a
  // tail of 5 would wrap to a huge position and compare would throw.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Outcome
{
  // Stays -1 when popen fails or the shell is ended by a signal; no real exit status matches it.
  int status = -1; // the exit status, as the shell sees it (0..255)
  std::string output;
};

// A workspace: <base>/lthrData/cfdMultiBody.lthr (one box; its model carries "cmean"
// with the values given, none when empty) and the folder <base>/run with runDirectory.
class DeckDrivers : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test programs running at the same time out of each other's
    // folders.
    base_ = fs::temp_directory_path() /
            ("programs_btest_" + std::to_string(getpid()) + "_" + test->name());
    fs::remove_all(base_);
    fs::create_directories(base_ / "lthrData");
    fs::create_directories(base_ / "run" / "runDirectory");
    // Needs the folders to exist, as canonical fails on a missing path. With links resolved, base_
    // / "run" matches the working directory that the deck module prints, even where the temporary
    // folder is reached through a link.
    base_ = fs::canonical(base_);
  }
  void TearDown() override { fs::remove_all(base_); }

  // A failed ASSERT returns from this helper only; the calling test carries on.
  void writeModel(const std::vector<double>& cmean)
  {
    kvo context = nullptr;
    ASSERT_EQ(0, KV_open(&context));
    const double box[6] = {0, 0, 0, 1, 1, 1};
    kvo body = nullptr;
    ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box, &body));
    kvo model = nullptr;
    ASSERT_EQ(0, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &body, nullptr, &model));
    if (!cmean.empty())
    {
      ASSERT_EQ(0, KV_attributeAdd(model, "cmean", KV_ATTRREAL, static_cast<int>(cmean.size()),
                                   nullptr, cmean.data(), nullptr));
    }
    // Saved under the .kvm name first, then moved to the name the drivers are hard coded to open;
    // the rename replaces a model from an earlier call.
    const fs::path saved = base_ / "lthrData" / "model.kvm";
    ASSERT_EQ(0, KV_saveModel(model, saved.c_str()));
    KV_close(context);
    fs::rename(saved, base_ / "lthrData" / "cfdMultiBody.lthr");
  }

  // Runs a driver in <base>/run with the modules of moduleDir; output is stdout and stderr.
  Outcome run(const std::string& program, const std::string& args,
          const std::string& moduleDir = PROGRAMS_MODULE_DIR)
  {
    // The driver starts only if cd succeeds, and the module folder is set for that one command.
    // args stays unquoted so that the shell splits it: "one two" gives two arguments, an empty
    // string none.
    const std::string command = "cd '" + (base_ / "run").string() + "' && ORVANT_MODULE_DIR='" +
                                moduleDir + "' '" + program + "' " + args + " 2>&1";
    Outcome r;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;)
      r.output.append(chunk, n);
    // The pipe is read to its end before closing, so the driver can't stall or be cut off while it
    // still has output to write.
    const int wait = pclose(pipe);
    r.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return r;
  }

  fs::path base_;
};

TEST_F(DeckDrivers, TwoArgumentsGiveTheUsageBeforeAnyFrameworkCall)
{
  for (const std::string& program : {deckTest, meshedDeckTest})
  {
    const std::string name = fs::path(program).filename().string();
    const Outcome r = run(program, "one two"); // no model file: any framework call would fail
    EXPECT_EQ(1, r.status) << name;
    EXPECT_EQ(banner(name) + " usage: " + name + " analysisDirectoryPath!\n", r.output);
  }
}

TEST_F(DeckDrivers, AnAnalysisPathOf260CharactersIsRefused)
{
  writeModel({1.25});
  // 259 characters is the longest path let through. No such directory exists, so this run passes
  // the length check and stops only at the directory change, with status 0.
  const std::string longest(259, 'p');
  const Outcome accepted = run(deckTest, longest);
  EXPECT_EQ(0, accepted.status);
  EXPECT_TRUE(endsWith(accepted.output, " ERROR: Cannot change directory to -> " + longest + "\n"))
    << accepted.output;

  const Outcome refused = run(deckTest, longest + "p");
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(banner("deckTest") +
              " ERROR: analysisDirectoryPath has 260 characters, fewer than 260 are allowed!\n",
            refused.output);
}

TEST_F(DeckDrivers, AFullMeshedRunMeshesWithCmeanThenWritesTheDeck)
{
  writeModel({1.25});
  // Without an argument the driver announces ./runDirectory. The 1.25 stored in the model is
  // printed as cmean and reaches the mesh module as ref_len. The last line names run, not
  // runDirectory, so the driver is back in its starting folder by the deck's post-analysis.
  const Outcome r = run(meshedDeckTest, "");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(banner("meshedDeckTest") +
              "Assuming the analysis directory path to be -> ./runDirectory"
              "\nValue of cmean = 1.250000\n"
              "surfMeshAIM: pre-analysis in ./runDirectory, ff_nseg 5, ref_len 1.25\n"
              "surfMeshAIM: post-analysis\n"
              "deckAIM: pre-analysis in ./runDirectory, parents surfMeshAIM, Mach 0.4, "
              "Overwrite_NML 1, " + boundaryConditions + "\n"
              " NOT Running deck!\n"
              "deckAIM: post-analysis in " + (base_ / "run").string() + "\n",
            r.output);
}

TEST_F(DeckDrivers, AFullDeckRunUsesTheGivenPath)
{
  writeModel({1.25});
  const fs::path other = base_ / "other";
  fs::create_directories(other);
  const Outcome r = run(deckTest, other.string());
  EXPECT_EQ(0, r.status);
  // No "Assuming" line when a path is given, and an empty parents list because this driver does no
  // meshing.
  EXPECT_EQ(banner("deckTest") +
              "deckAIM: pre-analysis in " + other.string() + ", parents, Mach 0.4, "
              "Overwrite_NML 1, " + boundaryConditions + "\n"
              " NOT Running deck!\n"
              "deckAIM: post-analysis in " + (base_ / "run").string() + "\n",
            r.output);
}

TEST_F(DeckDrivers, AMissingAnalysisDirectoryEndsAfterThePreAnalysisWithStatus0)
{
  writeModel({1.25});
  for (const std::string& program : {deckTest, meshedDeckTest})
  {
    const std::string name = fs::path(program).filename().string();
    const Outcome r = run(program, "missingDirectory");
    // The status alone does not reveal this ending; the message and the absent post-analysis do.
    EXPECT_EQ(0, r.status) << name;
    EXPECT_TRUE(endsWith(r.output, "Overwrite_NML 1, " + boundaryConditions +
                                     "\n ERROR: Cannot change directory to -> missingDirectory\n"))
      << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("deckAIM: post-analysis")) << name;
  }
}

// A failing step ends the run with the framework's status (or -306 for "cmean").
TEST_F(DeckDrivers, AFailingStepEndsTheRunWithItsStatus)
{
  const fs::path noModules = base_ / "noModules";
  fs::create_directories(noModules);
  struct Case
  {
    std::string program;
    std::vector<double> cmean;
    std::string moduleDir;
    int status;
    std::string tail;
  };
  // The tails are exact to the last character: meshedDeckTest ends its premature exit line without
  // a newline, deckTest with one.
  const Case cases[] = {
    {meshedDeckTest, {1.0, 2.0}, PROGRAMS_MODULE_DIR, programs::kCmeanStatus,
     "\n cmean is type 2 and length 2 but should be type 2 length 1\n"
     "\n\nPremature exit - status = -306"},
    {meshedDeckTest, {}, PROGRAMS_MODULE_DIR, ORVANT_NOTFOUND,
     "\n\nPremature exit - status = -303"},
    {deckTest, {1.25}, noModules.string(), ORVANT_NOLOAD, "\n\nPremature exit - status = -307\n"},
  };
  for (const Case& c : cases)
  {
    fs::remove(base_ / "lthrData" / "cfdMultiBody.lthr");
    writeModel(c.cmean);
    const Outcome r = run(c.program, "", c.moduleDir);
    // The shell sees only the low eight bits of a status: -306 arrives as 206, -303 as 209 and
    // -307 as 205.
    EXPECT_EQ(c.status & 0xff, r.status) << c.tail;
    EXPECT_TRUE(endsWith(r.output, c.tail)) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("pre-analysis")) << r.output;
  }
}

TEST(CheckCmean, OnlyOneRealIsTaken)
{
  const int integer = 3;
  const double reals[2] = {1.25, 2.5};
  struct Case
  {
    int type, length;
    const void* data;
    int status;
    const char* report;
  };
  const Case cases[] = {
    {ORVANT_REAL, 1, reals, 0, "\nValue of cmean = 1.250000\n"},
    {ORVANT_INTEGER, 1, &integer, programs::kCmeanStatus,
     "\n cmean is type 1 and length 1 but should be type 2 length 1\n"},
    {ORVANT_REAL, 2, reals, programs::kCmeanStatus,
     "\n cmean is type 2 and length 2 but should be type 2 length 1\n"},
  };
  for (const Case& c : cases)
  {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(nullptr, out);
    // A refused value must leave the output argument untouched, so -1.0 has to survive those
    // cases.
    double value = -1.0;
    EXPECT_EQ(c.status, programs::checkCmean(c.type, c.length, c.data, value, out));
    EXPECT_EQ(c.status == 0 ? 1.25 : -1.0, value);
    std::string report;
    // Switching a stream from writing to reading requires a reposition, which also flushes the
    // report.
    std::rewind(out);
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out))
      report += static_cast<char>(ch);
    std::fclose(out);
    EXPECT_EQ(c.report, report);
  }
}

} // namespace
