// Tests of the host program analysisHost, run as a program on the sample wing model: the
// command-line errors it refuses before any analysis runs, each with its message and exit
// status, and the bad inputs that the analysis refuses before it meshes: reference values
// and flight inputs that are not finite (or not positive), malformed JSON texts and names
// that name nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

struct HostRun
{
  int status;
  std::string errors;
};

// The host with `arguments`, its standard output and error together.
HostRun hostOutput(const std::string& arguments)
{
  const std::string command = std::string("'") + WING_HOST + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  HostRun run{-1, ""};
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    run.errors += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The host with `arguments`, its standard error kept and its standard output dropped.
HostRun host(const std::string& arguments)
{
  const std::string command = std::string("'") + WING_HOST + "' " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  HostRun run{-1, ""};
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    run.errors += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string model = std::string("'") + WING_MODEL_DIR + "/wing.kvm'";
const std::string analysisDirectory = "-d '" + testing::TempDir() + "'";

struct HostCase
{
  std::string arguments;
  int status;
  std::string errors;
};

TEST(AnalysisHost, RefusesWhatItCannotRunWithAMessageAndAStatus)
{
  const std::string usage = "usage: analysisHost [-d analysisDirectory] <model.kvm> [caseFile | Name=value] ...\n";
  const HostCase cases[] = {
    {"", 1, usage},
    {"-d", 1, usage},
    {analysisDirectory + " " + model + " Alfa=5", 1, "analysisHost: varnLIPAIM has no input 'Alfa'\n"},
    {analysisDirectory + " " + model + " Alpha=five", 1, "analysisHost: input 'Alpha' takes a number, not 'five'\n"},
    {analysisDirectory + " " + model + " Alpha=5x", 1, "analysisHost: input 'Alpha' takes a number, not '5x'\n"},
    {analysisDirectory + " " + model + " Alpha=1e400", 1,
     "analysisHost: input 'Alpha' is a number beyond the range of a double: '1e400'\n"},
    // A subnormal rate is a number: it is set, and the next input is the one refused.
    {analysisDirectory + " " + model + " RollRate=1e-310 Alfa=5", 1, "analysisHost: varnLIPAIM has no input 'Alfa'\n"},
    {model + " =5", 1, "analysisHost: not an input assignment Name=value: '=5'\n"},
    {model + " /nonexistent/wing.case", 1, "analysisHost: cannot read the case file /nonexistent/wing.case\n"},
    {"/nonexistent/wing.kvm", 2,
     "analysisHost: cannot open the model /nonexistent/wing.kvm: orvant_open failed with status -1\n"},
  };
  for (const HostCase& c : cases)
  {
    const HostRun run = host(c.arguments);
    EXPECT_EQ(c.status, run.status) << c.arguments;
    EXPECT_EQ(c.errors, run.errors) << c.arguments;
  }
}

// A bad input of the analysis: the sample wing's model with one reference value written
// over (the attribute on every body, when attribute is set) or the case with one input set,
// the exit status and a text of the message that names the input.
struct BadInput
{
  const char* what;
  const char* attribute;  // of the model's bodies, or null
  const char* value;      // the attribute's value as the model file writes it
  std::string arguments;  // inputs after the case file
  std::string named;      // in the output
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.what; }

class AnalysisHostBadInput : public testing::TestWithParam<BadInput>
{
protected:
  // The sample wing's model file with the attribute's value line written over.
  std::string modelWith(const char* attribute, const char* value)
  {
    std::ifstream in(std::string(WING_MODEL_DIR) + "/wing.kvm", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out, line;
    std::istringstream lines(text);
    bool next = false;
    while (std::getline(lines, line))
    {
      out += (next ? std::string(value) : line) + "\n";
      next = line.size() > std::string(attribute).size() &&
             line.compare(line.size() - std::string(attribute).size(), std::string::npos, attribute) == 0;
    }
    written_ = testing::TempDir() + "wing_" + std::to_string(getpid()) + "_" + attribute + ".kvm";
    std::ofstream(written_, std::ios::binary) << out;
    return written_;
  }
  void TearDown() override
  {
    if (!written_.empty()) std::remove(written_.c_str());
  }

  std::string written_;
};

// Each is refused with a message that names the input, and the run ends before the volume
// mesher starts (its first line "Tetgen input string = ") or a system is assembled.
TEST_P(AnalysisHostBadInput, IsRefusedNamingTheInputBeforeAnyMesh)
{
  const BadInput& c = GetParam();
  const std::string file = c.attribute != nullptr ? modelWith(c.attribute, c.value)
                                                  : std::string(WING_MODEL_DIR) + "/wing.kvm";
  const HostRun run =
      hostOutput(analysisDirectory + " '" + file + "' '" + WING_CASE_DIR + "/wing.case' " + c.arguments);
  EXPECT_EQ(2, run.status) << run.errors;
  EXPECT_NE(std::string::npos, run.errors.find(c.named)) << run.errors;
  EXPECT_EQ(std::string::npos, run.errors.find("Tetgen input string")) << run.errors;
  EXPECT_EQ(std::string::npos, run.errors.find("Total Degrees of Freedom")) << run.errors;
}

const std::string outsideRange = "\n\nis outside the valid range: ( ";

INSTANTIATE_TEST_SUITE_P(
    Inputs, AnalysisHostBadInput,
    testing::Values(
        BadInput{"Sref zero", "orvantReferenceArea", "0", "", "Sref = 0" + outsideRange},
        BadInput{"Cref negative", "orvantReferenceChord", "-1", "", "Cref = -1" + outsideRange},
        BadInput{"Sref NaN", "orvantReferenceArea", "nan", "", "Sref = nan" + outsideRange},
        BadInput{"Bref infinite", "orvantReferenceSpan", "inf", "", "Bref = inf" + outsideRange},
        BadInput{"Sref 1e-308", "orvantReferenceArea", "1e-308", "", "Sref = 1e-308" + outsideRange},
        BadInput{"Alpha NaN", nullptr, nullptr, "Alpha=nan",
                 " varnLIPAIM/aimPreAnalysis: input Alpha = nan is not a finite number!"},
        BadInput{"Beta infinite", nullptr, nullptr, "Beta=inf",
                 " varnLIPAIM/aimPreAnalysis: input Beta = inf is not a finite number!"},
        BadInput{"RollRate negative infinite", nullptr, nullptr, "RollRate=-inf",
                 " varnLIPAIM/aimPreAnalysis: input RollRate = -inf is not a finite number!"},
        BadInput{"PitchRate NaN", nullptr, nullptr, "PitchRate=nan",
                 " varnLIPAIM/aimPreAnalysis: input PitchRate = nan is not a finite number!"},
        BadInput{"YawRate infinite", nullptr, nullptr, "YawRate=inf",
                 " varnLIPAIM/aimPreAnalysis: input YawRate = inf is not a finite number!"},
        BadInput{"Alpha out of its range", nullptr, nullptr, "Alpha=200", "alpha = 200" + outsideRange},
        BadInput{"Boundary_Condition malformed", nullptr, nullptr,
                 "'Boundary_Condition={\"Wing\": {\"bcType\": \"Wall\"}'",
                 " varnLIPAIM: input Boundary_Condition is not a JSON dictionary ("},
        BadInput{"Surface_Mesher malformed", nullptr, nullptr, "'Surface_Mesher={\"Name\": Kelvane}'",
                 " varnLIPAIM: input Surface_Mesher is not a JSON dictionary ("},
        BadInput{"a boundary group no face has", nullptr, nullptr,
                 "'Boundary_Condition={\"Wing\": {\"bcType\": \"Wall\"}, \"Flap\": {\"bcType\": \"Wall\"}}'",
                 "'Flap'"},
        BadInput{"an unknown condition type", nullptr, nullptr,
                 "'Boundary_Condition={\"Wing\": {\"bcType\": \"Wal\"}}'", "BCDict.Wing = Wal"},
        BadInput{"an unknown surface mesher", nullptr, nullptr, "'Surface_Mesher={\"Name\": \"Kelvin\"}'",
                 "SurfaceMesher = Kelvin"},
        BadInput{"an unknown tessellation key", nullptr, nullptr,
                 "'Surface_Mesher={\"Name\": \"Kelvane\", \"Tess_Param\": [0.1, 0.01, 20]}'",
                 "SurfaceMesher.Tess_Param = "},
        BadInput{"an unknown volume mesher", nullptr, nullptr, "Volume_Mesher=TetGun", "VolumeMesher = TetGun"},
        // Named as what they are, not as a key of no name ({'': 25}) or a value of the
        // wrong type.
        BadInput{"a tessellation limit beyond the range of a double", nullptr, nullptr,
                 "'Surface_Mesher={\"Name\": \"Kelvane\", \"Tess_Params\": [1e400, 0.01, 25]}'",
                 " varnLIPAIM: input Surface_Mesher holds a number beyond the range of a double: "
                 "Tess_Params[0] = 1e400!"},
        BadInput{"a condition's value beyond the range of a double", nullptr, nullptr,
                 "'Boundary_Condition={\"Wing\": {\"bcType\": \"Wall\", \"q\": -1e400}}'",
                 " varnLIPAIM: input Boundary_Condition holds a number beyond the range of a double: Wing.q = -1e400!"},
        BadInput{"Boundary_Condition an array", nullptr, nullptr, "'Boundary_Condition=[25]'",
                 " varnLIPAIM: input Boundary_Condition is a JSON array, not a dictionary!"}));

} // namespace
