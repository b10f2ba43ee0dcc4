// meshedDeckTest [analysisDirectoryPath]: drives the analysis framework as a host would,
// with the surface-mesh module "surfMeshAIM" sized by the problem's "cmean" and the
// input-deck module "deckAIM" linked to it, on the problem of
// ../lthrData/cfdMultiBody.lthr, up to their post-analyses; the flow solver itself is
// not run. Exits with the framework's status (0 after a full run; -306 for a "cmean"
// that is not one real), or 1 for a wrong command line.
#include <cstdio>

#include "deckDriver.h"

namespace
{

orvantObject* child(orvantObject* object, int subtype, const char* name, int& status)
{
  orvantObject* value = nullptr;
  status = orvant_childByName(object, ORVANT_VALUE, subtype, name, &value);
  return value;
}

// Loads, sets and runs the mesh module; status 0 with the module in `mesh`.
int runSurfaceMesh(orvantObject* problem, const orvantOwner& owner, const std::string& path,
                   orvantObject*& mesh)
{
  int status = orvant_load(problem, "surfMeshAIM", path.c_str(), nullptr, nullptr, 0, nullptr,
                           &mesh);
  if (status != 0) return status;
  orvantObject* value = child(mesh, ORVANT_ANALYSISIN, "ff_nseg", status);
  if (status != 0) return status;
  const int nseg = 5;
  if ((status = orvant_setValue(value, 1, 1, &nseg)) != 0) return status;

  value = child(problem, ORVANT_GEOMETRYOUT, "cmean", status);
  if (status != 0) return status;
  int type = 0, length = 0, nErr = 0;
  const void* data = nullptr;
  const char* units = nullptr;
  orvantErrs* errors = nullptr;
  status = orvant_getValue(value, &type, &length, &data, &units, &nErr, &errors);
  if (status != 0) return status;
  double cmean = 0.0;
  if ((status = programs::checkCmean(type, length, data, cmean, stdout)) != 0) return status;

  value = child(mesh, ORVANT_ANALYSISIN, "ref_len", status);
  if (status != 0) return status;
  if ((status = orvant_setValue(value, 1, 1, data)) != 0) return status;
  if ((status = orvant_preAnalysis(mesh, &nErr, &errors)) != 0) return status;
  if ((status = orvant_postAnalysis(mesh, &owner, &nErr, &errors)) != 0) return status;
  child(mesh, ORVANT_ANALYSISOUT, "Done", status);
  return status;
}

int run(const std::string& path, orvantObject*& problem, programs::BoundaryConditionTuple& tuple)
{
  int status = orvant_open(programs::kModelFile, "DECK_SURFMESH_Example", &problem);
  if (status != 0) return status;
  char* name = nullptr;
  int oclass = 0, subtype = 0, nErr = 0;
  orvantObject *link = nullptr, *parent = nullptr;
  orvantErrs* errors = nullptr;
  orvantOwner owner{};
  if ((status = orvant_info(problem, &name, &oclass, &subtype, &link, &parent, &owner)) != 0)
    return status;
  if ((status = orvant_preAnalysis(problem, &nErr, &errors)) != 0) return status;

  orvantObject* mesh = nullptr;
  if ((status = runSurfaceMesh(problem, owner, path, mesh)) != 0) return status;
  orvantObject* deck = nullptr;
  status = orvant_load(problem, "deckAIM", path.c_str(), nullptr, nullptr, 1, &mesh, &deck);
  if (status != 0) return status;
  return programs::runDeckSteps(deck, owner, path, tuple, stdout);
}

} // namespace

int main(int argc, char* argv[])
{
  std::string path;
  const int start = programs::startDriver("meshedDeckTest", argc, argv, path, stdout);
  if (start >= 0) return start;

  orvantObject* problem = nullptr;
  programs::BoundaryConditionTuple tuple;
  const int status = run(path, problem, tuple);
  if (status != 0) std::printf("\n\nPremature exit - status = %d", status);
  tuple.release();
  if (problem != nullptr) orvant_close(problem);
  return status;
}
