// The potential-flow solver on the wing-and-wake case of its tests: the box
// [0,4]^3 less the wing [1,2] x [1.5,2.5] x [2,2.2], with the wake sheet at z = 2 from the
// trailing edge to the outflow face x = 4, every face named as the solver needs, moments
// and rotations about (1.25, 2, 2.1).  For each maximum edge length (fraction of the
// model size; sag 0.01, angle 15 degrees), one line per figure:
//   tessellation   building the tessellated model (best of 3 runs), its vertex count
//   volume mesh    the TetGen wake grid (best of 3 runs), its nodes (the potential DOFs)
//                  and tetrahedra
//   set-up         fields, equation set, non-zero pattern, Jacobian assembly and the
//                  ILU(4) factorisation of the PETSc solver (one run); of which the
//                  Jacobian assembly (the solver's own "Jacobian time" line) and the rest,
//                  mostly the factorisation
//   solve          one flight condition (alpha 2, beta 3, small rates): residual,
//                  preconditioned GMRES solve, force, moment and Trefftz integrals (best
//                  of 3 runs)
//   derivatives    the stability derivatives after that solve (best of 3 runs), and of
//                  them the six transposed GMRES solves (the solver's "PETSc solve time"
//                  lines, summed, from the fastest run)
//   memory         the process's peak resident size after the runs, in MiB
//
//   LIPSolver_bench [length ...]     default lengths 0.125 and 0.0625
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"

#include <petscsys.h>

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

double bestTime(const std::function<void()>& work)
{
  double best = 1e300;
  for (int r = 0; r < 3; r++)
  {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Standard output goes to a scratch file while work runs (the meshers' and the solver's
// progress lines are not figures); returns what was written.
std::string captured(const std::function<void()>& work)
{
  std::cout.flush();
  std::fflush(stdout);
  char name[] = "/tmp/LIPSolver_bench_XXXXXX";
  const int file = mkstemp(name);
  const int kept = dup(1);
  dup2(file, 1);
  work();
  std::cout.flush();
  std::fflush(stdout);
  dup2(kept, 1);
  close(kept);
  close(file);
  std::ifstream in(name);
  std::ostringstream text;
  text << in.rdbuf();
  unlink(name);
  return text.str();
}

// The sum of the seconds on the lines of out that start with label.
double secondsOf(const std::string& out, const std::string& label)
{
  double sum = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
  {
    const std::size_t at = line.find(label);
    if (at != std::string::npos)
      sum += std::atof(line.c_str() + at + label.size());
  }
  return sum;
}

bool flatAt(const std::vector<double>& box, int axis, double at)
{
  return std::fabs(box[axis] - at) < 1e-9 && std::fabs(box[axis + 3] - at) < 1e-9;
}

bool near(const KVNode<3>& n, const KVNode<3>::CartCoord& x)
{
  return std::fabs(n[0] - x[0]) + std::fabs(n[1] - x[1]) + std::fabs(n[2] - x[2]) < 1e-9;
}

KVEdge<3> edgeBetween(const KVBody<3>& body, const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b)
{
  for (const KVEdge<3>& e : body.getEdges())
  {
    const std::vector<KVNode<3>> ends = e.getNodes();
    if (ends.size() == 2 && ((near(ends[0], a) && near(ends[1], b)) || (near(ends[0], b) && near(ends[1], a))))
      return e;
  }
  std::fprintf(stderr, "edge not found\n");
  std::exit(1);
}

std::vector<KVBody<3>> wingInBox(const KVContext& ctx)
{
  const KVModel<3> cut = subtract(ctx.makeSolidBody(KV_BOX, {0, 0, 0, 4, 4, 4}),
                                  ctx.makeSolidBody(KV_BOX, {1, 1.5, 2, 1, 1, 0.2}));
  std::vector<KVBody<3>> bodies = clone(cut.getBodies());
  int outflow = 0;
  const std::vector<KVFace<3>> faces = bodies[0].getFaces();
  for (std::size_t f = 0; f < faces.size(); f++)
  {
    const std::vector<double> box = faces[f].getBoundingBox();
    bool outer = false;
    for (int axis = 0; axis < 3; axis++)
      outer = outer || flatAt(box, axis, 0) || flatAt(box, axis, 4);
    if (flatAt(box, 0, 4))
      outflow = (int)f + 1;
    KVFace<3> face = faces[f];
    face.addAttribute("BCName", std::string(flatAt(box, 0, 0) ? "Inflow" : outer ? "Farfield" : "Wing"));
  }
  edgeBetween(bodies[0], {2, 1.5, 2}, {2, 2.5, 2}).addAttribute("Wake", std::string("Wake1"));

  const KVNode<3> a(ctx, {2, 1.5, 2}), b(ctx, {4, 1.5, 2}), c(ctx, {4, 2.5, 2}), d(ctx, {2, 2.5, 2});
  const KVLoop<3> loop(ctx, {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, d), 1), (KVEdge<3>(a, d), -1)},
                       KV_CLOSED);
  const KVPlane<3> plane(ctx, {2, 1.5, 2}, {1, 0, 0}, {0, 1, 0});
  bodies.push_back(KVBody<3>(plane, (loop, 1), KV_SFORWARD));
  bodies[1].getFaces()[0].addAttribute("BCName", std::string("Wake1"));
  KVEdge<3> trefftz = edgeBetween(bodies[1], {4, 1.5, 2}, {4, 2.5, 2});
  trefftz.addAttribute("Trefftz", std::string("Wake1"));
  trefftz.addAttribute("->Floating", {1, outflow});
  return bodies;
}

PyDict caseDict(double length)
{
  std::ostringstream text;
  text << R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 1.25, "Yref": 2, "Zref": 2.1,
              "BCDict": {"Wing": {"BCType": "Wall"}, "Inflow": {"BCType": "Dirichlet", "q": 0},
                         "Farfield": {"BCType": "Neumann", "gradqn": 0}},
              "SurfaceMesher": {"Name": "Kelvane", "Tess_Params": [)"
       << length << R"(, 0.01, 15]}})";
  PyDict d;
  d.fromJSON(text.str());
  return d;
}

// Every figure of one run over the lengths; the kernel context closes before PETSc ends.
void run(const std::vector<double>& lengths)
{
  const KVContext ctx(CreateContext{}, 0);
  const std::vector<KVBody<3>> bodies = wingInBox(ctx);
  const KVModel<3> model(bodies);

  for (double length : lengths)
  {
    const PyDict d = caseDict(length);
    std::unique_ptr<KVTessModel> tess;
    const double tTess = bestTime([&] { tess = std::make_unique<KVTessModel>(model, d); });

    std::unique_ptr<KVTetGen> grid;
    double tMesh = 0, tSetUp = 0, tSolve = 0, tDerivatives = 1e300, tAdjoints = 0;
    std::unique_ptr<LIPSolver> solver;
    PyDict result;
    int nodes = 0, tets = 0;
    std::string setUp;
    captured([&] {
      tMesh = bestTime([&] { grid = std::make_unique<KVTetGen>(*tess, 1.5, 0); });
      nodes = grid->nDOF();
      tets = grid->getCellGroupBase(0).nElem();
      std::ostringstream none;
      const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);
      const std::shared_ptr<XField3D_Wake> shared(std::move(grid));
      setUp = captured([&] {
        const auto start = std::chrono::steady_clock::now();
        solver = std::make_unique<LIPSolver>(shared, groups.BCBoundaryGroups, groups.wakeGroups,
                                             groups.TrefftzGroups, d);
        tSetUp = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      });
      PyDict flight;
      flight.fromJSON(R"({"alpha": 2, "beta": 3, "rollRate": 0.1, "pitchRate": -0.05, "yawRate": 0.02})");
      tSolve = bestTime([&] { result = solver->solve(flight); });
      for (int r = 0; r < 3; r++)
      {
        PyDict derivatives = result;
        double t = 0;
        const std::string out = captured([&] {
          const auto start = std::chrono::steady_clock::now();
          solver->stabilityDerivatives(derivatives);
          t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (t < tDerivatives)
        {
          tDerivatives = t;
          tAdjoints = secondsOf(out, "PETSc solve time : ");
        }
        if (r == 2)
          result = derivatives;
      }
    });
    const double tJacobian = secondsOf(setUp, "Jacobian time : ");
    const auto value = [&](const char* key) {
      return result.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
    };

    std::printf("length %g: tessellation %.4f s, %d vertices\n", length, tTess, (int)tess->xyzs_.size());
    std::printf("length %g: volume mesh %.4f s, %d nodes (DOFs), %d tetrahedra\n", length, tMesh, nodes, tets);
    std::printf("length %g: set-up %.4f s, %d DOFs: Jacobian assembly %.4f s, the rest (pattern, ILU(4)) %.4f s\n",
                length, tSetUp, solver->nDOF(), tJacobian, tSetUp - tJacobian);
    std::printf("length %g: solve %.4f s, CLtot %.6f, CLff %.6f\n", length, tSolve, value("CLtot"), value("CLff"));
    std::printf("length %g: derivatives %.4f s, of which six adjoint solves %.4f s, CLa %.6f, Cmq %.6f\n", length,
                tDerivatives, tAdjoints, value("CLa"), value("Cmq"));
  }
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<double> lengths;
  for (int i = 1; i < argc; i++)
    lengths.push_back(std::atof(argv[i]));
  if (lengths.empty())
    lengths = {0.125, 0.0625};

  if (PetscInitializeNoArguments() != 0)
    return 1;
  run(lengths);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("memory: peak resident %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return PetscFinalize() == 0 ? 0 : 1;
}
