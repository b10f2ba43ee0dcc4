// BSplineSurfaceProjectionBSPTreeWrapper: a B-spline surface as its Bezier patches with
// isoparameter segments along its borders and, in creased directions, its break points.
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"

#include <memory>
#include <vector>

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBezierPatch.h"
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

#include "ProjectionBezierCopy.h"

namespace
{

// The Bezier-basis surface whose patches the tree points into: the surface itself, or a
// pre-split Bezier copy handed to the tree.
RQ::Error Obtain_BezierSurface(ProjectionBSPTree* tree, RQ::BSplineSurface const* surface, int nu, int nv,
                               RQ::BSplineSurface const** used)
{
  *used = surface;
  if (nu < 1 && nv < 1 && surface->bsplineData.bezierForm)
    return RQ::Error::No_errors;
  // Any failure of the pre-split counts as a lack of memory.
  return ProjectionBezierCopy::Make(
    tree, surface,
    [&](RQ::BSplineSurface* copy) {
      return BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(copy, nu, nv) == RQ::Error::No_errors
               ? RQ::Error::No_errors
               : RQ::Error::Insufficient_memory;
    },
    used);
}

using Line = SurfaceProjectionBSPTreeWrapper::ConstParmLine;

// What a surface's tree is made of besides its objects, from the surface's data and the
// extra knots alone: the Bezier copy (none when the surface serves itself) and the lines
// of the borders then the creases, in the order of making. Shared by the trees of
// surfaces with that data.
struct SurfaceParts
{
  RQ::BSplineSurface* copy = nullptr;
  std::vector<Line> lines;
  // Per line: it lies on the Bezier surface the patches use (a crease line) rather than on
  // the surface itself (a border).
  std::vector<bool> onUsed;

  SurfaceParts() = default;
  SurfaceParts(SurfaceParts const&) = delete;
  SurfaceParts& operator=(SurfaceParts const&) = delete;
  ~SurfaceParts()
  {
    for (Line const& line : lines)
      if (line.curve)
        line.curve->Delete();
    if (copy)
      copy->Delete();
  }
};

void Add_Patches(ProjectionBSPTree* tree, RQ::BSplineSurface const* used, RQ::BSplineSurface const* surface)
{
  RQ::BSpline const& data = used->bsplineData;
  int const nu = data.Inquire_NumIntervals(0);
  int const nv = data.Inquire_NumIntervals(1);
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
      // Each patch adds itself to the tree, which owns it.
      new ProjectionBezierPatch(tree, data.Inquire_Interval(i, j), surface, nullptr);
}

// The lines of the tree besides the patches, in their order: the four borders of the
// surface's limits on the surface, then, in a direction with a crease, a line on the
// surface in use at each interior knot (where the nearest point may be no stationary point
// of either neighbouring patch). `add(onUsed, value, direction)` lays one line; the limits'
// or the first failure ends the walk.
template<typename AddLine>
RQ::Error For_EachLine(RQ::BSplineSurface const* surface, RQ::BSplineSurface const* used, AddLine add)
{
  SurfaceProjectionBSPTreeWrapper::Border borders[4];
  RQ::Error result = SurfaceProjectionBSPTreeWrapper::Inquire_Borders(surface, borders);
  if (result != RQ::Error::No_errors)
    return result;
  for (SurfaceProjectionBSPTreeWrapper::Border const& border : borders)
  {
    result = add(false, border.value, border.direction);
    if (result != RQ::Error::No_errors)
      return result;
  }
  RQ::BSpline const& data = used->bsplineData;
  for (short direction = 0; direction < 2; direction++)
  {
    int creases = 0;
    result = surface->bsplineData.Inquire_C1Discontinuities(direction, 0.0, nullptr, &creases, nullptr);
    if (result != RQ::Error::No_errors)
      return result;
    if (creases < 1)
      continue;
    int const numKnots = data.numKnots[direction];
    for (int k = 1; k <= numKnots - 2; k++)
    {
      result = add(true, data.Inquire_Knot(k, direction), static_cast<unsigned char>(direction));
      if (result != RQ::Error::No_errors)
        return result;
    }
  }
  return RQ::Error::No_errors;
}

// One line made for the parts, listed on the tree (which holds the parts) and laid as
// segments; Make_ConstParmLine's failure.
RQ::Error Add_PartLine(ProjectionBSPTree* tree, std::shared_ptr<SurfaceParts> const& parts,
                       RQ::Surface const* lineSurface, bool onUsed, double value, unsigned char direction,
                       RQ::BSplineSurface const* surface)
{
  Line line;
  RQ::Error const result = SurfaceProjectionBSPTreeWrapper::Make_ConstParmLine(lineSurface, value, direction, &line);
  if (line.curve)
  {
    parts->lines.push_back(line);
    parts->onUsed.push_back(onUsed);
    tree->Add_SharedEntity(line.curve, parts);
  }
  if (result != RQ::Error::No_errors)
    return result;
  SurfaceProjectionBSPTreeWrapper::Add_ConstParmSegments(tree, line, lineSurface, surface, nullptr);
  return RQ::Error::No_errors;
}

// Add_Entity's sequence with the copy and the lines made into new parts, which the tree
// holds; kept for later trees only when the whole sequence succeeded.
RQ::Error Add_WithNewParts(ProjectionBSPTree* tree, RQ::BSplineSurface const* surface, int extraU, int extraV)
{
  auto parts = std::make_shared<SurfaceParts>();
  RQ::BSplineSurface const* used = surface;
  if (!(extraU < 1 && extraV < 1 && surface->bsplineData.bezierForm))
  {
    RQ::Error const copied = ProjectionBezierCopy::Make_Owned(
      surface,
      [&](RQ::BSplineSurface* copy) {
        return BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(copy, extraU, extraV) ==
                   RQ::Error::No_errors
                 ? RQ::Error::No_errors
                 : RQ::Error::Insufficient_memory;
      },
      &parts->copy);
    if (copied != RQ::Error::No_errors)
      return copied;
    tree->Add_SharedEntity(parts->copy, parts);
    used = parts->copy;
  }
  Add_Patches(tree, used, surface);
  RQ::Error const result = For_EachLine(surface, used, [&](bool onUsed, double value, unsigned char direction) {
    return Add_PartLine(tree, parts, onUsed ? used : surface, onUsed, value, direction, surface);
  });
  if (result != RQ::Error::No_errors)
    return result;
  ProjectionBezierCopy::Thread_Kept<SurfaceParts>().Keep(surface->bsplineData, extraU, extraV, parts);
  return RQ::Error::No_errors;
}

// The tree of a surface whose data made the parts: the same objects in the same order.
void Add_WithParts(ProjectionBSPTree* tree, RQ::BSplineSurface const* surface,
                   std::shared_ptr<SurfaceParts const> const& parts)
{
  RQ::BSplineSurface const* used = surface;
  if (parts->copy)
  {
    tree->Add_SharedEntity(parts->copy, parts);
    used = parts->copy;
  }
  Add_Patches(tree, used, surface);
  for (std::size_t k = 0; k < parts->lines.size(); ++k)
  {
    Line const& line = parts->lines[k];
    tree->Add_SharedEntity(line.curve, parts);
    RQ::Surface const* const lineSurface = parts->onUsed[k] ? used : surface;
    SurfaceProjectionBSPTreeWrapper::Add_ConstParmSegments(tree, line, lineSurface, surface, nullptr);
  }
}

} // namespace

RQ::Error BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree,
                                                             RQ::BSplineSurface const* surface, int extraKnotsU,
                                                             int extraKnotsV)
{
  if (ProjectionBezierCopy::Sharing(tree))
  {
    if (std::shared_ptr<SurfaceParts const> parts =
          ProjectionBezierCopy::Thread_Kept<SurfaceParts>().Find(surface->bsplineData, extraKnotsU, extraKnotsV))
    {
      Add_WithParts(tree, surface, parts);
      return RQ::Error::No_errors;
    }
    return Add_WithNewParts(tree, surface, extraKnotsU, extraKnotsV);
  }
  RQ::BSplineSurface const* used = nullptr;
  RQ::Error result = Obtain_BezierSurface(tree, surface, extraKnotsU, extraKnotsV, &used);
  if (result != RQ::Error::No_errors)
    return result;
  Add_Patches(tree, used, surface);
  return For_EachLine(surface, used, [&](bool onUsed, double value, unsigned char direction) {
    return SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(tree, onUsed ? used : surface, value, direction,
                                                               surface, nullptr);
  });
}

RQ::Error BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(RQ::BSplineSurface* surface,
                                                                          int extraKnotsU, int extraKnotsV)
{
  int const extra[2] = {extraKnotsU, extraKnotsV};
  double const tolerance = surface->bsplineData.Inquire_EquivalentKnotTolerance();
  for (short direction = 0; direction < 2; direction++)
  {
    int const n = extra[direction];
    if (n <= 0)
      continue;
    // From the last piece to the first, so that the knots inserted do not shift the
    // pieces still to visit. In Bezier basis piece i spans knots i and i + 1.
    for (int i = surface->bsplineData.numKnots[direction] - 2; i >= 0; i--)
    {
      double const a = surface->bsplineData.Inquire_Knot(i, direction);
      double const b = surface->bsplineData.Inquire_Knot(i + 1, direction);
      if (!(b - a > 10.0 * tolerance))
        continue;
      for (int k = 1; k <= n; k++)
      {
        double const f = static_cast<double>(k) / (n + 1);
        RQ::Error const added = surface->Add_Knot((1.0 - f) * a + f * b, direction);
        if (added != RQ::Error::No_errors)
          return added;
      }
    }
  }
  return RQ::Error::No_errors;
}
