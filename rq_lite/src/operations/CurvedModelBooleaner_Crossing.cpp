// CurvedModelBooleanerCells: the search over faces' cells for points on a side of another
// model's boundary (see CurvedModelBooleanerCells.h), and with it
// CurvedModelBooleanerOverlap::Models_Find_CrossingFace, whether the boundaries of two
// curved models that the imprint found apart cross after all.
#include "CurvedModelBooleanerCells.h"
#include "CurvedModelBooleanerOverlap.h"

#include <algorithm>
#include <queue>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Error;
using RQ::IntervalVector2D;
using RQ::SetClassification;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

namespace CurvedModelBooleanerCells
{

struct Boundary::Tree
{
  ProjectionBSPTree tree{false, false};
  bool built = false;
};

Boundary::Boundary(CurvedModel const* model) : Boundary([model] {
    RQ::EntityList<CurvedModel> one;
    one.Append(const_cast<CurvedModel*>(model));
    return one;
  }())
{
}

Boundary::Boundary(RQ::EntityList<CurvedModel> const& models) : tree_(std::make_unique<Tree>())
{
  RQ::EntityList<RQ::Sheet> sheets;
  for (int m = 0; m < models.Size(); m++)
  {
    RQ::EntityList<RQ::Sheet> own;
    models[m]->Inquire_Sheets(&own, nullptr);
    for (int i = 0; i < own.Size(); i++)
      sheets.Append(own[i]);
  }
  bool built = sheets.Size() > 0;
  for (int i = 0; built && i < sheets.Size(); i++)
    built = TopologyProjectionBSPTreeWrapper::Add_Entity(&tree_->tree, sheets[i]) == Error::No_errors;
  tree_->built = built && tree_->tree.Build_BSPTree(0, 0) == Error::No_errors;
}

Boundary::~Boundary() = default;

bool Boundary::Built() const
{
  return tree_->built;
}

bool Boundary::Distance(Vector3D const& point, double* distance) const
{
  RQ::IsectProjPoint nearest;
  if (!tree_->built || tree_->tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest) != Error::No_errors ||
      !nearest.Valid())
    return false;
  *distance = nearest.end1.P.Distance(point);
  return true;
}

SetClassification Boundary::Side(Vector3D const& point) const
{
  RQ::IsectProjPoint hit;
  SetClassification where = RQ::SetClassification_On;
  if (!tree_->built ||
      ProjectionBSPTreePointClassifier::Classify_Coord(&tree_->tree, point, nullptr, &hit, &where) != Error::No_errors)
    return RQ::SetClassification_On;
  return where;
}

namespace
{

// The first cells: a side of the grid over a face's surface box.
constexpr int FirstGridSide = 7;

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

// The sides of a face's samples found so far, farther than its threshold from the other
// boundary.
struct FaceSides
{
  bool in = false;
  bool out = false;
};

// The curves of the edges.
std::vector<RQ::Curve const*> Edges_Curves(RQ::EntityList<RQ::Edge> const& edges)
{
  std::vector<RQ::Curve const*> curves;
  for (int i = 0; i < edges.Size(); i++)
    if (RQ::CurvedEdge const* const edge = RQ::CurvedEdge::Downcast(edges[i]))
      if (RQ::Curve const* const curve = edge->Inquire_Curve(nullptr))
        curves.push_back(curve);
  return curves;
}

// The curves of the face's edges.
std::vector<RQ::Curve const*> Edge_Curves(CurvedFace const* face)
{
  RQ::EntityList<RQ::Edge> edges;
  face->Inquire_Edges(&edges, nullptr);
  return Edges_Curves(edges);
}

// The curves of the face's edges that lie on the other boundary (within `threshold` of it
// at a quarter, half and three quarters of their limits): the edges along which the face
// meets it.
std::vector<RQ::Curve const*> Meeting_EdgeCurves(CurvedFace const* face, Boundary const& other, double threshold)
{
  RQ::EntityList<RQ::Edge> edges;
  face->Inquire_Edges(&edges, nullptr);
  std::vector<RQ::Curve const*> curves;
  for (int i = 0; i < edges.Size(); i++)
  {
    RQ::CurvedEdge const* const edge = RQ::CurvedEdge::Downcast(edges[i]);
    RQ::Curve const* const curve = edge ? edge->Inquire_Curve(nullptr) : nullptr;
    RQ::Interval limits;
    if (!curve || edge->Inquire_CurveLimits(limits) != Error::No_errors)
      continue;
    bool meets = true;
    for (double const at : {0.25, 0.5, 0.75})
    {
      Vector3D point;
      double distance = 0.0;
      meets = meets && curve->Evaluate(limits.Min() + at * limits.Width(), point) == Error::No_errors &&
              other.Distance(point, &distance) && distance <= threshold;
    }
    if (meets)
      curves.push_back(curve);
  }
  return curves;
}

// Whether one of the curves passes within `reach` of the point.
bool Near_Curves(std::vector<RQ::Curve const*> const& curves, Vector3D const& point, double reach)
{
  for (RQ::Curve const* const curve : curves)
  {
    RQ::IsectProjPoint nearest;
    if (curve->Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest) == Error::No_errors &&
        nearest.Valid() && nearest.end1.P.Distance(point) <= reach)
      return true;
  }
  return false;
}

class CellSearch
{
public:
  CellSearch(std::vector<SearchedFace> const& faces, std::vector<Goal> const& goals, int budget, bool skipEdgeCells)
    : faces_(faces), goals_(goals), budget_(budget), sides_(faces.size()), edgeCurves_(faces.size()),
      meetingCurves_(faces.size())
  {
    for (std::size_t f = 0; f < faces.size(); f++)
    {
      if (faces[f].shallowThreshold > 0.0)
        edgeCurves_[f] = Edge_Curves(faces[f].face);
      if (skipEdgeCells && faces[f].other)
        meetingCurves_[f] = Meeting_EdgeCurves(faces[f].face, *faces[f].other, faces[f].threshold);
    }
    skipEdgeCells_ = skipEdgeCells;
  }

  CurvedFace const* Run()
  {
    for (std::size_t f = 0; f < faces_.size(); f++)
    {
      CurvedFace const* const face = faces_[f].face;
      Surface const* const surface = face->Inquire_Surface(nullptr);
      IntervalVector2D limits;
      if (!surface || !faces_[f].other || face->Compute_SurfaceLimits(limits) != Error::No_errors)
        continue;
      double const du = limits.U().Width() / FirstGridSide, dv = limits.V().Width() / FirstGridSide;
      for (int i = 0; i < FirstGridSide; i++)
        for (int j = 0; j < FirstGridSide; j++)
        {
          IntervalVector2D const box(limits.U().Min() + i * du, limits.U().Min() + (i + 1) * du,
                                     limits.V().Min() + j * dv, limits.V().Min() + (j + 1) * dv);
          if (Measure(static_cast<int>(f), 0, box))
            return face;
        }
    }
    int const first = measured_;
    while (!pending_.empty() && measured_ - first < budget_)
    {
      Cell const cell = pending_.top();
      pending_.pop();
      double const u = 0.5 * (cell.box.U().Min() + cell.box.U().Max());
      double const v = 0.5 * (cell.box.V().Min() + cell.box.V().Max());
      IntervalVector2D const quarters[4] = {
        {cell.box.U().Min(), u, cell.box.V().Min(), v}, {u, cell.box.U().Max(), cell.box.V().Min(), v},
        {cell.box.U().Min(), u, v, cell.box.V().Max()}, {u, cell.box.U().Max(), v, cell.box.V().Max()}};
      for (IntervalVector2D const& quarter : quarters)
        if (Measure(cell.face, cell.depth + 1, quarter))
          return faces_[static_cast<std::size_t>(cell.face)].face;
    }
    return nullptr;
  }

private:
  // Whether the face's own edges pass within `reach` of the point.
  bool Near_Edges(int f, Vector3D const& point, double reach) const
  {
    return Near_Curves(edgeCurves_[static_cast<std::size_t>(f)], point, reach);
  }

  // Whether a point on the wrong side at `distance` from the other boundary counts: beyond
  // the threshold, or beyond the shallow threshold and clear of the edges (see the header).
  bool Counts(int f, Vector3D const& point, double distance) const
  {
    SearchedFace const& searched = faces_[static_cast<std::size_t>(f)];
    if (distance > searched.threshold)
      return true;
    return searched.shallowThreshold > 0.0 && distance > searched.shallowThreshold &&
           !Near_Edges(f, point, searched.threshold) &&
           !(searched.otherEdges && Near_Curves(*searched.otherEdges, point, searched.threshold));
  }

  // Measures the cell, notes the side of its centre when that lies inside the face, and
  // keeps the cell for splitting when its points may reach the other boundary. True when
  // the face is found as its goal asks.
  bool Measure(int f, int depth, IntervalVector2D const& box)
  {
    SearchedFace const& searched = faces_[static_cast<std::size_t>(f)];
    Surface const* const surface = searched.face->Inquire_Surface(nullptr);
    Vector2D const centre(0.5 * (box.U().Min() + box.U().Max()), 0.5 * (box.V().Min() + box.V().Max()));
    Vector3D point;
    if (surface->Evaluate(centre, point) != Error::No_errors)
      return false;
    measured_++;
    Cell cell;
    cell.face = f;
    cell.depth = depth;
    cell.box = box;
    if (!searched.other->Distance(point, &cell.distance))
      return false;
    double const us[3] = {box.U().Min(), centre.U(), box.U().Max()};
    double const vs[3] = {box.V().Min(), centre.V(), box.V().Max()};
    for (double const cu : us)
      for (double const cv : vs)
      {
        Vector3D corner;
        if (surface->Evaluate(Vector2D(cu, cv), corner) != Error::No_errors)
          return false;
        cell.size = std::max(cell.size, corner.Distance(point));
      }
    double const least = searched.shallowThreshold > 0.0 ? std::min(searched.shallowThreshold, searched.threshold)
                                                         : searched.threshold;
    bool const beyond = cell.distance > searched.threshold;
    if (cell.distance > least)
    {
      SetClassification where = RQ::SetClassification_Out;
      if (searched.face->Classify_SurfaceParameter(centre, nullptr, &where, nullptr) == Error::No_errors &&
          where == RQ::SetClassification_In)
      {
        SetClassification const side = searched.other->Side(point);
        FaceSides& seen = sides_[static_cast<std::size_t>(f)];
        seen.in = seen.in || (beyond && side == RQ::SetClassification_In);
        seen.out = seen.out || (beyond && side == RQ::SetClassification_Out);
        double apart = 0.0;
        switch (goals_[static_cast<std::size_t>(f)])
        {
        case Goal::Crossing:
          if (seen.in && seen.out)
            return true;
          break;
        case Goal::FindIn:
        case Goal::FindOut:
          if (side == (goals_[static_cast<std::size_t>(f)] == Goal::FindIn ? RQ::SetClassification_In
                                                                           : RQ::SetClassification_Out) &&
              (!searched.apart || (searched.apart->Distance(point, &apart) && apart > searched.threshold)) &&
              Counts(f, point, cell.distance))
            return true;
          break;
        }
      }
    }
    if (depth < searched.maxDepth && cell.size > least && cell.Slack() < 0.0 &&
        !(skipEdgeCells_ && Along_Edges(f, point, cell)) && !On_Apart(searched, point))
      pending_.push(cell);
    return false;
  }

  // Whether the face's cells are not split where their centre lies within the threshold of
  // the boundary that points found must lie apart from, and this one's does.
  static bool On_Apart(SearchedFace const& searched, Vector3D const& point)
  {
    double apart = 0.0;
    return searched.skipApartCells && searched.apart && searched.apart->Distance(point, &apart) &&
           apart <= searched.threshold;
  }

  // Whether the cell lies along the face's edges that lie on the other boundary, where the
  // face meets it: those edges pass within one and a half of its sizes of its centre and,
  // for a face searched to its shallow threshold, the other boundary is not far nearer to
  // the centre than they are (four times, as where the other dips shallowly through the
  // face's middle, near but not along such an edge).
  bool Along_Edges(int f, Vector3D const& point, Cell const& cell) const
  {
    std::vector<RQ::Curve const*> const& meeting = meetingCurves_[static_cast<std::size_t>(f)];
    if (!Near_Curves(meeting, point, 1.5 * cell.size))
      return false;
    return !(faces_[static_cast<std::size_t>(f)].shallowThreshold > 0.0 &&
             !Near_Curves(meeting, point, 4.0 * cell.distance));
  }

  std::vector<SearchedFace> const& faces_;
  std::vector<Goal> const& goals_;
  int budget_;
  bool skipEdgeCells_ = false;
  std::vector<FaceSides> sides_;
  std::vector<std::vector<RQ::Curve const*>> edgeCurves_;
  std::vector<std::vector<RQ::Curve const*>> meetingCurves_;
  std::priority_queue<Cell, std::vector<Cell>, LaterCell> pending_;
  int measured_ = 0;
};

// Splits of a first cell in the search for a crossing, at most (its side halves each
// time).
constexpr int CrossingDepth = 24;
// Cells measured for one model's faces against the other model in that search, at most
// (where the operands touch along a line the cells along it would be split without end).
constexpr int CrossingBudget = 1000;

// The first face of `model` found with points on both sides of `other`'s boundary.
CurvedFace const* Find_CrossingFace(CurvedModel const* model, CurvedModel const* other, double tolerance)
{
  Boundary const boundary(other);
  if (!boundary.Built())
    return nullptr;
  RQ::EntityList<RQ::Face> all;
  model->Inquire_Faces(&all, nullptr);
  std::vector<SearchedFace> faces;
  for (int i = 0; i < all.Size(); i++)
    if (CurvedFace const* const face = CurvedFace::Downcast(all[i]))
      faces.push_back({face, &boundary, tolerance, CrossingDepth});
  std::vector<Goal> const goals(faces.size(), Goal::Crossing);
  return Search(faces, goals, CrossingBudget, false);
}

} // namespace

std::vector<RQ::Curve const*> Model_EdgeCurves(CurvedModel const* model)
{
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  return Edges_Curves(edges);
}

CurvedFace const* Search(std::vector<SearchedFace> const& faces, std::vector<Goal> const& goals, int budget,
                         bool skipEdgeCells)
{
  return CellSearch(faces, goals, budget, skipEdgeCells).Run();
}

} // namespace CurvedModelBooleanerCells

CurvedFace const* CurvedModelBooleanerOverlap::Models_Find_CrossingFace(CurvedModel const* model,
                                                                        CurvedModel const* tool, double tolerance)
{
  if (!model || !tool)
    return nullptr;
  if (CurvedFace const* const face = CurvedModelBooleanerCells::Find_CrossingFace(model, tool, tolerance))
    return face;
  return CurvedModelBooleanerCells::Find_CrossingFace(tool, model, tolerance);
}
