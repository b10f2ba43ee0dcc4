// The discretisation and far-field error of the rectangular wing of aspect ratio 6
// (WingModel.h): by default the thin wing (NACA 0004 sections, the inputs of
// thinwing.case), with --thickness 0.12 --case examples/wing/wing.case the sample wing.
// CLtot, CLff, CDff, eff, CLa, Clp, CZq, Cmq, CDtot, etot and Cnr at alpha 4, 5 and 6
// degrees,
//  - at four tessellation levels, maximum edge lengths on the wing halving from 0.003 of
//    the default model's size (40 chords: 0.12, 0.06, 0.03 and 0.015 chords) and with them
//    (--refine all, the default) the box faces' and the wake's edge lengths, from the
//    model's own at the case file's level, and the Trefftz edge's points doubling (the
//    volume mesh takes its sizes from the surface points, so that its sizing follows);
//    --refine wing refines the wing alone. Each level in a child process of its own with its DOF count, wall time (model to the last
//    derivatives) and peak resident size; a level whose peak would exceed the memory
//    limit (the last peak times the square of the last growth of the peak per level) is skipped
//    and said so;
//  - each value's observed order of convergence p from the three finest levels run
//    (f = f_limit + C h^p) and its Richardson-extrapolated value f_limit, with h the
//    levels' edge length (halving: p = log2((f1 - f0) / (f2 - f1)), f_limit =
//    f2 + (f2 - f1) / (2^p - 1)) and with h the mean spacing of the tessellation's
//    vertices (vertices^-1/2), and how far the case file's own level (the level nearest its
//    edge length) is from each;
//  - per level, the pressure drag CDtot at alpha 5 by region of the wing: five chordwise
//    bands (x < 0.02, 0.02 to 0.1, 0.1 to 0.9, 0.9 to 0.98, above 0.98 chords) inboard
//    and outboard of |y| = 2.7, and the tip faces, with their sum;
//  - per run, eff against a lattice's span efficiency (--lattice, default 0.984, a
//    flat-plate vortex-lattice value for aspect ratio 6) and CDff against
//    CLff^2 / (pi AR e) with that e;
//  - the box study at the box level (default 1), each variant beside the model's own box,
//    the box faces' edge held at the model's in chords wherever the faces move:
//    the box scaled about the wing, the downstream face alone moved (its distance behind
//    the trailing edge), and the sides alone moved (the lateral and vertical extents
//    scaled about the wing, the downstream face kept), and the upstream face alone moved. The Trefftz edge is the wake's end
//    on the downstream face, as long as the span in every box: its points, and so their
//    spacing, stay the model's. The wing's and the wake's spacings are kept in chords;
//  - and at the wake level with the wake's edge length twice and half the model's, and
//    with half and twice its points on the Trefftz edge.
// One line per figure.
//
//   WingConvergence_bench [options]
//     --thickness t     section thickness (default 0.04, the thin wing)
//     --case file       the case file (default examples/wing/thinwing.case)
//     --levels list     levels to run, e.g. 0,1,2 (default 0,1,2,3); a level between two
//                       (e.g. 2.5) has every edge length 2^-0.5 times the lower one's
//     --boxes list      box scales of the box study (default 0.5,2; "none" for none)
//     --outflows list   distances (chords) of the downstream face behind the trailing
//                       edge for the box study (default 5,30; "none" for none)
//     --inflows list    distances (chords) of the upstream face ahead of the leading edge
//                       for the box study (default 20; "none" for none)
//     --sides list      scales of the box's sides for the box study (default 0.5,2;
//                       "none" for none)
//     --box-level k     the level of the box study (default 1)
//     --outflow d       the model's downstream face d chords behind the trailing edge
//                       (default the model's)
//     --wake-edges list scales of the wake's edge length for the wake study (default 2,0.5;
//                       "none" for none)
//     --trefftz-points list
//                       scales of the number of Trefftz points for the wake study
//                       (default 0.5,2; "none" for none)
//     --wake-level k    the level of the wake study (default 1)
//     --wake l          the wake's tessellation edge length in chords (default the model's)
//     --trefftz n       interior points of the Trefftz edge at the case file's level
//                       (default the model's)
//     --trefftz-follows yes|no
//                       "yes" (the default): the Trefftz points double with each level
//                       from the model's at the case file's level ("no": the model's at
//                       every level)
//     --refine all|wing "all" (the default): each level refines the wing, the box faces
//                       and the wake; "wing": the wing alone
//     --box-faces c     the box faces' edge length in chords at the case file's level
//                       (default the model's)
//     --lattice e       the lattice's span efficiency (default 0.984)
//     --memory GiB      the memory limit (default 8)
//     --out-of-core dir MUMPS factorises out of core: the factor's entries go to files in
//                       a folder of each run's own under dir (removed after the run), so
//                       that a level whose in-core factor would not fit in memory runs; the
//                       same exact factorisation, only where its entries are kept differs
#include <petscsys.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "LIPBenchCase.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Meshing/KVTess/KVTessModelParams.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "UserInterfaces/LIPGroups.h"
#include "UserInterfaces/LIPSolver.h"
#include "WingModel.h"
#include "WingSolverCase.h"

using namespace VARN;
using namespace VARN::Kelvane;
using namespace lipbench;

namespace
{

const char* const quantities[] = {"CLtot", "CLff", "CDff", "eff", "CLa", "Clp", "CZq", "Cmq", "CDtot", "etot", "Cnr"};
const int nQuantities = sizeof(quantities) / sizeof(quantities[0]);
const double alphas[] = {4, 5, 6};
const int nAlphas = 3;
// The levels' edge lengths: 0.003 of the default model's size, halving.
const double firstLength = 0.003;
const int nLevels = 4;

// What a child sends back: its DOFs, the tessellation's vertices, wall time, peak memory,
// the wing's edge length in chords, the Trefftz edge's points, the box faces' and the
// wake's edge lengths, the memory the factorisation used (MUMPS's count), then the values alpha by alpha, quantity by quantity.
enum
{
  DOFs,
  Vertices,
  Seconds,
  PeakMiB,
  Chords,
  Trefftz,
  BoxEdge,
  WakeEdge,
  FactorMiB,
  Values,
  Regions = Values + nAlphas * nQuantities,
  NFigures = Regions + 11
};

// The regions of the pressure drag's breakdown at alpha 5: five chordwise bands (x in
// chords) on the wing's skin inboard of |y| = 2.7, the same bands outboard of it, and the
// tip faces.
const char* const regionNames[11] = {"LE 0-0.02 in", "0.02-0.1 in", "0.1-0.9 in", "0.9-0.98 in", "TE 0.98-1 in",
                                     "LE 0-0.02 out", "0.02-0.1 out", "0.1-0.9 out", "0.9-0.98 out", "TE 0.98-1 out",
                                     "tip faces"};
const double bands[4] = {0.02, 0.1, 0.9, 0.98};

int regionOf(const DLA::VectorS<3, Real>& X, const DLA::VectorS<3, Real>& N)
{
  if (std::fabs(N[1]) > 0.9 && std::fabs(X[1]) > 2.999)
    return 10;
  int band = 0;
  while (band < 4 && X[0] >= bands[band])
    band++;
  return band + (std::fabs(X[1]) < 2.7 ? 0 : 5);
}

// The pressure drag of the force faces by region: per face point the density
// c n . (cos a, 0, sin a), c = -|grad q|^2 / 2 - U . grad q, U = (cos a, 0, sin a), as the
// module's force density gives it, summed with the rule's weights.
class DragRegions : public GroupIntegralBoundaryTraceType<DragRegions>
{
public:
  DragRegions(const std::vector<int>& groups, double alpha, double (&sums)[11]) : groups_(groups), sums_(sums)
  {
    const double a = alpha * std::acos(-1.0) / 180;
    U_ = {std::cos(a), 0, std::sin(a)};
  }
  const std::vector<int>& boundaryGroups() const { return groups_; }
  template <class QField>
  void check(const QField&)
  {
  }
  template <class TopologyTrace, class TopologyL>
  void integrate(int, const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, TopologyL>>& xfldCellL,
                 const FieldAssociativity<FieldGroupVolumeTraits<TopologyL, double>>& qfldCellL, int,
                 const ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, TopologyTrace>>& xfldTrace,
                 int quadratureorder)
  {
    ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
    Element<double, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    std::vector<DLA::VectorS<3, Real>> gradphi(qfldElemL.nDOF());
    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);
      for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
      {
        Real w;
        quadrature.weight(iquad, w);
        const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
        QuadratureCellTracePoint<TopoD3> Pc;
        TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, P, Pc);
        DLA::VectorS<3, Real> N, X, g;
        xfldElemTrace.unitNormal(P, N);
        xfldElemL.coordinates(Pc, X);
        xfldElemL.evalBasisGradient(Pc, qfldElemL, gradphi.data(), qfldElemL.nDOF());
        qfldElemL.evalFromBasis(gradphi.data(), qfldElemL.nDOF(), g);
        const double c = -0.5 * (g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) - (U_[0] * g[0] + U_[1] * g[1] + U_[2] * g[2]);
        const double drag = c * (N[0] * U_[0] + N[2] * U_[2]);
        sums_[regionOf(X, N)] += w * xfldElemTrace.jacobianDeterminant(P) * drag;
      }
    }
  }

private:
  const std::vector<int>& groups_;
  double (&sums_)[11];
  DLA::VectorS<3, Real> U_;
};

struct Options
{
  wing::WingShape shape;
  std::string caseFile = WING_CASE_DIR "/thinwing.case";
  std::vector<double> levels{0, 1, 2, 3};
  std::vector<double> boxes{0.5, 2};
  std::vector<double> outflows{5, 30};
  std::vector<double> inflows{20};
  std::vector<double> sides{0.5, 2};
  int boxLevel = 1;
  std::vector<double> wakeEdges{2, 0.5};
  std::vector<double> trefftzPoints{0.5, 2};
  int wakeLevel = 1;
  double memoryGiB = 8;
  // Where the runs' out-of-core factors go (empty: in core).
  std::string outOfCore;
  double lattice = 0.984;
  // Whether the box faces' and the wake's edges halve with each level, as the wing's do.
  bool refineAll = true;
  // Whether the Trefftz edge's points double with each level.
  bool trefftzFollows = true;
  // The level nearest the case file's edge length (0 when it is near none of the levels).
  int ownLevel = 0;
};

double get(const PyDict& d, const char* key)
{
  return d.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
}

double lengthOf(double level)
{
  return firstLength / std::pow(2.0, level);
}

// A level's label: "level 2", "level 2.5".
std::string levelName(double level)
{
  std::ostringstream name;
  name << "level " << level;
  return name.str();
}

// One run in the child: the model, its case at the level's edge length (fractions of the
// default model's size, turned into fractions of this model's size so that the spacing
// in chords stays), the mesh, the solver and the three flight conditions.
void runCase(const Options& o, const wing::WingShape& shape, double level, const std::string& folder,
             std::vector<double>& f)
{
  if (PetscInitializeNoArguments() != 0)
    std::exit(1);
  // An out-of-core factor: MUMPS (the solver's LU, whose options carry the solver's
  // prefix "lip_") writes the factor's entries to files in the run's folder and reads
  // them back at each solve.
  if (!folder.empty())
  {
    setenv("MUMPS_OOC_TMPDIR", folder.c_str(), 1);
    if (PetscOptionsSetValue(nullptr, "-lip_mat_mumps_icntl_22", "1") != 0)
      _exit(1);
  }
  {
    const auto t0 = std::chrono::steady_clock::now();
    const Quiet quiet;
    const KVContext context(CreateContext{}, 0);
    const std::vector<KVBody<3>> bodies = wing::makeWingModel(context, shape);
    const KVModel<3> model(bodies);
    const wing::WingShape defaultShape;
    const double size = model.getSize(),
                 defaultSize = shape.farField == defaultShape.farField
                                 ? size
                                 : KVModel<3>(wing::makeWingModel(context, defaultShape)).getSize();
    wing::Inputs inputs;
    wing::readCaseFile(o.caseFile, inputs);
    PyDict d = wing::prepareSolverCase(bodies, inputs);
    PyDict surface = d.get(ParameterDict("SurfaceMesher", NoDefault, nullptr, ""));
    std::vector<double> params = surface.get(KVTessModelParams::params.Tess_Params);
    const double scale = defaultSize / size;
    params[0] = lengthOf(level) * scale;
    f[Chords] = lengthOf(level) * defaultSize;
    params[1] *= scale;
    surface["Tess_Params"] = params;
    d["SurfaceMesher"] = surface;

    const KVTessModel tess(model, d);
    f[Vertices] = tess.xyzs_.size();
    std::unique_ptr<KVTetGen> grid = std::make_unique<KVTetGen>(tess, 1.5, 0);
    f[DOFs] = grid->nDOF();
    std::ostringstream none;
    const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);
    const std::shared_ptr<XField3D_Wake> shared(std::move(grid));
    LIPSolver solver(shared, groups.BCBoundaryGroups, groups.wakeGroups, groups.TrefftzGroups, d);
    f[FactorMiB] = solver.systemFigures().factorBytes / (1024.0 * 1024.0);
    for (int a = 0; a < nAlphas; a++)
    {
      PyDict flight;
      flight.fromJSON("{\"alpha\": " + std::to_string(alphas[a]) + "}");
      PyDict result = solver.solve(flight);
      solver.stabilityDerivatives(result);
      for (int q = 0; q < nQuantities; q++)
        f[Values + a * nQuantities + q] = get(result, quantities[q]);
      if (alphas[a] == 5)
      {
        double sums[11] = {0};
        const std::vector<int> orders(solver.grid().nBoundaryTraceGroups(), 4);
        IntegrateBoundaryTraceGroups<TopoD3>::integrate(DragRegions(solver.forceGroups(), alphas[a], sums),
                                                        solver.grid(), solver.solution(), orders.data(),
                                                        solver.grid().nBoundaryTraceGroups());
        // Sref 6, dynamic pressure 1/2
        for (int r = 0; r < 11; r++)
          f[Regions + r] = sums[r] / 3;
      }
    }
    f[Seconds] = seconds(t0);
  }
  f[PeakMiB] = peakMiB();
  PetscFinalize();
}

// The box faces' edge length of a shape in chords: its own, else the far-field box's
// (half the box's smallest extent).
double boxEdge(const wing::WingShape& shape)
{
  if (shape.boxTessellation[0] > 0)
    return shape.boxTessellation[0];
  const std::array<double, 6>& box = shape.farField;
  return 0.5 * std::min(box[3], std::min(box[4], box[5]));
}

// The shape at a level: with refineAll the box faces' and the wake's edge lengths halve
// with each level from the shape's own at the case file's level, as the wing's do (the
// volume mesh takes its sizes from the surface points, so that its sizing follows);
// with trefftzFollows the Trefftz edge's points, which are the tessellation of that
// edge, double with each level from the shape's own at the case file's level.
wing::WingShape atLevel(const Options& o, wing::WingShape shape, double level)
{
  const double finer = std::pow(2.0, level - o.ownLevel);
  if (o.refineAll)
  {
    shape.boxTessellation[0] = boxEdge(shape) / finer;
    shape.wakeTessellation[0] /= finer;
  }
  if (o.trefftzFollows)
    shape.trefftzPoints = (int)std::lround(shape.trefftzPoints * finer);
  return shape;
}

// A run in a child process; false when it failed.
bool run(const Options& o, const wing::WingShape& shape, double level, std::vector<double>& f)
{
  f.assign(NFigures, 0.0);
  const wing::WingShape leveled = atLevel(o, shape, level);
  f[Trefftz] = leveled.trefftzPoints;
  f[BoxEdge] = boxEdge(leveled);
  f[WakeEdge] = leveled.wakeTessellation[0];
  // The out-of-core factor's folder, made and removed here so that a run that fails
  // leaves no files.
  std::string folder;
  if (!o.outOfCore.empty())
  {
    std::string name = o.outOfCore + "/factor.XXXXXX";
    if (mkdtemp(&name[0]) == nullptr)
    {
      std::fprintf(stderr, "WingConvergence_bench: cannot make a folder under %s\n", o.outOfCore.c_str());
      return false;
    }
    folder = name;
  }
  const bool done = inChild(f, [&](std::vector<double>& figures) {
    try
    {
      runCase(o, leveled, level, folder, figures);
    }
    catch (const std::exception& e)
    {
      std::fprintf(stderr, "WingConvergence_bench: %s\n", e.what());
      std::fflush(stderr);
      _exit(1);
    }
  });
  if (!folder.empty())
  {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  return done;
}

double value(const std::vector<double>& f, int a, int q)
{
  return f[Values + a * nQuantities + q];
}

// The index of a quantity in the list.
int indexOf(const std::string& name)
{
  return (int)(std::find(quantities, quantities + nQuantities, name) - quantities);
}

// Per run of a table, eff against the lattice's span efficiency and CDff against
// CLff^2 / (pi AR e) with the lattice's e, at each alpha.
void printLattice(const Options& o, const std::vector<std::string>& labels, const std::vector<std::vector<double>>& runs)
{
  const double pi = std::acos(-1.0), aspectRatio = 6;
  const int eff = indexOf("eff"), CLff = indexOf("CLff"), CDff = indexOf("CDff");
  for (int a = 0; a < nAlphas; a++)
  {
    std::printf("alpha %g against the lattice (e %g): eff", alphas[a], o.lattice);
    for (std::size_t k = 0; k < runs.size(); k++)
      std::printf(" %s %+.2f %%", labels[k].c_str(), 100 * (value(runs[k], a, eff) / o.lattice - 1));
    std::printf("; CDff");
    for (std::size_t k = 0; k < runs.size(); k++)
    {
      const double CL = value(runs[k], a, CLff);
      std::printf(" %s %+.2f %%", labels[k].c_str(),
                  100 * (value(runs[k], a, CDff) / (CL * CL / (pi * aspectRatio * o.lattice)) - 1));
    }
    std::printf("\n");
  }
}

// The observed order p of three values at spacings h0 > h1 > h2, from
// (f1 - f0) / (f2 - f1) = (h0^p - h1^p) / (h1^p - h2^p) (by bisection on p in (0, 20]),
// and the extrapolated value f2 + (f2 - f1) / ((h1 / h2)^p - 1); halving spacings give
// p = log2((f1 - f0) / (f2 - f1)). False when the differences do not keep one sign or no
// positive order fits them.
bool extrapolate(const double f[3], const double h[3], double& order, double& limit)
{
  const double d1 = f[1] - f[0], d2 = f[2] - f[1];
  if (d1 == 0 || d2 == 0 || (d1 > 0) != (d2 > 0) || !(h[0] > h[1] && h[1] > h[2]))
    return false;
  const double ratio = d1 / d2;
  const auto fitted = [&](double p) {
    return (std::pow(h[0], p) - std::pow(h[1], p)) / (std::pow(h[1], p) - std::pow(h[2], p));
  };
  double low = 1e-6, high = 20;
  if (!(fitted(low) < ratio && ratio < fitted(high)))
    return false;
  for (int i = 0; i < 200; i++)
  {
    const double mid = 0.5 * (low + high);
    (fitted(mid) < ratio ? low : high) = mid;
  }
  order = 0.5 * (low + high);
  limit = f[2] + d2 / (std::pow(h[1] / h[2], order) - 1);
  return true;
}

std::vector<std::string> split(const std::string& text)
{
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    items.push_back(item);
  return items;
}

bool parse(int argc, char** argv, Options& o)
{
  o.shape.thickness = 0.04;
  for (int i = 1; i < argc; i++)
  {
    const std::string arg = argv[i];
    if (i + 1 == argc)
      return false;
    const std::string v = argv[++i];
    if (arg == "--thickness")
      o.shape.thickness = std::atof(v.c_str());
    else if (arg == "--case")
      o.caseFile = v;
    else if (arg == "--levels")
    {
      o.levels.clear();
      for (const std::string& s : split(v))
        o.levels.push_back(std::atof(s.c_str()));
    }
    else if (arg == "--boxes" || arg == "--outflows" || arg == "--inflows" || arg == "--sides")
    {
      std::vector<double>& list = arg == "--boxes"      ? o.boxes
                                  : arg == "--outflows" ? o.outflows
                                  : arg == "--inflows"  ? o.inflows
                                                        : o.sides;
      list.clear();
      if (v != "none")
        for (const std::string& s : split(v))
          list.push_back(std::atof(s.c_str()));
    }
    else if (arg == "--outflow")
    {
      const double distance = std::atof(v.c_str());
      if (!(distance > 0))
        return false;
      o.shape = withOutflow(o.shape, distance);
    }
    else if (arg == "--lattice")
      o.lattice = std::atof(v.c_str());
    else if (arg == "--box-level")
      o.boxLevel = std::atoi(v.c_str());
    else if (arg == "--wake-edges" || arg == "--trefftz-points")
    {
      std::vector<double>& scales = arg == "--wake-edges" ? o.wakeEdges : o.trefftzPoints;
      scales.clear();
      if (v != "none")
        for (const std::string& s : split(v))
          scales.push_back(std::atof(s.c_str()));
    }
    else if (arg == "--wake-level")
      o.wakeLevel = std::atoi(v.c_str());
    else if (arg == "--wake")
      o.shape.wakeTessellation[0] = std::atof(v.c_str());
    else if (arg == "--box-faces")
      o.shape.boxTessellation[0] = std::atof(v.c_str());
    else if (arg == "--trefftz")
      o.shape.trefftzPoints = std::atoi(v.c_str());
    else if (arg == "--memory")
      o.memoryGiB = std::atof(v.c_str());
    else if (arg == "--out-of-core")
    {
      if (!std::filesystem::is_directory(v))
        return false;
      o.outOfCore = v;
    }
    else if (arg == "--trefftz-follows")
      o.trefftzFollows = v == "yes";
    else if (arg == "--refine")
    {
      if (v != "all" && v != "wing")
        return false;
      o.refineAll = v == "all";
    }
    else
      return false;
  }
  for (double level : o.levels)
    if (!(level >= 0 && level <= nLevels - 1))
      return false;
  for (const std::vector<double>* list : {&o.boxes, &o.outflows, &o.inflows, &o.sides})
    for (double value : *list)
      if (!(value > 0))
        return false;
  if (!(o.lattice > 0))
    return false;
  for (double scale : o.wakeEdges)
    if (!(scale > 0))
      return false;
  for (double scale : o.trefftzPoints)
    if (!(scale > 0))
      return false;
  return o.boxLevel >= 0 && o.boxLevel < nLevels && o.wakeLevel >= 0 && o.wakeLevel < nLevels;
}

// The level nearest the case file's own edge length (within a factor of the square root
// of 2 of it), or -1.
int caseLevel(const Options& o)
{
  wing::Inputs inputs;
  wing::readCaseFile(o.caseFile, inputs);
  const std::string mesher = wing::inputValue(inputs, "Surface_Mesher", "");
  const std::size_t at = mesher.find('[');
  if (at == std::string::npos)
    return -1;
  const double length = std::atof(mesher.c_str() + at + 1);
  for (int level = 0; level < nLevels; level++)
    if (length > 0 && std::fabs(std::log2(length / lengthOf(level))) <= 0.5 + 1e-9)
      return level;
  return -1;
}

void printLevels(const Options& o, const std::vector<double>& levels, const std::vector<std::vector<double>>& runs)
{
  const int n = (int)runs.size();
  const int own = caseLevel(o);
  for (int a = 0; a < nAlphas; a++)
    for (int q = 0; q < nQuantities; q++)
    {
      std::printf("alpha %g %-5s:", alphas[a], quantities[q]);
      for (int k = 0; k < n; k++)
        std::printf(" %.6g", value(runs[k], a, q));
      if (n < 3)
      {
        std::printf("\n");
        continue;
      }
      const double f[3] = {value(runs[n - 3], a, q), value(runs[n - 2], a, q), value(runs[n - 1], a, q)};
      // The spacing two ways: the edge length of the levels, and the mean spacing of the
      // tessellation's vertices (vertices^-1/2), which halves less where the sag limit
      // holds the edges short at every level.
      double edges[3], vertices[3];
      for (int k = 0; k < 3; k++)
      {
        edges[k] = lengthOf(levels[n - 3 + k]);
        vertices[k] = 1 / std::sqrt(runs[n - 3 + k][Vertices]);
      }
      const struct
      {
        const char* name;
        const double* h;
      } spacings[2] = {{"by the edge length", edges}, {"by the vertices", vertices}};
      for (const auto& spacing : spacings)
      {
        double p = 0, limit = 0;
        if (!extrapolate(f, spacing.h, p, limit))
        {
          std::printf(" | %s: no order (the differences %.3g, %.3g)", spacing.name, f[1] - f[0], f[2] - f[1]);
          continue;
        }
        std::printf(" | %s: order %.2f, extrapolated %.6g", spacing.name, p, limit);
        for (int k = 0; k < n; k++)
          if (levels[k] == own)
            std::printf(", level %d (the case file's) %+.2f %%", own,
                        100 * (value(runs[k], a, q) - limit) / std::fabs(limit));
      }
      std::printf("\n");
    }
  for (int k = 0; k < n; k++)
  {
    double total = 0;
    std::printf("alpha 5 CDtot by region, level %g:", levels[k]);
    for (int r = 0; r < 11; r++)
    {
      std::printf(" %s %.5f%s", regionNames[r], runs[k][Regions + r], r < 10 ? "," : "");
      total += runs[k][Regions + r];
    }
    std::printf("; sum %.5f\n", total);
  }
  std::vector<std::string> labels;
  for (int k = 0; k < n; k++)
    labels.push_back(levelName(levels[k]));
  printLattice(o, labels, runs);
}

// A variant of the model for a study beside the levels: its label, what it changes, its
// shape.
struct Variant
{
  std::string label, detail;
  wing::WingShape shape;
};

// The variants at one level beside the options' own shape there (the level's run when
// it was made, else a run of its own): a line per run, then per value the variants'
// values and their differences from the own shape's. False when a run failed.
bool study(const Options& o, int level, const std::vector<Variant>& variants, const std::vector<double>& levels,
           const std::vector<std::vector<double>>& runs)
{
  if (variants.empty())
    return true;
  std::vector<double> reference;
  for (std::size_t k = 0; k < levels.size(); k++)
    if (levels[k] == level)
      reference = runs[k];
  if (reference.empty())
  {
    if (!run(o, o.shape, level, reference))
    {
      std::printf("the model's own shape at level %d: the run failed\n", level);
      return false;
    }
    std::printf("the model's own shape at level %d (%.0f Trefftz points): %.0f DOFs, %.1f s, peak %.0f MiB\n", level,
                reference[Trefftz], reference[DOFs], reference[Seconds], reference[PeakMiB]);
  }
  std::vector<std::vector<double>> results;
  for (const Variant& v : variants)
  {
    std::vector<double> f;
    if (!run(o, v.shape, level, f))
    {
      std::printf("%s at level %d (%s): the run failed\n", v.label.c_str(), level, v.detail.c_str());
      return false;
    }
    std::printf("%s at level %d (%s, box faces %.4g chords, %.0f Trefftz points): %.0f DOFs, %.1f s, peak %.0f MiB\n",
                v.label.c_str(), level, v.detail.c_str(), f[BoxEdge], f[Trefftz], f[DOFs], f[Seconds], f[PeakMiB]);
    std::fflush(stdout);
    results.push_back(f);
  }
  for (int a = 0; a < nAlphas; a++)
    for (int q = 0; q < nQuantities; q++)
    {
      const double r = value(reference, a, q);
      std::printf("alpha %g %-5s: level %d %.6g", alphas[a], quantities[q], level, r);
      for (std::size_t b = 0; b < results.size(); b++)
      {
        const double v = value(results[b], a, q);
        std::printf(", %s %.6g (%+.2f %%)", variants[b].label.c_str(), v, 100 * (v - r) / std::fabs(r));
      }
      std::printf("\n");
    }
  std::vector<std::string> labels{"level " + std::to_string(level)};
  for (const Variant& v : variants)
    labels.push_back(v.label);
  results.insert(results.begin(), reference);
  printLattice(o, labels, results);
  std::fflush(stdout);
  return true;
}

// The levels' runs, coarsest first, up to the first that fails or would need more memory
// than the limit: their levels and figures.
void runLevels(const Options& o, std::vector<double>& levels, std::vector<std::vector<double>>& runs)
{
  const double limitMiB = 1024 * o.memoryGiB;
  for (double level : o.levels)
  {
    const double length = lengthOf(level);
    const int n = (int)runs.size();
    if (n >= 2)
    {
      // The peak's growth grows itself from level to level (the thin wing's 3.2 and then
      // 5.4 times, the sample wing's 2.8 and 5.7 times with the whole discretisation
      // refined): the last growth alone let a 12.6 GiB level through an 8 GiB limit, its
      // square errs on the safe side. Between levels that differ by other steps than one
      // the growth per level is taken, raised to twice the step to the next level.
      const double growth = std::pow(runs[n - 1][PeakMiB] / runs[n - 2][PeakMiB], 1 / (levels[n - 1] - levels[n - 2]));
      const double predicted = runs[n - 1][PeakMiB] * std::pow(growth, 2 * (level - levels[n - 1]));
      if (predicted > limitMiB)
      {
        std::printf("level %g (edge %g = %.4f chords): skipped, it would need about %.1f GiB (limit %g GiB)\n", level,
                    length, length / lengthOf(levels.back()) * runs[n - 1][Chords], predicted / 1024, o.memoryGiB);
        break;
      }
    }
    std::vector<double> f;
    if (!run(o, o.shape, level, f))
    {
      std::printf("level %g (edge %g): the run failed\n", level, length);
      break;
    }
    std::printf("level %g (edge %g = %.4f chords, box faces %.4g chords, wake %.4g chords, %.0f Trefftz points): %.0f "
                "vertices, %.0f DOFs, %.1f s, peak %.0f MiB (the factorisation's own %.0f MiB)\n",
                level, length, f[Chords], f[BoxEdge], f[WakeEdge], f[Trefftz], f[Vertices], f[DOFs], f[Seconds],
                f[PeakMiB], f[FactorMiB]);
    std::fflush(stdout);
    levels.push_back(level);
    runs.push_back(f);
  }
}

// Where the box's downstream face lies behind the trailing edge, and its side half-width.
std::string boxDetail(const wing::WingShape& shape)
{
  std::ostringstream detail;
  detail << "inflow " << -shape.farField[0] << " chords ahead of the leading edge, outflow "
         << shape.farField[0] + shape.farField[3] - 1 << " chords behind the trailing edge, sides "
         << -shape.farField[1] << " chords from mid-span";
  return detail.str();
}

// The box study's variants: the options' shape with its box scaled, with its downstream
// face moved, with its upstream face moved, and with its sides scaled.
std::vector<Variant> boxVariants(const Options& o)
{
  // The box faces' edge stays the model's, in chords, wherever the face moves.
  wing::WingShape own = o.shape;
  own.boxTessellation[0] = boxEdge(o.shape);
  const struct
  {
    const std::vector<double>& values;
    const char* label;
    wing::WingShape (*change)(const wing::WingShape&, double);
  } studies[] = {{o.boxes, "box x", wing::scaledBox},
                 {o.outflows, "outflow ", wing::withOutflow},
                 {o.inflows, "inflow ", wing::withInflow},
                 {o.sides, "sides x", wing::scaledSides}};
  std::vector<Variant> boxes;
  for (const auto& study : studies)
    for (double value : study.values)
    {
      const wing::WingShape shape = study.change(own, value);
      std::ostringstream label;
      label << study.label << value;
      boxes.push_back({label.str(), boxDetail(shape), shape});
    }
  return boxes;
}

// The wake study's variants: the wake's edge length scaled, then the Trefftz points.
std::vector<Variant> wakeVariants(const Options& o)
{
  std::vector<Variant> wakes;
  for (double scale : o.wakeEdges)
  {
    wing::WingShape shape = o.shape;
    shape.wakeTessellation[0] *= scale;
    std::ostringstream label, detail;
    label << "wake edges x" << scale;
    detail << shape.wakeTessellation[0] << " chords";
    wakes.push_back({label.str(), detail.str(), shape});
  }
  for (double scale : o.trefftzPoints)
  {
    wing::WingShape shape = o.shape;
    shape.trefftzPoints = (int)std::lround(o.shape.trefftzPoints * scale);
    std::ostringstream label, detail;
    label << "Trefftz points x" << scale;
    detail << "the level's points times " << scale;
    wakes.push_back({label.str(), detail.str(), shape});
  }
  return wakes;
}

} // namespace

int main(int argc, char** argv)
{
  Options o;
  if (!parse(argc, argv, o))
  {
    std::fprintf(stderr, "usage: WingConvergence_bench [--thickness t] [--case file] [--levels list] [--boxes list] "
                         "[--outflows list] [--inflows list] [--sides list] [--box-level k] [--outflow d] [--wake-edges list] [--trefftz-points list] [--wake-level k] [--wake length] "
                         "[--trefftz n] [--trefftz-follows yes|no] [--refine all|wing] [--box-faces chords] [--lattice e] [--memory GiB] [--out-of-core folder]\n");
    return 1;
  }
  try
  {
    o.ownLevel = std::max(0, caseLevel(o));
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "WingConvergence_bench: %s\n", e.what());
    return 1;
  }
  std::printf("thickness %g, box [%g %g %g] + [%g %g %g], box faces' edge %g chords, wake tessellation [%g %g %g], %d "
              "Trefftz points, case %s (level %d), refining %s, the factor %s\n",
              o.shape.thickness, o.shape.farField[0], o.shape.farField[1], o.shape.farField[2], o.shape.farField[3],
              o.shape.farField[4], o.shape.farField[5], boxEdge(o.shape), o.shape.wakeTessellation[0],
              o.shape.wakeTessellation[1], o.shape.wakeTessellation[2], o.shape.trefftzPoints, o.caseFile.c_str(),
              o.ownLevel, o.refineAll ? "the wing, the box faces, the wake and the Trefftz edge" : "the wing",
              o.outOfCore.empty() ? "in core" : ("out of core under " + o.outOfCore).c_str());

  std::vector<double> levels;
  std::vector<std::vector<double>> runs;
  runLevels(o, levels, runs);
  printLevels(o, levels, runs);
  std::fflush(stdout);

  const bool done = study(o, o.boxLevel, boxVariants(o), levels, runs) &&
                    study(o, o.wakeLevel, wakeVariants(o), levels, runs);
  return done ? 0 : 1;
}
