// The shared steps of the framework test drivers: banner and command line, the
// boundary-condition tuple, the "cmean" check and the deck module's steps.
#include "deckDriver.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace programs
{
namespace
{

// Takes a driver from its command line to the deck's post-analysis. startDriver settles the path,
// and a result of -1 lets the caller go on to load a deck. runDeckSteps then sets the deck's
// inputs through setInput, drawing the boundary conditions from the caller's tuple, and brackets
// the directory visit between pre- and post-analysis. A non-zero framework status ends the steps
// at once and is passed up unchanged.
const char* const defaultPath = "./runDirectory";

// Name and value of each boundary condition.
const char* const boundaryConditions[6] = {
  "Wing1", "{\"bcType\": \"Inviscid\", \"wallTemperature\": 1}",
  "Wing2", "{\"bcType\": \"Inviscid\", \"wallTemperature\": 1.2}",
  "Farfield", "farfield",
};

// Finds the input by name on each call, then sets it as nrow rows of one column; data must match
// the type the input expects, since a void pointer carries none.
int setInput(orvantObject* analysis, const char* name, int nrow, const void* data)
{
  orvantObject* value = nullptr;
  int status = orvant_childByName(analysis, ORVANT_VALUE, ORVANT_ANALYSISIN, name, &value);
  if (status != 0) return status;
  return orvant_setValue(value, nrow, 1, data);
}

// The current directory, whatever its length; empty when it cannot be read.
std::string workingDirectory()
{
  std::vector<char> buffer(kAnalysisPathSize);
  while (getcwd(buffer.data(), buffer.size()) == nullptr)
  {
    // Only ERANGE means the buffer was too short, so any other error would recur at every size and
    // ends the loop.
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

} // namespace

int startDriver(const char* program, int argc, const char* const argv[], std::string& path,
                std::FILE* out)
{
  std::fprintf(out, "\n\nAttention: %s is hard coded to look for %s\n", program, kModelFile);
  std::fprintf(out, "An analysisPath maybe specified as a command line option, if none is "
                    "given a directory called \"runDirectory\" in the current folder is "
                    "assumed to exist!\n\n");
  if (argc > 2)
  {
    std::fprintf(out, " usage: %s analysisDirectoryPath!\n", program);
    return 1;
  }
  if (argc == 2)
  {
    path = argv[1];
    // The limit leaves room for a terminating null: 259 characters pass, 260 are refused.
    if (path.size() >= kAnalysisPathSize)
    {
      std::fprintf(out, " ERROR: analysisDirectoryPath has %zu characters, fewer than %zu "
                        "are allowed!\n", path.size(), kAnalysisPathSize);
      return 1;
    }
    return -1;
  }
  path = defaultPath;
  std::fprintf(out, "Assuming the analysis directory path to be -> %s", path.c_str());
  return -1;
}

char** BoundaryConditionTuple::texts()
{
  if (texts_ != nullptr) return texts_;
  texts_ = static_cast<char**>(KV_alloc(6 * sizeof(char*)));
  if (texts_ == nullptr) return nullptr;
  // All six slots are filled before any is checked, so release never reads an unset pointer when
  // one copy fails.
  for (int i = 0; i < 6; i++)
    texts_[i] = KV_strdup(boundaryConditions[i]);
  for (int i = 0; i < 6; i++)
    if (texts_[i] == nullptr)
    {
      release();
      return nullptr;
    }
  return texts_;
}

void BoundaryConditionTuple::release()
{
  if (texts_ == nullptr) return;
  for (int i = 0; i < 6; i++)
    KV_free(texts_[i]);
  KV_free(texts_);
  // Clearing the pointer lets the destructor follow an explicit release without freeing twice, and
  // lets texts build a new set.
  texts_ = nullptr;
}

int checkCmean(int type, int length, const void* data, double& value, std::FILE* out)
{
  // The type is tested before the cast below reads data as a double; on a mismatch value keeps
  // what the caller had in it.
  if (type != ORVANT_REAL || length != 1 || data == nullptr)
  {
    std::fprintf(out, "\n cmean is type %d and length %d but should be type %d length 1\n",
                 type, length, ORVANT_REAL);
    return kCmeanStatus;
  }
  value = *static_cast<const double*>(data);
  std::fprintf(out, "\nValue of cmean = %f\n", value);
  return 0;
}

int runDeckSteps(orvantObject* deck, const orvantOwner& owner, const std::string& path,
                 BoundaryConditionTuple& tuple, std::FILE* out)
{
  char** pairs = tuple.texts();
  if (pairs == nullptr) return ORVANT_MALLOC;
  // The row count is 3 because a row is one name and value pair, though the array holds six texts.
  int status = setInput(deck, "Boundary_Condition", 3, pairs);
  if (status != 0) return status;
  const double mach = 0.4;
  if ((status = setInput(deck, "Mach", 1, &mach)) != 0) return status;
  const int overwrite = 1;
  if ((status = setInput(deck, "Overwrite_NML", 1, &overwrite)) != 0) return status;

  int nErr = 0;
  orvantErrs* errors = nullptr;
  if ((status = orvant_preAnalysis(deck, &nErr, &errors)) != 0) return status;

  const std::string saved = workingDirectory();
  // The test for an empty saved path comes first, so the process never leaves its directory
  // without knowing the way back.
  if (saved.empty() || chdir(path.c_str()) != 0)
  {
    std::fprintf(out, " ERROR: Cannot change directory to -> %s\n", path.c_str());
    return 0;
  }
  std::fprintf(out, " NOT Running deck!\n");
  std::fflush(out);
  // Post-analysis runs only once the starting directory is restored, so relative paths mean the
  // same as before the visit.
  if (chdir(saved.c_str()) != 0)
  {
    std::fprintf(out, " ERROR: Cannot change directory to -> %s\n", saved.c_str());
    return ORVANT_DIRERROR;
  }
  return orvant_postAnalysis(deck, &owner, &nErr, &errors);
}

} // namespace programs
