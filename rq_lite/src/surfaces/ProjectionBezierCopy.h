// The Bezier-basis copy that the B-spline wrappers of projection trees
// (BSplineCurveProjectionBSPTreeWrapper, BSplineSurfaceProjectionBSPTreeWrapper) make of a
// B-spline that is not in Bezier basis or must be cut further: the pieces their objects
// point into then live as long as the tree. What such a copy (and the border lines of a
// surface) is made from is the B-spline's data alone, so the wrappers keep the last few
// they made on the thread with a bit copy of that data (KeptParts) and share them between
// trees whose entity's data is the same bit for bit: exactly what would be made again.
#ifndef RQ_SRC_SURFACES_PROJECTIONBEZIERCOPY_H
#define RQ_SRC_SURFACES_PROJECTIONBEZIERCOPY_H

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "rq/base/Error.h"
#include "rq/bspline/BSpline.h"
#include "rq/object/EntityCopier.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace ProjectionBezierCopy
{

// A copy of the B-spline (EntityCopier::Copy; none gives Insufficient_memory) turned to
// Bezier basis, then handed to `prepare` (copy); *copied is the copy, now the caller's.
// The conversion's or prepare's failure is returned with the copy deleted and *copied
// left alone.
template <class BSplineType, class Prepare>
RQ::Error Make_Owned(BSplineType const* bspline, Prepare prepare, BSplineType** copied)
{
  BSplineType* const copy = BSplineType::Downcast(EntityCopier::Copy(bspline, false, false));
  if (!copy)
    return RQ::Error::Insufficient_memory;
  RQ::Error result = copy->Use_BezierBasis();
  if (result == RQ::Error::No_errors)
    result = prepare(copy);
  if (result != RQ::Error::No_errors)
  {
    copy->Delete();
    return result;
  }
  *copied = copy;
  return RQ::Error::No_errors;
}

// Make_Owned's copy given to the tree as a temporary entity.
template <class BSplineType, class Prepare>
RQ::Error Make(ProjectionBSPTree* tree, BSplineType const* bspline, Prepare prepare, BSplineType const** copied)
{
  BSplineType* copy = nullptr;
  RQ::Error const result = Make_Owned(bspline, prepare, &copy);
  if (result != RQ::Error::No_errors)
    return result;
  tree->Add_TemporaryEntity(copy);
  *copied = copy;
  return RQ::Error::No_errors;
}

// A bit copy of a B-spline's data (sizes, flags, knots, control points) with two numbers
// of the caller's; Matches tells -0 from 0 and matches a NaN to itself.
class DataBits
{
public:
  DataBits(RQ::BSpline const& data, int extra0, int extra1)
    : shape_(Shape_Of(data, extra0, extra1)),
      knots0_(data.knots[0].Data(), data.knots[0].Data() + data.numKnots[0]),
      knots1_(data.knots[1].Data(), data.knots[1].Data() + data.numKnots[1]),
      controlPoints_(data.controlPoints.Data(), data.controlPoints.Data() + NumValues(data))
  {
  }

  bool Matches(RQ::BSpline const& data, int extra0, int extra1) const
  {
    return Shape_Of(data, extra0, extra1) == shape_ && Same(knots0_, data.knots[0].Data()) &&
           Same(knots1_, data.knots[1].Data()) && Same(controlPoints_, data.controlPoints.Data());
  }

private:
  using Shape = std::array<int, 12>;

  static std::size_t NumValues(RQ::BSpline const& data)
  {
    return static_cast<std::size_t>(data.numControlPoints[0]) * static_cast<std::size_t>(data.numControlPoints[1]) *
           data.numCoordinates;
  }
  static Shape Shape_Of(RQ::BSpline const& data, int extra0, int extra1)
  {
    return Shape{data.numControlPoints[0], data.numControlPoints[1], data.numKnots[0], data.numKnots[1],
            data.degree[0], data.degree[1], data.cpStride[0], data.cpStride[1],
            data.numIndepVars * 256 + data.numCoordinates, (data.rational ? 1 : 0) + (data.bezierForm ? 2 : 0),
            extra0, extra1};
  }
  static bool Same(std::vector<double> const& kept, double const* values)
  {
    return kept.empty() || std::memcmp(kept.data(), values, kept.size() * sizeof(double)) == 0;
  }

  Shape shape_;
  std::vector<double> knots0_;
  std::vector<double> knots1_;
  std::vector<double> controlPoints_;
};

// The parts made from the data of the last few B-splines, newest replacing oldest. A part
// lives while the set or a tree holds it; the set is the thread's (Thread_Kept).
template <class Part>
class KeptParts
{
public:
  static constexpr std::size_t MaxParts = 8;

  // The part made from data the same bit for bit (with the same two numbers), or null.
  std::shared_ptr<Part const> Find(RQ::BSpline const& data, int extra0, int extra1) const
  {
    for (Entry const& entry : entries_)
      if (entry.bits.Matches(data, extra0, extra1))
        return entry.part;
    return nullptr;
  }
  void Keep(RQ::BSpline const& data, int extra0, int extra1, std::shared_ptr<Part const> part)
  {
    Entry entry{DataBits(data, extra0, extra1), std::move(part)};
    if (entries_.size() < MaxParts)
      entries_.push_back(std::move(entry));
    else
      entries_[next_] = std::move(entry);
    next_ = (next_ + 1) % MaxParts;
  }

private:
  struct Entry
  {
    DataBits bits;
    std::shared_ptr<Part const> part;
  };
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

template <class Part>
KeptParts<Part>& Thread_Kept()
{
  thread_local KeptParts<Part> kept;
  return kept;
}

// Whether a wrapper filling this tree may take or keep shared parts.
inline bool Sharing(ProjectionBSPTree const* tree)
{
  return ProjectionBSPTree::Inquire_PartSharing() && !tree->Inquire_TracksEntities();
}

} // namespace ProjectionBezierCopy

#endif
