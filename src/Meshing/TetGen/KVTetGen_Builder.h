// The working data of one wake-grid construction from a tet mesh held as TetGen's output
// record (points, tets with neighbours, every face with its two tets and its marker),
// passed through the wake sides and the node duplication (KVTetGen.cpp) to the trace
// groups, frames, Kutta trace maps and cell elements (KVTetGen_groups.cpp). Shared by the
// TetGen and the AFLR3 front ends; private to the volume meshers.
//
// Contract: the front end fills out, P, M, Fc, dupPoints and faceFlags (and the three
// switches), then calls run once, which builds and checks the whole grid; the tables
// indexed by node, tet, model edge or surface vertex are plain vectors sized once. The
// builder's own storage is released as each group is made.
#ifndef VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H
#define VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <tetgen.h>

#include "Field/ElementConnectivityConstructor.h"
#include "Field/FieldAssociativity.h"
#include "Field/FieldAssociativityConstructor.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "Meshing/TetGen/WakeCell.h"

namespace VARN
{
namespace Kelvane
{

// The stored surface triangles of a tessellated model by their corners: the index of a
// triangle within its face's list; of several triangles with the same corners, the last
// one stored. Triangles are listed under their smallest corner.
class SurfaceTriangleIndex
{
public:
  explicit SurfaceTriangleIndex(const KVTessModel& tess);
  // The index of the triangle with corners c (any order); -1 when there is none.
  int find(const int* c) const;

private:
  struct Entry
  {
    int b, c, index; // the two larger corners, ascending, and the triangle's index
  };
  std::vector<int> start_;    // per smallest corner: its first entry; one more at the end
  std::vector<Entry> entries_;
};

struct WakeGridBuilder
{
  typedef ElementConnectivityConstructor<ElementAssociativityConstructor<TopoD2, Triangle>> FaceBuilder;
  typedef ElementConnectivityConstructor<ElementAssociativityConstructor<TopoD1, Line>> LineBuilder;

  WakeGridBuilder(XField3D_Wake& grid, const KVTessModel& tess) : grid(grid), tess(tess) {}

  // Every step below, in this order.
  void run();

  // KVTetGen.cpp
  void modelEdgesAndFaces();
  void sizeAndDuplicate();
  void wakeSides();
  void duplicateNodes();
  // KVTetGen_groups.cpp
  void traceBuilders();
  void frames();
  void traceElements();
  void releaseFaceData();
  void rightSideOfKuttaFrames();
  void traceGroups();
  void cellGroup();
  void frameGroups();

  // One output face as a trace element.
  struct Trace
  {
    bool surface = false, wake = false;
    int left = -1, group = -1, elem = -1;
    std::array<int, 3> canonical{{-1, -1, -1}}, nodes{{-1, -1, -1}};
  };
  void traceElement(int f, const SurfaceTriangleIndex& lookup, Trace& trace);
  void frameLine(int frame, const Trace& trace, int s);
  int edgeUnder(const Trace& trace, int s) const;
  void kuttaSurface(const Trace& trace);
  // Whether the surface triangles of boundary group b take part in the Kutta maps.
  bool kuttaGroup(int b);

  // The tet of a wake face on the side its model face's normal points away from (first)
  // and into (second).
  std::pair<int, int> wakeSidesOf(int face);
  // The unit normal at X of the model face of boundary group b; a plane's is found once.
  KVFace<3>::CartCoord wakeNormal(int b, const KVFace<3>::CartCoord& X);
  // The corners with every duplicate replaced by its source.
  void sourceForm(const int* nodes, int n, int* source) const;
  // Whether surface vertex v lies on a model node or edge carrying "Wake".
  bool onWakeEntity(int v);
  // The frame of a model edge (-1 for none, or for edge -1); whether a frame is a Kutta
  // frame or a Trefftz frame.
  int frameOf(int edge) const { return edge >= 0 && edge < (int)edgeFrame.size() ? edgeFrame[edge] : -1; }
  bool isKuttaFrame(int frame) const { return frame >= 0 && frame < (int)kuttaEdges.size(); }
  bool isTrefftzFrame(int frame) const { return frame >= (int)kuttaEdges.size(); }
  // The duplicate of node v; std::out_of_range "map::at" when v has none.
  int duplicateOf(int v) const;

  XField3D_Wake& grid;
  // The frame line's text: "Trefftz Frames : ", or with the count, "Trefftz Frames (R) : ".
  bool countTrefftzFrames = false;
  // Kutta trace maps and frame lines only in a grid that has a wake group.
  bool kuttaNeedsWakeGroup = false;
  // Whether each face's tets must hold each other as neighbours across it (TetGen's
  // record; AFLR3's has none across the wake faces): checked as each face's trace is made,
  // where its tets are at hand, raising AssertionException with "face = " and the face.
  bool checkNeighbours = false;
  const KVTessModel& tess;
  tetgenio out;
  std::set<int> dupPoints;
  std::vector<bool> faceFlags;
  int P = 0, M = 0, Fc = 0, B = 0, W = 0, D = 0;

  std::vector<KVEdge<3>> modelEdges;
  // The Kutta edges ("Wake") and the Trefftz edges ("Trefftz" without "Wake"), ascending;
  // the frames number the Kutta edges first, then the Trefftz edges.
  std::vector<int> kuttaEdges, trefftzEdges;
  std::vector<int> edgeFrame;                  // per model edge: its frame, or -1
  std::vector<int> frameCount;                 // per frame: its line count, then its line counter
  std::set<std::string> wakeNames;
  std::vector<KVFace<3>> boundaryFaces;        // model face of each boundary group
  std::vector<int> boundaryModelFace;          // its model-wide face number
  std::vector<bool> wakeGroup;                 // per boundary group
  std::vector<signed char> kuttaGroups;        // per boundary group: kuttaGroup, -1 not yet known
  std::vector<int> duplicates;                 // per node: its duplicate node, or -1
  // Per node: 1 for the source of a Kutta duplicate, 2 for the duplicate, 0 otherwise.
  std::vector<signed char> kuttaNodes;
  std::vector<WakeCell> wakeCellFlags;
  std::vector<std::pair<int, int>> sides;      // Left and Right tet of each wake face
  std::vector<signed char> wakeVertex;         // onWakeEntity by vertex, -1 not yet known
  // Per boundary group: -1 not yet known, 0 not a plane, 1 a plane (its normal found).
  std::vector<signed char> planeKind;
  std::vector<KVFace<3>::CartCoord> planeNormal; // per boundary group: a plane's normal
  // Per tet: the face signs its traces give (an orientation, at most 3 in magnitude).
  std::vector<std::array<signed char, 4>> faceSigns;

  // The traces of one interior trace group, made in their order: each node map finished
  // from its nodes as it comes, and both sides, so that the group takes them over with
  // no builder of the whole group.
  struct InteriorTraces
  {
    std::vector<ElementAssociativity<TopoD2, Triangle>> maps;
    std::vector<int> left, right;
    std::vector<CanonicalTraceToCell> canonicalL, canonicalR;
  };
  std::vector<int> interiorCount, boundaryCount;
  std::vector<InteriorTraces> interior;
  ElementAssociativity<TopoD2, Triangle> interiorShape; // the shape each map is made from
  std::vector<std::unique_ptr<FaceBuilder>> boundary;
  std::vector<std::unique_ptr<LineBuilder>> frameLines;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_KVTETGEN_BUILDER_H
