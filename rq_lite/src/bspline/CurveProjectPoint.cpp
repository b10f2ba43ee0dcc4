// CurveProjectPoint: the best-first search for the nearest point of a Bezier-form curve,
// the piece-by-piece extreme and tangency lists, and the range-restricted search.
#include "rq/bspline/CurveProjectPoint.h"

#include "ProjectPointRecords.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/PriorityQueue.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The queue keeps the heavier record below: its top is the smallest lower bound.
bool HeavierEntry(void* const& a, void* const& b)
{
  return static_cast<CurveProjectPointInterval const*>(a)->minDistance >
         static_cast<CurveProjectPointInterval const*>(b)->minDistance;
}

void Set_Stop(bool* stop, bool value)
{
  // Callers that pass no window may also pass a null stop.
  if (stop)
    *stop = value;
}

Interval Piece_Limits(BSplineInterval const* piece)
{
  // The query fills an array, with room here for two directions; a curve piece uses the first.
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  return limits[0];
}

// The point of the curve at t as a record: end 1 on the curve, end 2 the given point.
IsectProjPoint Curve_Point(Curve const* curve, double t, Vector3D const& point)
{
  IsectProjPoint record;
  curve->Evaluate(t, record.end1.P);
  record.end1.s[0] = t;
  record.end1.entity = curve;
  record.end2.P = point;
  // The distance is computed from the two end points, so both must be set before this call.
  record.Compute_Distance();
  return record;
}

bool In_Range(double t, Interval const& range)
{
  // Both ends belong to the range, and a NaN parameter is outside it.
  return t >= range.Min() && t <= range.Max();
}

// The list of a piece's local extremes, kept by the calling thread from one piece test to
// the next so that its storage is reused; a test that runs while another holds the list
// (none does today) uses a list of its own.
class ExtremesList
{
public:
  ExtremesList() : held_(!inUse_)
  {
    if (held_)
      inUse_ = true;
  }
  ~ExtremesList()
  {
    // A list that did not take the flag must not clear it, or a third one could take the storage
    // while its holder still uses it.
    if (!held_)
      return;
    // Emptied, its storage kept.
    kept_.erase(kept_.begin(), kept_.end());
    inUse_ = false;
  }
  // A copy would clear the flag a second time, when the storage may already have another holder.
  ExtremesList(ExtremesList const&) = delete;
  ExtremesList& operator=(ExtremesList const&) = delete;

  Array<IsectProjPoint>& Get() { return held_ ? kept_ : own_; }

private:
  static thread_local Array<IsectProjPoint> kept_;
  static thread_local bool inUse_;
  bool held_;
  Array<IsectProjPoint> own_;
};

thread_local Array<IsectProjPoint> ExtremesList::kept_;
thread_local bool ExtremesList::inUse_ = false;

// Replaces *best by the piece's point `end` at the parameter when that is strictly nearer.
void Test_EndPoint(BSplineInterval const* piece, double parameter, Vector3D const& end, Vector3D const& point,
                   IsectProjPoint* best)
{
  IsectProjPoint candidate;
  candidate.end1.P = end;
  candidate.end1.s[0] = parameter;
  // The record names the curve that owns the piece's spline data, not the piece. A non-null entity
  // is also how the searches recognise that a point was found.
  candidate.end1.entity = piece->owner->owner;
  candidate.end2.P = point;
  candidate.Compute_Distance();
  if (candidate.distance < best->distance)
    *best = candidate;
}

} // namespace

// The limits are a working copy: the search lowers the upper one as it learns more, and the
// caller's window stays as it was. The lower one marks the distance below which the search may end
// at once.
CurveProjectPoint::CurveProjectPoint(Interval const* window)
  : queue_(std::make_unique<PriorityQueue>(&HeavierEntry)),
    distanceLimits_(window ? *window : Interval(0.0, Tolerance::Infinity))
{
}

// Defined here, where PriorityQueue is a complete type, as the unique_ptr needs it to delete the
// queue.
CurveProjectPoint::~CurveProjectPoint() = default;

bool CurveProjectPoint::Add_BezierSegment(BSplineInterval const* piece, Vector3D const& point,
                                          bool const* testEnds)
{
  IntervalVector3D const& box = *piece->Inquire_ExtentBoxPtr();
  double const lower = box.Compute_CoordMinimumDistance(point);
  // A piece whose box starts at or beyond the current limit is left out, which counts as success;
  // false is returned only when the records cannot grow.
  if (!(lower < distanceLimits_.Max()))
    return true;
  if (numIntervals_ >= intervals_.Size() && !Grow_Records(intervals_, numIntervals_ + 1))
    return false;
  CurveProjectPointInterval& record = intervals_[numIntervals_++];
  record.minDistance = lower;
  record.segment = piece;
  record.testEnds[0] = testEnds[0];
  record.testEnds[1] = testEnds[1];
  // The piece has points no farther than the far side of its box, so that distance bounds the
  // answer. With a limit of 10, a box from 3 to 7 lowers it to just above 7, and a later box
  // starting at 8 is skipped. The added tolerance matters because later tests are strict: a point
  // lying exactly at the bound must still count as nearer.
  double const upper = box.Compute_CoordMaximumDistance(point) + Tolerance::SamePoint_;
  if (upper < distanceLimits_.Max())
    distanceLimits_.Max() = upper;
  return true;
}

bool CurveProjectPoint::Add_BezierCurve(BSplineCurve const* curve, Vector3D const& point)
{
  int const start = numIntervals_;
  int const n = curve->bsplineData.Inquire_NumIntervals(0);
  // Room for every piece is made at once. Records must not move after Heap_Intervals, since the
  // queue holds their addresses.
  if (!Grow_Records(intervals_, start + n))
    return false;
  bool const bothEnds[2] = {true, true};
  for (int i = 0; i < n; ++i)
    if (!Add_BezierSegment(curve->bsplineData.Inquire_Interval(i), point, bothEnds))
      return false;
  // The upper bound now reflects every piece: drop the pieces that cannot reach it.
  for (int j = numIntervals_ - 1; j >= start; --j)
    if (intervals_[j].minDistance > distanceLimits_.Max())
    {
      --numIntervals_;
      intervals_[j] = intervals_[numIntervals_];
    }
  return true;
}

bool CurveProjectPoint::Heap_Intervals()
{
  for (int i = 0; i < numIntervals_; ++i)
    if (queue_->AddEntry(&intervals_[i], i == numIntervals_ - 1) < 0)
      return false;
  return true;
}

void CurveProjectPoint::BezierSegment_Test_End(BSplineInterval const* piece, double parameter,
                                               Vector3D const& point, IsectProjPoint* best)
{
  Vector3D end;
  // Here the end is evaluated from the piece, whereas BezierSegment_Test_IntervalAndBounds gets
  // its ends from the extreme computation.
  BezierSegment::Evaluate(piece, parameter, end);
  Test_EndPoint(piece, parameter, end, point, best);
}

Error CurveProjectPoint::BezierSegment_Test_IntervalAndBounds(BSplineInterval const* piece, bool const* testEnds,
                                                              Vector3D const& point, Interval const* bounds,
                                                              bool* stop, IsectProjPoint* best)
{
  *stop = false;
  best->Invalidate();
  // The limit stands in as the distance to beat, so only a strictly nearer point is taken, while
  // the entity stays null until one is.
  best->distance = bounds->Max();
  Interval const limits = Piece_Limits(piece);
  ExtremesList list;
  Array<IsectProjPoint>& extremes = list.Get();
  Vector3D ends[2];
  if (BezierSegment::Compute_CoordLocalExtremeDistances(piece, point, &extremes, testEnds, ends))
    for (IsectProjPoint const& candidate : static_cast<Array<IsectProjPoint> const&>(extremes))
    {
      // An extreme beyond an end that is tested itself is skipped, as that end takes its place: on
      // limits 0 to 1 a root at 1.02 gives way to the end at 1. On a side whose end is not tested
      // it is kept.
      if (testEnds[0] && candidate.end1.s[0] < limits.Min())
        continue;
      if (testEnds[1] && candidate.end1.s[0] > limits.Max())
        continue;
      if (candidate.distance < best->distance)
        *best = candidate;
    }
  // The ends come after the extremes and must be strictly nearer, so on a tie the extreme stays.
  if (testEnds[0])
    Test_EndPoint(piece, limits.Min(), ends[0], point, best);
  if (testEnds[1])
    Test_EndPoint(piece, limits.Max(), ends[1], point, best);
  // With bounds 0.5 to 4, a point at 0.3 sets stop, one at 2 does not, and no point nearer than 4
  // gives the distance -1 with stop set. The caller has to look at the entity before it reads
  // stop.
  if (!best->end1.entity)
  {
    best->distance = -1.0;
    *stop = true;
  }
  else if (best->distance < bounds->Min())
    *stop = true;
  return Error::No_errors;
}

Error CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(BSplineCurve const* curve, Vector3D const& point,
                                                               Interval const* window, bool* stop,
                                                               IsectProjPoint* result)
{
  result->Invalidate();
  if (window)
    Set_Stop(stop, false);
  if (!curve->bsplineData.bezierForm)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  "
                          "B-Spline curve not supported!\n");
    return Error::Invalid_entity;
  }
  // The whole curve's box already lies at or beyond the window's upper end, so the pieces need not
  // be queued. The result stays invalid without being an error.
  if (window && curve->bsplineData.Inquire_ExtentBoxPtr()->Compute_CoordMinimumDistance(point) >= window->Max())
  {
    Set_Stop(stop, true);
    return Error::No_errors;
  }

  CurveProjectPoint projector(window);
  if (!projector.Add_BezierCurve(curve, point) || !projector.Heap_Intervals())
    return Error::Insufficient_memory;
  Error code = Error::No_errors;
  result->distance = projector.distanceLimits_.Max();
  for (;;)
  {
    auto const* record = static_cast<CurveProjectPointInterval const*>(projector.queue_->RemoveTopEntry());
    // The top record has the smallest lower bound, so once it cannot beat the best distance no
    // other record can. With bounds 1, 3 and 6 and a first hit at 2.5, the pieces at 3 and 6 are
    // never tested.
    if (!record || !(record->minDistance < result->distance))
      break;
    IsectProjPoint candidate;
    bool candidateStop = false;
    Error const tested = BezierSegment_Test_IntervalAndBounds(record->segment, record->testEnds, point,
                                                             &projector.distanceLimits_, &candidateStop, &candidate);
    // An error from one piece is remembered and the search goes on with the others.
    if (tested != Error::No_errors)
      code = tested;
    // This comes before the stop test because a piece with nothing nearer also reports stop, which
    // must not end the whole search.
    if (!candidate.end1.entity)
      continue;
    *result = candidate;
    // The point is nearer than the window's lower end, which is enough for the caller; a still
    // nearer one may exist on another piece.
    if (candidateStop)
    {
      Set_Stop(stop, true);
      return code;
    }
    // This keeps the limit equal to result->distance, so the next piece is tested against the best
    // point so far.
    projector.distanceLimits_.Max() = candidate.distance;
  }
  if (result->end1.entity)
    return code;
  result->distance = -1.0;
  // With a window, finding nothing is an ordinary answer, reported as distance -1 and stop;
  // without one it is an error.
  if (!window)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  "
                          "No solution!\n");
    return Error::No_solution;
  }
  Set_Stop(stop, true);
  return code;
}

Error CurveProjectPoint::BezCurve_Compute_CoordLocalExtremeDistances(BSplineCurve const* curve,
                                                                     Vector3D const& point,
                                                                     Array<IsectProjPoint>* output)
{
  output->Clear();
  if (!curve->bsplineData.bezierForm)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordLocalExtremeDistances:  "
                          "B-Spline curve not supported!\n");
    return Error::Invalid_entity;
  }
  int const n = curve->bsplineData.Inquire_NumIntervals(0);
  // All pieces add to the same list in the order of the curve. Nothing here sorts it or merges
  // equal points of neighbouring pieces.
  for (int i = 0; i < n; ++i)
    BezierSegment::Compute_CoordLocalExtremeDistances(curve->bsplineData.Inquire_Interval(i), point, output);
  return Error::No_errors;
}

Error CurveProjectPoint::BezCurve_Compute_CoordLocalTangencies(BSplineCurve const* curve, Vector3D const& point,
                                                               Vector3D const& direction,
                                                               Array<IsectProjPoint>* output)
{
  // Clearing comes before the form check, so a refused curve leaves an empty list and not the
  // entries of an earlier call.
  output->Clear();
  if (!curve->bsplineData.bezierForm)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordLocalTangencies:  "
                          "B-Spline curve not supported!\n");
    return Error::Invalid_entity;
  }
  int const n = curve->bsplineData.Inquire_NumIntervals(0);
  for (int i = 0; i < n; ++i)
    BezierSegment::Compute_CoordLocalTangencies(curve->bsplineData.Inquire_Interval(i), point, direction, output);
  return Error::No_errors;
}

Error CurveProjectPoint::Compute_CoordLimitedMinimumDistance(Curve const* curve, Vector3D const& point,
                                                             Interval const* range, Interval const* window,
                                                             bool* stop, IsectProjPoint* result)
{
  if (window)
    Set_Stop(stop, false);
  result->Invalidate();
  // Without a range the curve's own limits are used.
  Interval limits;
  if (range)
    limits = *range;
  else
    curve->Inquire_Limits(limits);

  IsectProjPoint nearest;
  bool nearestStop = false;
  Error code = curve->Compute_CoordMinimumDistance(point, window, &nearestStop, &nearest);
  // If the whole curve has no point within the window, no part of it has one either, and the
  // invalid result is returned.
  if (!nearest.end1.entity)
  {
    if (nearestStop)
      Set_Stop(stop, true);
    return code;
  }
  // A nearest point of the whole curve that falls inside the range is also the nearest of the
  // range.
  if (In_Range(nearest.end1.s[0], limits))
  {
    *result = nearest;
    if (nearestStop)
      Set_Stop(stop, true);
    return code;
  }

  // The nearest point lies outside the range: the nearest local minimum inside it, or an
  // end of the range.
  Array<IsectProjPoint> candidates;
  Error const local = curve->Compute_CoordLocalMinimumDistances(point, &candidates);
  if (local != Error::No_errors)
    code = local;
  // Going down from the end keeps the indexes still to be visited valid while entries are removed.
  for (int i = candidates.Size() - 1; i >= 0; --i)
    if (!In_Range(static_cast<Array<IsectProjPoint> const&>(candidates)[i].end1.s[0], limits))
      candidates.RemoveUnordered(i);
  // The range ends are added after the filtering, so the list is never empty and index 0 below
  // exists. On a straight line with its nearest point at 7 and a range of 2 to 4, no local minimum
  // is left and the end at 4 wins.
  candidates.Append(Curve_Point(curve, limits.Min(), point));
  candidates.Append(Curve_Point(curve, limits.Max(), point));
  Array<IsectProjPoint> const& chosen = candidates;
  int best = 0;
  for (int i = 1; i < chosen.Size(); ++i)
    if (chosen[i].distance < chosen[best].distance)
      best = i;
  *result = chosen[best];
  // The local minima and range ends were collected without regard to the window, so it is applied
  // to the winner here.
  Geometry::Apply_DistanceWindow(window, stop, result);
  return code;
}

} // namespace RQ
