// CurvedModelBooleanerCells: a search over faces for points on a given side of another
// model's boundary, private to the operations layer; the Boolean asks it whether operands
// the imprint found apart cross after all, and whether a result face has a part on the
// wrong side of the other operand that its grid of samples missed.
//
// Each face's surface box is cut into a 7 x 7 grid of cells. A cell's centre is measured
// against the face's other model: its distance to that model's boundary (through one
// projection tree of the model's sheets) and, when the centre lies inside the face and
// farther than the face's threshold from that boundary, its side (the tree's ray vote).
// A cell whose distance is below twice its size (the farthest of its corners and side
// middles from its centre) may hold points on the other side, and is split into four;
// the cells nearest to the boundary are split first, down to cells no larger than the
// threshold, to the face's split limit, or until the splits have measured the search's
// budget of cells (the first grids are measured whole). With `skipEdgeCells` a cell is
// not split when those of the face's own edges that lie on the other boundary pass
// within one and a half of its sizes of its centre: there the face meets the other
// boundary along the edges that the Boolean made, and the cells along them would be
// split without end (the face's other edges do not stop the splits, so that a shallow
// crossing near one is still found). A cell that cannot be measured and a side that
// cannot be told decide nothing.
//
// The models are only read; one thread on all of them.
#ifndef RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERCELLS_H
#define RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERCELLS_H

#include <memory>
#include <vector>

#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Curve;
class CurvedFace;
class CurvedModel;
} // namespace RQ

namespace CurvedModelBooleanerCells
{

// A model's boundary as one projection tree: nearest points and sides.
class Boundary
{
public:
  explicit Boundary(RQ::CurvedModel const* model);
  // The boundaries of all the models as one.
  explicit Boundary(RQ::EntityList<RQ::CurvedModel> const& models);
  ~Boundary();
  Boundary(Boundary const&) = delete;
  Boundary& operator=(Boundary const&) = delete;

  bool Built() const;
  // The point's distance to the boundary; false when it cannot be had.
  bool Distance(RQ::Vector3D const& point, double* distance) const;
  // The point's side (On when it cannot be told).
  RQ::SetClassification Side(RQ::Vector3D const& point) const;

private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

// One face to search: the boundary it is measured against, the distance beyond which a
// side counts, how deep its first cells may be split and, when given, a boundary that a
// point found must also lie farther than the threshold from.
//
// With a `shallowThreshold` above zero (and below the threshold) the search for a side
// (FindIn, FindOut) also counts a point farther than it from the other boundary, when
// the point lies farther than the threshold from the face's own edges and from the
// curves of `otherEdges` (where the import's fits of the edges and the tolerance of the
// intersection curves leave points within the threshold on the wrong side); the cells
// are split down to that size. A surface crossing the other boundary shallowly, in a
// small loop that the intersection missed, is found so.
//
// With `skipApartCells` a cell is not split when its centre lies within the threshold of
// `apart`: there the face meets that boundary (as an operand's face meets the results
// along the intersection), and the cells along it would take the budget.
struct SearchedFace
{
  RQ::CurvedFace const* face = nullptr;
  Boundary const* other = nullptr;
  double threshold = 0.0;
  int maxDepth = 0;
  Boundary const* apart = nullptr;
  double shallowThreshold = 0.0;
  std::vector<RQ::Curve const*> const* otherEdges = nullptr;
  bool skipApartCells = false;
};

// The curves of the model's edges.
std::vector<RQ::Curve const*> Model_EdgeCurves(RQ::CurvedModel const* model);

// What the search looks for: a face with points on both sides (Crossing), or a point
// inside the other model (FindIn) or outside it (FindOut).
enum class Goal
{
  Crossing,
  FindIn,
  FindOut
};

// The first face found with what `goal` asks (the goal of face i is goals[i]); null when
// none is found within the first grids and `budget` cells of splits.
RQ::CurvedFace const* Search(std::vector<SearchedFace> const& faces, std::vector<Goal> const& goals, int budget,
                             bool skipEdgeCells);

} // namespace CurvedModelBooleanerCells

#endif
