// CurvedModelBooleanerOverlap::Models_Find_CrossingFace: whether the boundaries of two
// curved models that the imprint found apart cross after all. Each face's surface box is
// cut into cells; a cell's centre is measured against the other model (its distance to
// the other's boundary and its side), and a cell whose points may reach that boundary
// (the distance below twice the cell's size) is split into four, the nearest ones first,
// so that a shallow crossing that no grid of the whole face meets is still found.
#include "CurvedModelBooleanerOverlap.h"

#include <algorithm>
#include <queue>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::SetClassification;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The first cells: a side of the grid over a face's surface box.
constexpr int FirstGridSide = 7;
// Cells measured for one model's faces against the other model, at most (where the
// operands touch along a line the cells along it would otherwise be split without end).
constexpr int CellBudget = 2000;
// Splits of a first cell, at most (its side halves each time).
constexpr int MaxDepth = 24;

// The other model's boundary, as one projection tree for nearest points and sides.
class Boundary
{
public:
  explicit Boundary(CurvedModel const* model) : tree_(false, false)
  {
    RQ::EntityList<RQ::Sheet> sheets;
    model->Inquire_Sheets(&sheets, nullptr);
    built_ = sheets.Size() > 0;
    for (int i = 0; built_ && i < sheets.Size(); i++)
      built_ = TopologyProjectionBSPTreeWrapper::Add_Entity(&tree_, sheets[i]) == Error::No_errors;
    built_ = built_ && tree_.Build_BSPTree(0, 0) == Error::No_errors;
  }

  bool Built() const { return built_; }

  // The point's distance to the boundary; false when it cannot be had.
  bool Distance(Vector3D const& point, double* distance) const
  {
    RQ::IsectProjPoint nearest;
    if (tree_.Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest) != Error::No_errors ||
        !nearest.Valid())
      return false;
    *distance = nearest.end1.P.Distance(point);
    return true;
  }

  // The point's side (On when it cannot be told).
  SetClassification Side(Vector3D const& point) const
  {
    RQ::IsectProjPoint hit;
    SetClassification where = RQ::SetClassification_On;
    if (ProjectionBSPTreePointClassifier::Classify_Coord(&tree_, point, nullptr, &hit, &where) != Error::No_errors)
      return RQ::SetClassification_On;
    return where;
  }

private:
  ProjectionBSPTree tree_;
  bool built_ = false;
};

// A cell of a face's surface box, measured at its centre: the distance from there to the
// other boundary, and the largest distance from there to the cell's corners and side
// middles (its size).
struct Cell
{
  int face = 0;
  int depth = 0;
  IntervalVector2D box;
  double distance = 0.0;
  double size = 0.0;

  // Cells nearest to reaching the other boundary first.
  double Slack() const { return distance - 2.0 * size; }
};

struct LaterCell
{
  bool operator()(Cell const& a, Cell const& b) const { return a.Slack() > b.Slack(); }
};

// The sides of a face's samples found so far, farther than the tolerance from the other
// boundary.
struct FaceSides
{
  bool in = false;
  bool out = false;
};

class CrossingSearch
{
public:
  CrossingSearch(RQ::EntityList<CurvedFace> const& faces, Boundary const& other, double tolerance)
    : faces_(faces), other_(other), tolerance_(tolerance), sides_(static_cast<std::size_t>(faces.Size()))
  {
  }

  CurvedFace const* Run()
  {
    for (int f = 0; f < faces_.Size(); f++)
    {
      Surface const* const surface = faces_[f]->Inquire_Surface(nullptr);
      IntervalVector2D limits;
      if (!surface || faces_[f]->Compute_SurfaceLimits(limits) != Error::No_errors)
        continue;
      double const du = limits.U().Width() / FirstGridSide, dv = limits.V().Width() / FirstGridSide;
      for (int i = 0; i < FirstGridSide; i++)
        for (int j = 0; j < FirstGridSide; j++)
        {
          IntervalVector2D const box(limits.U().Min() + i * du, limits.U().Min() + (i + 1) * du,
                                     limits.V().Min() + j * dv, limits.V().Min() + (j + 1) * dv);
          if (CurvedFace const* const crossing = Measure(f, 0, box))
            return crossing;
        }
    }
    while (!pending_.empty() && measured_ < CellBudget)
    {
      Cell const cell = pending_.top();
      pending_.pop();
      double const u = 0.5 * (cell.box.U().Min() + cell.box.U().Max());
      double const v = 0.5 * (cell.box.V().Min() + cell.box.V().Max());
      IntervalVector2D const quarters[4] = {
        {cell.box.U().Min(), u, cell.box.V().Min(), v}, {u, cell.box.U().Max(), cell.box.V().Min(), v},
        {cell.box.U().Min(), u, v, cell.box.V().Max()}, {u, cell.box.U().Max(), v, cell.box.V().Max()}};
      for (IntervalVector2D const& quarter : quarters)
        if (CurvedFace const* const crossing = Measure(cell.face, cell.depth + 1, quarter))
          return crossing;
    }
    return nullptr;
  }

private:
  // Measures the cell, notes the side of its centre when that lies inside the face, and
  // keeps the cell for splitting when its points may reach the other boundary. The face
  // when it is found on both sides.
  CurvedFace const* Measure(int f, int depth, IntervalVector2D const& box)
  {
    CurvedFace const* const face = faces_[f];
    Surface const* const surface = face->Inquire_Surface(nullptr);
    Vector2D const centre(0.5 * (box.U().Min() + box.U().Max()), 0.5 * (box.V().Min() + box.V().Max()));
    Vector3D point;
    if (surface->Evaluate(centre, point) != Error::No_errors)
      return nullptr;
    measured_++;
    Cell cell;
    cell.face = f;
    cell.depth = depth;
    cell.box = box;
    if (!other_.Distance(point, &cell.distance))
      return nullptr;
    double const us[3] = {box.U().Min(), centre.U(), box.U().Max()};
    double const vs[3] = {box.V().Min(), centre.V(), box.V().Max()};
    for (double const cu : us)
      for (double const cv : vs)
      {
        Vector3D corner;
        if (surface->Evaluate(Vector2D(cu, cv), corner) != Error::No_errors)
          return nullptr;
        cell.size = std::max(cell.size, corner.Distance(point));
      }
    if (cell.distance > tolerance_)
    {
      RQ::SetClassification where = RQ::SetClassification_Out;
      if (face->Classify_SurfaceParameter(centre, nullptr, &where, nullptr) == Error::No_errors &&
          where == RQ::SetClassification_In)
      {
        SetClassification const side = other_.Side(point);
        FaceSides& seen = sides_[static_cast<std::size_t>(f)];
        seen.in = seen.in || side == RQ::SetClassification_In;
        seen.out = seen.out || side == RQ::SetClassification_Out;
        if (seen.in && seen.out)
          return face;
      }
    }
    if (depth < MaxDepth && cell.size > tolerance_ && cell.Slack() < 0.0)
      pending_.push(cell);
    return nullptr;
  }

  RQ::EntityList<CurvedFace> const& faces_;
  Boundary const& other_;
  double tolerance_;
  std::vector<FaceSides> sides_;
  std::priority_queue<Cell, std::vector<Cell>, LaterCell> pending_;
  int measured_ = 0;
};

// The first face of `model` found with points on both sides of `other`'s boundary.
CurvedFace const* Find_CrossingFace(CurvedModel const* model, CurvedModel const* other, double tolerance)
{
  Boundary const boundary(other);
  if (!boundary.Built())
    return nullptr;
  RQ::EntityList<RQ::Face> all;
  model->Inquire_Faces(&all, nullptr);
  RQ::EntityList<CurvedFace> faces;
  for (int i = 0; i < all.Size(); i++)
    if (CurvedFace* const face = CurvedFace::Downcast(all[i]))
      faces.Append(face);
  return CrossingSearch(faces, boundary, tolerance).Run();
}

} // namespace

CurvedFace const* CurvedModelBooleanerOverlap::Models_Find_CrossingFace(CurvedModel const* model,
                                                                        CurvedModel const* tool, double tolerance)
{
  if (!model || !tool)
    return nullptr;
  if (CurvedFace const* const face = Find_CrossingFace(model, tool, tolerance))
    return face;
  return Find_CrossingFace(tool, model, tolerance);
}
