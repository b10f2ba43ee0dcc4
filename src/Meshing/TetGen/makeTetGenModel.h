// The TetGen front end of the tessellated model: the piecewise linear complex (PLC) made
// from the surface tessellation, the hole points inside its solid shells, the TetGen run
// with quality refinement, the tet centres of tets whose corners all lie on the surface,
// the PLC dump, and the guarded TetGen call; and the PLC and runs made straight from a
// kernel model, which tessellates its bodies itself.
//
// Contract:
// - makeTetGenModel reads the tessellated model (it adds "Wake" string attributes to the
//   solid nodes that end a Kutta edge and whose sheet node touches no free, non-floating
//   sheet edge) and fills the output record with points, tets, tet neighbours, all faces,
//   the two tets of every face and the face markers, all allocated with array new so that
//   the record's own release frees them; it fills the duplication set (surface vertices
//   of sheet faces with "BCName" that get a duplicate node) and the face flags (solid
//   faces at a Kutta edge, one per model face). It returns 0; every failure raises.
// - A failure inside TetGen (TetGen throws an int) raises TetGenException naming the
//   error; checks raise AssertionException; kernel failures KelvaneException or
//   KelvaneAttributeException. After a failure the outputs may hold partial results.
// - Progress lines go to standard output: "Tetgen input string = " with the switches,
//   TetGen's own report of the quality run, and "Adding " K " tet centers".
// - output_Tecplot_PLC writes the PLC as Tecplot zones; a file that cannot be opened
//   raises RuntimeException naming it, before anything is written.
// - The kernel-model form tessellates the model's solid, sheet and face bodies itself (the
//   sheet edges on solid edges get the solid edges' points through ".tPos", added to the
//   model's edges), appends the body positions to the solid and sheet lists, stores for
//   every sheet face with "Wake" its PLC points inside the sheet under the face's position
//   among all faces, and leaves TetGen's quality run in out. It returns 0; failures raise
//   AssertionException ("Kelvaneparams.size() == 3", "false" for another body type,
//   "TrefftzNo > 0", "KuttaNo > 0", "sameWay" for a sheet edge on a solid edge that runs
//   the other way), KelvaneAttributeException or KelvaneException.
// - Single-threaded (TetGen keeps no shared state, but the kernel does).
#ifndef VARN_MESHING_TETGEN_MAKETETGENMODEL_H
#define VARN_MESHING_TETGEN_MAKETETGENMODEL_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include <tetgen.h>

#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVModel.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace Kelvane
{

// TetGen stopped with its error code: "TetGen failed: " and TetGen's text for the code
// (code 1 "Out of memory.", 2 "Internal error.", 3 "A self-intersection was detected.",
// 4 "A very small input feature size was detected.", 5 "Two very close input facets were
// detected.", 10 "An input error was detected.", others "Unknown error."), then
// " (error " code ")".
class TetGenException : public VARNException
{
public:
  explicit TetGenException(int code);
  TetGenException(const TetGenException&) = default;
  ~TetGenException() noexcept override;

  int code() const { return code_; }
  static std::string errorText(int code);

private:
  int code_;
};

// Runs TetGen with the switches on in into out; TetGen's int becomes TetGenException.
void runTetGen(const std::string& switches, tetgenio& in, tetgenio& out);

// The seconds TetGen's own runs (runTetGen, failed ones too) have taken in this process
// so far, by the steady clock; for the benches, which tell TetGen's time from ours.
double tetGenSeconds();

// Called with true as each TetGen run starts and with false as it ends (failed runs too),
// in the running thread; for the benches, which read the process's counters there. None
// by default; nullptr removes the observer. Set it while no TetGen run is going on.
typedef void (*TetGenRunObserver)(bool starting);
void setTetGenRunObserver(TetGenRunObserver observer);

// The quality run's switches: "pYfnnq", the radius-edge bound, "/", the dihedral-angle
// bound, "m"; each number in a stream's default format (1.5, 20, 1e-07).
std::string tetGenSwitches(Real maxRadiusEdge, Real minDihedral);

int makeTetGenModel(const KVTessModel& tess, std::set<int>& dupPoints, std::vector<bool>& faceFlags, tetgenio& out,
                    Real maxRadiusEdge, Real minDihedral);

// The hole points of a PLC whose solid faces carry the facet markers 1 to nSolidFace:
// for each closed shell of its solid triangles but the outer boundary's (the shell
// through the point of least x), a point strictly inside it and outside the fluid next
// to each of its faces, found by ray parity on the triangles themselves. A shell where
// no such point is found fails.
std::vector<double> tetGenHolePoints(int nSolidFace, const tetgenio& in);

// The PLC of a kernel model's own tessellation and its TetGen run; bodyLists points
// at the solid and the sheet list, wakePoints maps a "Wake" sheet face to its points.
int makeTetGenModel(const KVModel<3>& model, std::vector<int>* bodyLists, std::map<int, std::set<int>>& wakePoints,
                    tetgenio& out, const std::vector<double>& Kelvaneparams, Real maxRadiusEdge, Real minDihedral);

// One numbering of the listed bodies' edges and nodes (element 0 of each map the solid
// list, element 1 the sheet list), the sheet edges that are solid edges taking the solid
// edge's numbers and the finer edge's points (".tPos" on the coarser). tess holds one
// kernel tessellation per body, by model position.
void tessSheetBodyEdges(const std::vector<KVBody<3>>& bodies, const std::vector<int>* bodyLists,
                        const std::vector<kvo>& tess, std::vector<std::vector<int>>* edgeMap,
                        std::vector<std::vector<int>>* nodeMap);

void output_Tecplot_PLC(const tetgenio& plc, const std::string& filename);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_MAKETETGENMODEL_H
