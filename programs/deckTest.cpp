// deckTest [analysisDirectoryPath]: drives the analysis framework as a host would, with
// the input-deck module "deckAIM" on the problem of ../lthrData/cfdMultiBody.lthr, up to
// its post-analysis; the flow solver itself is not run. Exits with the framework's
// status (0 after a full run), or 1 for a wrong command line.
#include <cstdio>

#include "deckDriver.h"

namespace
{

int run(const std::string& path, orvantObject*& problem, programs::BoundaryConditionTuple& tuple)
{
  int status = orvant_open(programs::kModelFile, "DECK_Example", &problem);
  if (status != 0) return status;
  char* name = nullptr;
  int oclass = 0, subtype = 0;
  orvantObject *link = nullptr, *parent = nullptr;
  orvantOwner owner{};
  orvant_info(problem, &name, &oclass, &subtype, &link, &parent, &owner);

  orvantObject* deck = nullptr;
  status = orvant_load(problem, "deckAIM", path.c_str(), nullptr, nullptr, 0, nullptr, &deck);
  if (status != 0) return status;
  return programs::runDeckSteps(deck, owner, path, tuple, stdout);
}

} // namespace

int main(int argc, char* argv[])
{
  std::string path;
  const int start = programs::startDriver("deckTest", argc, argv, path, stdout);
  if (start >= 0) return start;

  orvantObject* problem = nullptr;
  programs::BoundaryConditionTuple tuple;
  const int status = run(path, problem, tuple);
  if (status != 0) std::printf("\n\nPremature exit - status = %d\n", status);
  tuple.release();
  if (problem != nullptr) orvant_close(problem);
  return status;
}
