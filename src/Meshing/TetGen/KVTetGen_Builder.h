// The working data of one wake-grid construction from a tet mesh held as TetGen's output
// record (points, tets with neighbours, every face with its two tets and its marker),
// passed through the wake sides and the node duplication (KVTetGen.cpp) to the trace
// groups, frames and Kutta trace maps (KVTetGen_groups.cpp). Shared by the TetGen and the
// AFLR3 front ends; private to the volume meshers.
#ifndef VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H
#define VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <tetgen.h>

#include "Field/ElementConnectivityConstructor.h"
#include "Field/Element/UniqueElem.h"
#include "Field/FieldAssociativityConstructor.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "Meshing/TetGen/WakeCell.h"

namespace VARN
{
namespace Kelvane
{

struct WakeGridBuilder
{
  typedef FieldAssociativityConstructor<ElementAssociativityConstructor<TopoD3, Tet>> CellBuilder;
  typedef ElementConnectivityConstructor<ElementAssociativityConstructor<TopoD2, Triangle>> FaceBuilder;
  typedef ElementConnectivityConstructor<ElementAssociativityConstructor<TopoD1, Line>> LineBuilder;

  WakeGridBuilder(XField3D_Wake& grid, const KVTessModel& tess) : grid(grid), tess(tess) {}

  // KVTetGen.cpp
  void modelEdgesAndFaces();
  void sizeAndDuplicate();
  void wakeSides();
  void duplicateNodes();
  void cellElements();
  // KVTetGen_groups.cpp
  void traceBuilders();
  void frames();
  void traceElements();
  void rightSideOfKuttaFrames();
  void groups();

  // One output face as a trace element.
  struct Trace
  {
    bool surface = false, wake = false;
    int left = -1, group = -1, elem = -1;
    std::array<int, 3> canonical{{-1, -1, -1}}, nodes{{-1, -1, -1}};
  };
  void traceElement(int f, const std::map<UniqueElem, int>& lookup, Trace& trace);
  void frameLine(int edge, int& counter, const Trace& trace, int s);
  int edgeUnder(const Trace& trace, int s) const;
  void kuttaSurface(const Trace& trace);

  // The tet of a wake face on the side its model face's normal points away from (first)
  // and into (second).
  std::pair<int, int> wakeSidesOf(int face) const;
  // The corners with every duplicate replaced by its source.
  void sourceForm(const int* nodes, int n, int* source) const;
  // Whether surface vertex v lies on a model node or edge carrying "Wake".
  bool onWakeEntity(int v);

  XField3D_Wake& grid;
  // The frame line's text: "Trefftz Frames : ", or with the count, "Trefftz Frames (R) : ".
  bool countTrefftzFrames = false;
  // Kutta trace maps and frame lines only in a grid that has a wake group.
  bool kuttaNeedsWakeGroup = false;
  const KVTessModel& tess;
  tetgenio out;
  std::set<int> dupPoints;
  std::vector<bool> faceFlags;
  int P = 0, M = 0, Fc = 0, B = 0, W = 0, D = 0;

  std::vector<KVEdge<3>> modelEdges;
  std::map<int, int> kuttaEdges, trefftzEdges; // model edge to its line counter
  std::map<int, int> frameOf;                  // model edge to its frame
  std::set<std::string> wakeNames;
  std::vector<KVFace<3>> boundaryFaces;        // model face of each boundary group
  std::vector<int> boundaryModelFace;          // its model-wide face number
  std::vector<bool> wakeGroup;                 // per boundary group
  std::map<int, int> duplicate;                // point to its duplicate node
  std::set<int> kuttaSources;
  std::set<int> kuttaDuplicates;
  std::vector<WakeCell> wakeCellFlags;
  std::vector<std::pair<int, int>> sides;      // Left and Right tet of each wake face
  std::map<int, bool> wakeVertex;              // onWakeEntity, by vertex

  std::vector<int> interiorCount, boundaryCount;
  std::unique_ptr<CellBuilder> cells;
  std::vector<std::unique_ptr<FaceBuilder>> interior, boundary;
  std::vector<std::unique_ptr<LineBuilder>> frameLines;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H
