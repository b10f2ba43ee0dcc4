// CurvedTopologyTolerancer: the tolerance cache attribute of curved vertices and edges,
// its registry and event reactions, and the computations, inquiries and guarded
// assignments of vertex and edge tolerances.
#include "rq/curved/CurvedTopologyTolerancer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/surfaces/CurveProjectCurve.h"
#include "rq/object/CopyEvent.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/object/TransformEvent.h"
#include "rq/topology/Coedge.h"

using RQ::Array;
using RQ::CurvedEdge;
using RQ::CurvedTopologyToleranceAttribute;
using RQ::CurvedVertex;
using RQ::Edge;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::Tolerance;
using RQ::Vector3D;

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedTopologyToleranceAttribute, UnsharedAttribute)

CurvedTopologyToleranceAttribute::CurvedTopologyToleranceAttribute(AttributeRegistry* registry, Entity* entity)
  : UnsharedAttribute(registry, entity)
{
}

CurvedTopologyToleranceAttribute::~CurvedTopologyToleranceAttribute() = default;

char const* CurvedTopologyToleranceAttribute::Inquire_Description() const
{
  return "Curved Topology Tolerance Attribute";
}

// Narrows the return type for callers. The cast is unchecked and relies on Entity::Copy making an
// object of the same class.
CurvedTopologyToleranceAttribute* CurvedTopologyToleranceAttribute::Copy(bool share) const
{
  return static_cast<CurvedTopologyToleranceAttribute*>(Entity::Copy(share));
}

// A value of zero or below means that no tolerance is cached; Cached_Tolerance and
// Handle_TransformEvent both depend on this.
double CurvedTopologyToleranceAttribute::Inquire_Tolerance() const
{
  MutexLocker lock(&valueMutex_);
  return tolerance_;
}

Error CurvedTopologyToleranceAttribute::Inquire_Error() const
{
  MutexLocker lock(&valueMutex_);
  return error_;
}

// Writes the tolerance and its error under one lock, so no reader finds a half-written value. It
// leaves the kept minimum alone and tells no other attribute; passing an edge's growth on to its
// vertices is the work of Edge_Assign_Tolerance.
void CurvedTopologyToleranceAttribute::Assign_Tolerance(double tolerance, Error error)
{
  MutexLocker lock(&valueMutex_);
  tolerance_ = tolerance;
  error_ = error;
}

// The kept minimum counts only while the event generation and the words that describe its inputs
// are both unchanged. Either test alone would miss changes that the other one sees. When false is
// returned, the outputs have not been written.
bool CurvedTopologyToleranceAttribute::Recall_Minimum(std::vector<std::uint64_t> const& inputs, double* minimum,
                                                      Error* error) const
{
  MutexLocker lock(&valueMutex_);
  if (!minimumKept_ || minimumGeneration_ != Event::Inquire_Generation() || minimumInputs_ != inputs)
    return false;
  *minimum = minimum_;
  *error = minimumError_;
  return true;
}

// Stores the result with the generation current at this moment. `inputs` must be the words of the
// edge that was measured, as Recall_Minimum compares against them word by word.
void CurvedTopologyToleranceAttribute::Keep_Minimum(std::vector<std::uint64_t> inputs, double minimum, Error error)
{
  MutexLocker lock(&valueMutex_);
  minimumKept_ = true;
  minimum_ = minimum;
  minimumError_ = error;
  minimumGeneration_ = Event::Inquire_Generation();
  minimumInputs_ = std::move(inputs);
}

// The cleared flag is what makes Recall_Minimum fail; the words are of no use without it.
void CurvedTopologyToleranceAttribute::Forget_Minimum()
{
  MutexLocker lock(&valueMutex_);
  minimumKept_ = false;
  minimumInputs_.clear();
}

// Empties both caches of this entity. For an edge the loss is passed on to its end vertices; for a
// vertex the downcast below ends the work, so the edges keep their tolerances.
void CurvedTopologyToleranceAttribute::Reset_Tolerance()
{
  // Each call takes and releases valueMutex_ by itself. No lock is held when the vertices'
  // attributes are locked further down, so two attributes are not locked at once.
  Assign_Tolerance(0.0, Error::No_errors);
  Forget_Minimum();
  // A vertex tolerance is made of its edges' tolerances: it goes with them.
  CurvedEdge const* const edge = CurvedEdge::Downcast(Inquire_FirstEntity());
  if (!edge || !CurvedTopologyTolerancer::Valid_AttributeRegistry())
    return;
  AttributeRegistry const* const registry = CurvedTopologyTolerancer::Singleton_AttributeRegistry();
  Vertex const* const ends[2] = {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()};
  // Only attributes that already exist are cleared. A vertex without one has nothing cached, and a
  // reset should not create any. The vertices' kept minimum needs no clearing, since Keep_Minimum
  // is called for edges alone.
  for (Vertex const* end : ends)
    if (end)
      if (auto* const attribute = CurvedTopologyToleranceAttribute::Downcast(end->Inquire_FirstAttribute(registry)))
        attribute->Assign_Tolerance(0.0, Error::No_errors);
}

Error CurvedTopologyToleranceAttribute::Handle_ChangeEvent(ChangeEvent const*)
{
  Reset_Tolerance();
  return Error::No_errors;
}

// Scales the cached tolerance with the geometry instead of dropping it, so a tolerance that was
// assigned by hand survives a transform. The kept minimum is measured data and goes.
Error CurvedTopologyToleranceAttribute::Handle_TransformEvent(TransformEvent const* event)
{
  // Must come before the lock below, because Forget_Minimum takes the same mutex.
  Forget_Minimum();
  MutexLocker lock(&valueMutex_);
  TransformMatrix const* const matrix = event->Inquire_TransformMatrix();
  if (!matrix || tolerance_ <= 0.0)
    return Error::No_errors;
  // The mean length of the three rows of the linear part (row r: m[r], m[4 + r], m[8 + r]).
  double s = 0.0;
  // A rotation gives three rows of length 1 and so s = 1. A uniform scaling by 2 gives s = 2, and
  // scalings of 1, 1 and 4 along the axes give (1 + 1 + 4) / 3 = 2.
  for (int r = 0; r < 3; r++)
  {
    double const a = (*matrix)[r];
    double const b = (*matrix)[4 + r];
    double const c = (*matrix)[8 + r];
    s += std::sqrt(a * a + b * b + c * c);
  }
  s /= 3.0;
  // A rigid motion leaves the tolerance exactly as it was. Without this exit, rounding could shift
  // it a little and the limits below could move it.
  if (std::fabs(s - 1.0) <= Tolerance::Convergence)
    return Error::No_errors;
  // The scaled value is held within these limits, each widened if the old tolerance already lies
  // beyond it in the direction of the scaling. Writing L for LargeSamePoint_ and halving the size,
  // 1.5 L would become 0.75 L and is raised to L, while 0.8 L would become 0.4 L and stays at 0.8
  // L. Shrinking thus does not enlarge a tolerance, and growing does not reduce one.
  double low = Tolerance::LargeSamePoint_;
  double high = 1e6 * Tolerance::LargeSamePoint_;
  if (s < 1.0)
    low = std::min(low, tolerance_);
  else
    high = std::max(high, tolerance_);
  double const scaled = s * tolerance_;
  tolerance_ = scaled < low ? low : std::min(high, scaled);
  return Error::No_errors;
}

bool CurvedTopologyToleranceAttribute::Inquire_CopyReactionLocal() const
{
  return true;
}

// Gives the new entity an attribute with the same tolerance and error. The kept minimum is not
// passed on: its words contain the serials of the source edge and would not describe the copy.
Error CurvedTopologyToleranceAttribute::Handle_CopyEvent(CopyEvent const* event)
{
  Entity* const copy = event->Inquire_NewEntity();
  if (!copy)
    return Error::No_errors;
  AttributeRegistry* const registry = CurvedTopologyTolerancer::Singleton_AttributeRegistry();
  bool const derived = event->Inquire_Derived();
  // Only a derived copy is searched for an attribute it may already have. Any other copy gets a
  // new one.
  CurvedTopologyToleranceAttribute* target =
    derived ? CurvedTopologyToleranceAttribute::Downcast(copy->Inquire_FirstAttribute(registry)) : nullptr;
  if (!target)
    target = UnsharedAttribute::Create<CurvedTopologyToleranceAttribute>(registry, copy);
  double tolerance;
  Error error;
  {
    // The pair is read under the source's lock, which is released at the end of the block, before
    // the target takes its own.
    MutexLocker lock(&valueMutex_);
    tolerance = tolerance_;
    error = error_;
  }
  target->Assign_Tolerance(tolerance, error);
  // A derived copy is other geometry: what was measured here does not hold for it.
  if (derived)
    target->Reset_Tolerance();
  return Error::No_errors;
}

// A replacement drops the measured minimum but leaves the tolerance in place, in contrast to a
// change event, which clears both.
Error CurvedTopologyToleranceAttribute::Handle_ReplaceEvent(ReplaceEvent const*)
{
  Forget_Minimum();
  return Error::No_errors;
}

} // namespace RQ

// One registry serves vertices and edges alike. It is the key by which their tolerance attributes
// are found again.
RQ::AttributeRegistrySingleton<CurvedTopologyToleranceAttribute, false>
  CurvedTopologyTolerancer::singletonAttributeRegistry_;

namespace
{

// Multiplied by LargeSamePoint_, this is the largest tolerance offered to a vertex and, through
// the end vertices, to an edge.
double const MaximumVertexTolerance_Factor = 1e6;

// The cache attribute of a vertex or edge: with `make`, one is made (and the registry with
// it) when there is none; without, null when the registry or the attribute is missing.
CurvedTopologyToleranceAttribute* Tolerance_Attribute(Entity const* entity, bool make)
{
  if (!make && !CurvedTopologyTolerancer::Valid_AttributeRegistry())
    return nullptr;
  RQ::AttributeRegistry* const registry = CurvedTopologyTolerancer::Singleton_AttributeRegistry();
  if (!make)
    return CurvedTopologyToleranceAttribute::Downcast(entity->Inquire_FirstAttribute(registry));
  // The cache is derived data of an entity that is otherwise left as it is; threads that
  // ask at once share the one attribute made.
  return RQ::UnsharedAttribute::Find_OrCreate<CurvedTopologyToleranceAttribute>(registry,
                                                                              const_cast<Entity*>(entity));
}

// A hit needs a positive tolerance. A tolerance stored with an error is still a hit, and the error
// is handed back with it. On a miss the error is No_errors, so callers must go by the return
// value. Nothing is measured and no attribute is made.
bool Cached_Tolerance(Entity const* entity, double* tolerance, Error* error)
{
  *tolerance = 0.0;
  *error = Error::No_errors;
  CurvedTopologyToleranceAttribute const* const attribute = Tolerance_Attribute(entity, false);
  if (!attribute)
    return false;
  *tolerance = attribute->Inquire_Tolerance();
  if (*tolerance <= 0.0)
    return false;
  *error = attribute->Inquire_Error();
  return true;
}

// The tolerance range of a vertex or edge: its smallest and largest tolerance; the
// error of the largest, else that of the smallest.
template <class Topology>
Error Tolerance_Range(Topology const* entity, Interval& range, Error (*minimum)(Topology const*, double*),
                      Error (*maximum)(Topology const*, double*))
{
  double low = 0.0;
  double high = 0.0;
  // Both ends are computed even if the first one fails, and the range is set in any case. The
  // caller can therefore get a usable range together with an error.
  Error const lowError = minimum(entity, &low);
  Error const highError = maximum(entity, &high);
  range = Interval(low, high);
  return highError != Error::No_errors ? highError : lowError;
}

// The tolerance of a vertex or edge: the cached one with its stored error, else the one
// `compute` finds, which `assign` caches with the computation's error (the caching's
// error first, then the computation's).
template <class Topology>
Error Cached_OrComputed_Tolerance(Topology const* entity, double* tolerance, Error (*compute)(Topology const*, double*),
                                  Error (*assign)(Topology const*, double, Error))
{
  Error stored;
  if (Cached_Tolerance(entity, tolerance, &stored))
    return stored;
  // A failed computation is cached as well, with its error. If its tolerance is positive and
  // accepted by `assign`, the next inquiry returns the same error without measuring again.
  Error const computed = compute(entity, tolerance);
  Error const assigned = assign(entity, *tolerance, computed);
  return assigned != Error::No_errors ? assigned : computed;
}

// The warning of a coedge whose surface curve was measured to run against its senses.
void Warn_Orientation(RQ::Curve const* curve, Interval const& curveLimits, RQ::SurfaceCurve const* surfaceCurve,
                      Interval const& surfaceLimits)
{
  double curveLength = 0.0;
  double surfaceLength = 0.0;
  Interval curveOwn;
  Interval surfaceOwn;
  // The results of these inquiries serve the message alone. Their errors are not passed on, and
  // the lengths start at zero.
  curve->Compute_Length(&curveLimits, Tolerance::LargeSamePoint_, &curveLength);
  surfaceCurve->Compute_Length(&surfaceLimits, Tolerance::LargeSamePoint_, &surfaceLength);
  curve->Inquire_Limits(curveOwn);
  surfaceCurve->Inquire_Limits(surfaceOwn);
  ErrorLogger::LogWarning(RQ::CharString::Sprintf(
    "CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Inconsistent Curve vs SurfaceCurve orientation\n"
    "\tCurve length along Edge = %lf\n\tCurve limits along Edge = %s\n\tCurve limits = %s\n"
    "\tSurfaceCurve length along Coedge = %lf\n\tSurfaceCurve limits along Coedge = %s\n"
    "\tSurfaceCurve limits = %s\n",
    curveLength, curveLimits.ToCharString().ConstData(), curveOwn.ToCharString().ConstData(), surfaceLength,
    surfaceLimits.ToCharString().ConstData(), surfaceOwn.ToCharString().ConstData()));
}

} // namespace

// ---- curves ------------------------------------------------------------------------------

Error CurvedTopologyTolerancer::Curve_Inquire_Tolerance(RQ::Curve const* curve, double* tolerance)
{
  *tolerance = 0.0;
  // Only a surface curve brings a tolerance of its own. Other curves count as exact, with
  // tolerance zero.
  if (RQ::SurfaceCurve const* const surfaceCurve = RQ::SurfaceCurve::Downcast(curve))
    return surfaceCurve->Inquire_ActualTolerance(tolerance);
  return Error::No_errors;
}

// ---- edges ---------------------------------------------------------------------------------

Error CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation(RQ::CurvedCoedge const* coedge, double* separation)
{
  *separation = 0.0;
  // The result is the largest of three values: the tolerance of the edge's curve, the measured gap
  // to the coedge's surface curve, and the tolerance of that surface curve. They are not added up:
  // 0.001, 0.004 and 0.002 give 0.004.
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  unsigned char edgeSense = 0;
  RQ::Curve const* const curve = edge ? edge->Inquire_Curve(&edgeSense) : nullptr;
  if (!curve)
    return Error::Missing_geometry;
  Interval curveLimits;
  Error result = edge->Inquire_CurveLimits(curveLimits);
  if (result != Error::No_errors)
    return result;
  double curveTolerance = 0.0;
  // A failure here does not stop the measurement. It is kept in `result`, and the separation takes
  // the curve's tolerance now so that the early returns below already report it.
  result = Curve_Inquire_Tolerance(curve, &curveTolerance);
  *separation = curveTolerance;
  unsigned char surfaceSense = 0;
  RQ::SurfaceCurve const* const surfaceCurve = coedge->Inquire_SurfaceCurve(&surfaceSense);
  // Without a surface curve there is nothing to measure against. The coedge then counts with at
  // least LargeSamePoint_, and the missing curve causes a warning, not an error.
  if (!surfaceCurve)
  {
    ErrorLogger::LogWarning("CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Skipping CurvedCoedge with "
                            "no support SurfaceCurve\n");
    *separation = std::max(*separation, Tolerance::LargeSamePoint_);
    return result;
  }
  // An edge that shares the coedge's surface curve is as accurate as the curve.
  if (surfaceCurve == curve)
    return result;
  // True when the two curves are expected to run against each other.
  bool const opposite = (edgeSense == coedge->Inquire_Orientation()) != (surfaceSense == 0);
  Interval surfaceLimits;
  Error const limitsError = coedge->Inquire_SurfaceCurveLimits(surfaceLimits);
  // The separation still holds the tolerance of the edge's curve at this point.
  if (limitsError != Error::No_errors)
    return limitsError;
  RQ::IsectProjPoint start;
  RQ::IsectProjPoint end;
  // `opposite` goes along because curves that run against each other meet with crossed ends. If
  // the edge sense, the orientation and the surface sense are all 0 it is false, and changing any
  // one of the three turns it over: with a surface sense of 1 alone it is true.
  RQ::CurveProjectCurve::Compare_Ends(curve, &curveLimits, surfaceCurve, &surfaceLimits, opposite, &start, &end);
  // The ends are compared on their own, in addition to the distance along the curves below.
  // Negative distances count as zero.
  double gap = std::max(std::max(start.distance, end.distance), 0.0);
  RQ::IsectProjPoint farthest;
  Interval spanned;
  bool reversed = false;
  bool exceeded = false;
  Error const deviation = curve->Compute_CurveMaximumDistance(surfaceCurve, &surfaceLimits, 0.0, spanned, &reversed,
                                                              &exceeded, &farthest);
  gap = std::max(gap, farthest.distance);
  // The measured direction has to match the expected one. If it does, a failed measurement becomes
  // the result. If it does not, the mismatch is only logged, and the gap found still enters the
  // separation.
  if (reversed == opposite && deviation != Error::Wrong_orientation)
  {
    if (deviation != Error::No_errors)
      result = deviation;
  }
  else
    Warn_Orientation(curve, curveLimits, surfaceCurve, surfaceLimits);
  double surfaceTolerance = 0.0;
  Error const surfaceError = Curve_Inquire_Tolerance(surfaceCurve, &surfaceTolerance);
  *separation = std::max(std::max(curveTolerance, gap), surfaceTolerance);
  // A failure to get the surface curve's tolerance takes precedence over earlier ones; the
  // separation has been written in either case.
  return surfaceError != Error::No_errors ? surfaceError : result;
}

Error CurvedTopologyTolerancer::Edge_Compute_MaximumSeparation(CurvedEdge const* edge, double* separation)
{
  *separation = 0.0;
  RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
  if (!curve)
    return Error::Missing_geometry;
  // The curve's own tolerance is the starting value, so an edge without coedges gets exactly this.
  Error result = Curve_Inquire_Tolerance(curve, separation);
  Error coedgeError;
  // Around the edge from its first coedge; a wire edge has none.
  RQ::Coedge const* const first = edge->Inquire_FirstCoedge();
  RQ::Coedge const* coedge = first;
  while (coedge)
  {
    if (RQ::CurvedCoedge const* const curved = RQ::CurvedCoedge::Downcast(coedge))
    {
      double gap = 0.0;
      Error const error = Coedge_Compute_MaximumSeparation(curved, &gap);
      // An error does not end the walk, as the remaining coedges may lie farther apart. The last
      // error met is the one returned, ahead of an error from the curve.
      if (error != Error::No_errors)
        coedgeError = error;
      *separation = std::max(*separation, gap);
    }
    coedge = coedge->Inquire_NextAroundEdge();
    // The coedges can form a ring, so returning to the first must end the loop. An open chain ends
    // at null instead.
    if (coedge == first)
      break;
  }
  return coedgeError != Error::No_errors ? coedgeError : result;
}

namespace
{

// A missing entity adds the word 0 instead of being left out, which keeps the words that follow in
// their places.
void Append_Word(std::vector<std::uint64_t>& words, Entity const* entity)
{
  words.push_back(entity ? entity->Inquire_Serial() : 0);
}

// Takes the bit patterns of the doubles, so any difference at all makes the inputs differ. Even
// 0.0 and -0.0 are told apart, which costs no more than a new measurement.
void Append_Limits(std::vector<std::uint64_t>& words, Interval const& limits)
{
  double const ends[2] = {limits.Min(), limits.Max()};
  for (double end : ends)
  {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &end, sizeof bits);
    words.push_back(bits);
  }
}

// What an edge's minimum tolerance is measured on, as words: the edge and its curve (by
// serial), the curve's sense and limits, then around the edge each coedge with its
// orientation, surface curve, sense and limits. The geometry itself is not in the words:
// its changes advance the event generation.
std::vector<std::uint64_t> Edge_MinimumInputs(CurvedEdge const* edge)
{
  // Six words for the edge and seven per coedge: room for the usual two coedges at once.
  std::vector<std::uint64_t> words;
  // The capacity is only an estimate: an edge with three curved coedges yields 27 words and the
  // vector grows.
  words.reserve(6 + 2 * 7);
  Append_Word(words, edge);
  unsigned char sense = 0;
  // The call fills `sense`, so it has to be finished before the next line stores it. The same
  // order holds for the limits below.
  Append_Word(words, edge->Inquire_Curve(&sense));
  words.push_back(sense);
  Interval limits;
  // The error code is a word of its own: if the limits can no longer be had, the inputs differ
  // even where the numbers stayed the same.
  words.push_back(static_cast<std::uint64_t>(edge->Inquire_CurveLimits(limits).ToValue()));
  Append_Limits(words, limits);
  RQ::Coedge const* const first = edge->Inquire_FirstCoedge();
  RQ::Coedge const* coedge = first;
  while (coedge)
  {
    Append_Word(words, coedge);
    // A coedge of another family adds its serial and nothing more, as
    // Edge_Compute_MaximumSeparation does not measure it either.
    if (RQ::CurvedCoedge const* const curved = RQ::CurvedCoedge::Downcast(coedge))
    {
      words.push_back(curved->Inquire_Orientation());
      Append_Word(words, curved->Inquire_SurfaceCurve(&sense));
      words.push_back(sense);
      Interval surfaceLimits;
      words.push_back(static_cast<std::uint64_t>(curved->Inquire_SurfaceCurveLimits(surfaceLimits).ToValue()));
      Append_Limits(words, surfaceLimits);
    }
    // This is the same walk that Edge_Compute_MaximumSeparation makes. If the measurement starts
    // to read something further from the edge or its coedges, a word for it belongs here too, or
    // an outdated minimum could be recalled.
    coedge = coedge->Inquire_NextAroundEdge();
    if (coedge == first)
      break;
  }
  return words;
}

} // namespace

Error CurvedTopologyTolerancer::Edge_Compute_MinimumTolerance(CurvedEdge const* edge, double* tolerance)
{
  // Measured once for as long as nothing it rests on changes: the edge check measures
  // again what the inquiry that cached the tolerance has just measured.
  std::vector<std::uint64_t> inputs = Edge_MinimumInputs(edge);
  Error error;
  // Looks without making an attribute. A recalled minimum comes back with the error of its
  // measurement, so a repeated call answers just as the first one did.
  if (CurvedTopologyToleranceAttribute const* const kept = Tolerance_Attribute(edge, false))
    if (kept->Recall_Minimum(inputs, tolerance, &error))
      return error;
  double separation = 0.0;
  // The minimum lies LargeSamePoint_ above the measured separation and is not less than ten times
  // SamePoint_. The second bound is the one that counts where separation is zero and
  // LargeSamePoint_ is the smaller of the two.
  error = Edge_Compute_MaximumSeparation(edge, &separation);
  *tolerance = std::max(separation + Tolerance::LargeSamePoint_, 10.0 * Tolerance::SamePoint_);
  // Here the attribute is made if needed. Only the measured minimum is kept; the edge's cached
  // tolerance is left to Edge_Assign_Tolerance. The words are moved, so `inputs` must not be used
  // afterwards.
  Tolerance_Attribute(edge, true)->Keep_Minimum(std::move(inputs), *tolerance, error);
  return error;
}

// An edge gets the smallest tolerance that covers its measured separation. Edge_Inquire_Tolerance
// passes this method on as the one to call when nothing is cached.
Error CurvedTopologyTolerancer::Edge_Compute_Tolerance(CurvedEdge const* edge, double* tolerance)
{
  return Edge_Compute_MinimumTolerance(edge, tolerance);
}

// The vertices have to cover the edge, so the edge may have no more than the smaller of their
// maxima. Limits of 0.3 and 0.2 at the two ends give 0.2, provided the general cap is larger. An
// end that is not a curved vertex sets no limit.
Error CurvedTopologyTolerancer::Edge_Compute_MaximumTolerance(CurvedEdge const* edge, double* tolerance)
{
  *tolerance = MaximumVertexTolerance_Factor * Tolerance::LargeSamePoint_;
  Error result;
  RQ::Vertex const* const ends[2] = {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()};
  for (RQ::Vertex const* end : ends)
  {
    CurvedVertex const* const vertex = CurvedVertex::Downcast(end);
    if (!vertex)
      continue;
    double maximum = 0.0;
    Error const error = Vertex_Compute_MaximumTolerance(vertex, &maximum);
    // The other end is still taken into account after a failure. If both ends fail, the error of
    // the end vertex is returned.
    if (error != Error::No_errors)
      result = error;
    *tolerance = std::min(*tolerance, maximum);
  }
  return result;
}

Error CurvedTopologyTolerancer::Edge_Compute_ToleranceRange(CurvedEdge const* edge, Interval& range)
{
  return Tolerance_Range(edge, range, Edge_Compute_MinimumTolerance, Edge_Compute_MaximumTolerance);
}

bool CurvedTopologyTolerancer::Edge_Inquire_CachedTolerance(CurvedEdge const* edge, double* tolerance, Error* error)
{
  return Cached_Tolerance(edge, tolerance, error);
}

// The first inquiry measures and caches, and later ones read the cache. The caching runs through
// Edge_Assign_Tolerance, so asking for an edge's tolerance can raise the cached tolerances of its
// end vertices.
Error CurvedTopologyTolerancer::Edge_Inquire_Tolerance(CurvedEdge const* edge, double* tolerance)
{
  return Cached_OrComputed_Tolerance(edge, tolerance, Edge_Compute_Tolerance, Edge_Assign_Tolerance);
}

// Stores the edge's tolerance and keeps the rule that a vertex with a cached tolerance covers its
// edges. If the edge goes from 0.001 to 0.005, a vertex cached at 0.003 is raised to 0.005, while
// one at 0.01 stays.
Error CurvedTopologyTolerancer::Edge_Assign_Tolerance(CurvedEdge const* edge, double tolerance, Error error)
{
  CurvedTopologyToleranceAttribute* const attribute = Tolerance_Attribute(edge, true);
  // Has to be read before the new value overwrites it. Zero stands for an edge without a cached
  // tolerance, so a first positive assignment counts as growth.
  double const before = attribute->Inquire_Tolerance();
  attribute->Assign_Tolerance(tolerance, error);
  // A tolerance that did not grow cannot break the vertices' coverage, so they are left alone and
  // not made smaller.
  if (tolerance <= before)
    return Error::No_errors;
  // Vertices that already know a tolerance must cover the edge's; the others find out
  // when they are next asked.
  Error raised[2];
  RQ::Vertex const* const ends[2] = {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()};
  for (int i = 0; i < 2; i++)
  {
    CurvedVertex const* const vertex = CurvedVertex::Downcast(ends[i]);
    double cached = 0.0;
    Error cachedError;
    // The edge's own tolerance is already stored at this point, so the check in
    // Vertex_Assign_Tolerance sees the new value. That check allows equality, which is why the
    // vertex can be set to exactly the edge's tolerance.
    if (vertex && Vertex_Inquire_CachedTolerance(vertex, &cached, &cachedError) && cached < tolerance)
      raised[i] = Vertex_Assign_Tolerance(vertex, tolerance, error);
  }
  // If both vertices refuse, the error of the end vertex is returned. The edge keeps its new
  // tolerance in any case.
  return raised[1] != Error::No_errors ? raised[1] : raised[0];
}

// ---- vertices ------------------------------------------------------------------------------

Error CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(CurvedVertex const* vertex, double* tolerance)
{
  double const cap = MaximumVertexTolerance_Factor * Tolerance::LargeSamePoint_;
  // The limit is 49 percent of the distance to the nearest vertex across an edge. Two neighbours
  // at distance 1 can then have at most 0.49 each, which adds up to 0.98, so their tolerance
  // spheres do not meet.
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  // Each edge end at the vertex: 0 for the edge's start, 1 for its end.
  vertex->Inquire_OrientedEdges(&edges, &ends, nullptr);
  if (edges.Size() == 0)
  {
    *tolerance = cap;
    return Error::No_errors;
  }
  // Squared distances are compared, so the starting value is squared as well. If no neighbour
  // counts, the root of it is Infinity again and the cap decides.
  double nearest = Tolerance::Infinity * Tolerance::Infinity;
  Vector3D const point = vertex->Inquire_Point();
  for (int i = 0; i < edges.Size(); i++)
  {
    // Picks the vertex at the other end of the edge. A closed edge leads back to this same vertex
    // and is passed over below, since it would give the distance zero.
    RQ::Vertex const* const far = ends[i] == 0 ? edges[i]->Inquire_EndVertex() : edges[i]->Inquire_StartVertex();
    if (!far || far == vertex)
      continue;
    double const squared = point.SquaredDistance(far->Inquire_Point());
    // Vertices that coincide say nothing about the room around this one.
    if (squared > Tolerance::SamePoint_)
      nearest = std::min(nearest, squared);
  }
  *tolerance = std::min(cap, std::sqrt(nearest) * 49.0 / 100.0);
  return Error::No_errors;
}

// For each edge, adds the distance from the vertex to the matching end of the curve and the edge's
// tolerance, and returns the largest sum. An edge that fails does not stop the others, and the
// last error is returned.
Error CurvedTopologyTolerancer::Vertex_Compute_MaximumSeparation(CurvedVertex const* vertex, double* separation)
{
  *separation = 0.0;
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  // Each edge end at the vertex: 0 for the edge's start, 1 for its end.
  vertex->Inquire_OrientedEdges(&edges, &ends, nullptr);
  Vector3D const point = vertex->Inquire_Point();
  Error result;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    if (!edge)
      continue;
    double gap = 0.0;
    unsigned char sense = 0;
    RQ::Curve const* const curve = edge->Inquire_Curve(&sense);
    if (!curve)
    {
      ErrorLogger::LogWarning(
        "CurvedTopologyTolerancer::Vertex_Compute_MaximumSeparation:  CurvedEdge has no support Curve\n");
      // Without a curve there is no gap to measure, but the edge's tolerance below is still
      // counted.
      result = Error::Missing_geometry;
    }
    else
    {
      Interval limits;
      Error error = edge->Inquire_CurveLimits(limits);
      Vector3D end;
      // Sense and end together choose the side of the curve. With limits 2..5 and sense 0, the
      // edge's start lies at 2 and its end at 5; with sense 1 the start lies at 5 and the end at
      // 2. Limits that could not be had are not evaluated.
      if (error == Error::No_errors)
        error = curve->Evaluate(sense == ends[i] ? limits.Min() : limits.Max(), end);
      if (error == Error::No_errors)
        gap = std::sqrt(point.SquaredDistance(end));
      else
        result = error;
    }
    // A gap of 0.002 and an edge tolerance of 0.001 make 0.003, enough for the vertex to reach
    // across the gap and cover the edge's own uncertainty. The inquiry may measure and cache the
    // edge's tolerance, but that path does not compute a vertex tolerance, so it does not come
    // back here.
    double edgeTolerance = 0.0;
    Edge_Inquire_Tolerance(edge, &edgeTolerance);
    *separation = std::max(*separation, gap + edgeTolerance);
  }
  return result;
}

Error CurvedTopologyTolerancer::Vertex_Compute_MinimumTolerance(CurvedVertex const* vertex, double* tolerance)
{
  double separation = 0.0;
  // The two lower bounds are those that Vertex_Assign_Tolerance demands: at least LargeSamePoint_,
  // and at least the tolerance of each edge, which is already contained in the separation.
  Error const error = Vertex_Compute_MaximumSeparation(vertex, &separation);
  *tolerance = std::max(Tolerance::LargeSamePoint_, separation);
  return error;
}

Error CurvedTopologyTolerancer::Vertex_Compute_Tolerance(CurvedVertex const* vertex, double* tolerance)
{
  return Vertex_Compute_MinimumTolerance(vertex, tolerance);
}

Error CurvedTopologyTolerancer::Vertex_Compute_ToleranceRange(CurvedVertex const* vertex, Interval& range)
{
  return Tolerance_Range(vertex, range, Vertex_Compute_MinimumTolerance, Vertex_Compute_MaximumTolerance);
}

// Gives zero for a vertex without curved edges. Unlike the computation of the separation, it stops
// at the first error, and `tolerance` then holds the largest value found up to that edge. Edges
// without a cached tolerance are measured on the way.
Error CurvedTopologyTolerancer::Vertex_Inquire_MaximumEdgeTolerance(CurvedVertex const* vertex, double* tolerance)
{
  *tolerance = 0.0;
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  // Each edge end at the vertex: 0 for the edge's start, 1 for its end.
  vertex->Inquire_OrientedEdges(&edges, &ends, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    if (!edge)
      continue;
    double edgeTolerance = 0.0;
    Error const error = Edge_Inquire_Tolerance(edge, &edgeTolerance);
    if (error != Error::No_errors)
      return error;
    *tolerance = std::max(*tolerance, edgeTolerance);
  }
  return Error::No_errors;
}

bool CurvedTopologyTolerancer::Vertex_Inquire_CachedTolerance(CurvedVertex const* vertex, double* tolerance,
                                                              Error* error)
{
  return Cached_Tolerance(vertex, tolerance, error);
}

// A computed value passes through the checks in Vertex_Assign_Tolerance before it is cached. If it
// is refused, the caller receives that error, with the computed value still in `tolerance`.
Error CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(CurvedVertex const* vertex, double* tolerance)
{
  return Cached_OrComputed_Tolerance(vertex, tolerance, Vertex_Compute_Tolerance, Vertex_Assign_Tolerance);
}

// Accepts a tolerance only if it is no smaller than LargeSamePoint_ and no smaller than any cached
// tolerance of the vertex's edges; equality passes both tests. A refused value leaves the earlier
// one in the cache.
Error CurvedTopologyTolerancer::Vertex_Assign_Tolerance(CurvedVertex const* vertex, double tolerance, Error error)
{
  if (tolerance < Tolerance::LargeSamePoint_)
  {
    ErrorLogger::LogError(
      "CurvedTopologyTolerancer::Vertex_Assign_Tolerance:  tolerance is smaller than the same point tolerance!\n");
    return Error::Tolerance_too_small;
  }
  double largest = 0.0;
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  // Each edge end at the vertex: 0 for the edge's start, 1 for its end.
  vertex->Inquire_OrientedEdges(&edges, &ends, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    double cached = 0.0;
    Error cachedError;
    // Reads cached values only. Measuring an edge here could assign its tolerance, and that
    // assignment may call this method again for the same vertex.
    if (edge && Edge_Inquire_CachedTolerance(edge, &cached, &cachedError))
      largest = std::max(largest, cached);
  }
  if (largest > tolerance)
  {
    ErrorLogger::LogError("CurvedTopologyTolerancer::Vertex_Assign_Tolerance:  tolerance is smaller than the "
                          "maximum of the tolerances of the incident CurvedEdges!\n");
    return Error::Tolerance_too_small;
  }
  Tolerance_Attribute(vertex, true)->Assign_Tolerance(tolerance, error);
  return Error::No_errors;
}

// ---- accuracy report -----------------------------------------------------------------------

namespace
{

// What the accuracy report of one coedge tells: the surface curve S with its limits,
// tolerances and length, the edge curve C likewise, the face's surface and box, the
// distances from S to C, from C to S and from there back to C, and the edge tolerance.
struct AccuracyFindings
{
  RQ::SurfaceCurve const* surfaceCurve = nullptr;
  Interval surfaceLimits = Interval::Invalid();
  double surfaceDesired = 0.0, surfaceActual = 0.0, surfaceLength = 0.0;
  CurvedEdge const* edge = nullptr;
  RQ::Curve const* curve = nullptr;
  Interval curveLimits = Interval::Invalid();
  double curveDesired = 0.0, curveActual = 0.0, curveLength = 0.0;
  RQ::CurvedFace const* face = nullptr;
  RQ::Surface const* surface = nullptr;
  RQ::IntervalVector2D faceLimits = RQ::IntervalVector2D(Interval::Invalid(), Interval::Invalid());
  double d1 = 0.0, d2 = 0.0, d3 = 0.0, edgeTolerance = 0.0;
  // The last failure of the measurements.
  Error result;

  // A success does not wipe out an earlier failure. The measurements can thus go on after an
  // error, and the report is still written with the values that were found.
  void Keep(Error error)
  {
    if (error != Error::No_errors)
      result = error;
  }
};

// The geometry of the report; 3077 with its warning when a piece is missing.
Error Gather_Geometry(RQ::CurvedCoedge const* coedge, AccuracyFindings& f, unsigned char* senses)
{
  // The pieces are gathered in the order surface curve, edge curve, surface, and the first missing
  // one ends the work. On No_errors the surface curve, edge, curve, face and surface are all set,
  // and the two functions that follow use them without a test.
  f.surfaceCurve = coedge->Inquire_SurfaceCurve(&senses[0]);
  if (!f.surfaceCurve)
  {
    ErrorLogger::LogWarning(
      "CurvedTopologyTolerancer::Coedge_Report_Accuracy: Skipping CurvedCoedge with no support SurfaceCurve\n");
    return Error::Missing_geometry;
  }
  coedge->Inquire_SurfaceCurveLimits(f.surfaceLimits);
  f.surfaceDesired = f.surfaceCurve->Inquire_Tolerance();
  f.Keep(f.surfaceCurve->Inquire_ActualTolerance(&f.surfaceActual));
  f.Keep(f.surfaceCurve->Compute_Length(&f.surfaceLimits, Tolerance::LargeSamePoint_, &f.surfaceLength));
  f.edge = coedge->Inquire_Edge();
  f.curve = f.edge ? f.edge->Inquire_Curve(&senses[1]) : nullptr;
  if (!f.curve)
  {
    ErrorLogger::LogWarning("CurvedTopologyTolerancer::Coedge_Report_Accuracy: Skipping CurvedCoedge adjacent to "
                            "CurvedEdge with no support Curve\n");
    return Error::Missing_geometry;
  }
  f.edge->Inquire_CurveLimits(f.curveLimits);
  // For an edge curve that is not a surface curve, both the desired and the actual tolerance stay
  // zero.
  if (RQ::SurfaceCurve const* const curveOnSurface = RQ::SurfaceCurve::Downcast(f.curve))
  {
    f.curveDesired = curveOnSurface->Inquire_Tolerance();
    f.Keep(curveOnSurface->Inquire_ActualTolerance(&f.curveActual));
  }
  f.Keep(f.curve->Compute_Length(&f.curveLimits, Tolerance::LargeSamePoint_, &f.curveLength));
  f.face = coedge->Inquire_Face();
  f.surface = f.face ? f.face->Inquire_Surface(nullptr) : nullptr;
  if (!f.surface)
  {
    ErrorLogger::LogWarning("CurvedTopologyTolerancer::Coedge_Report_Accuracy: Skipping CurvedCoedge adjacent to "
                            "CurvedFace with no support Surface\n");
    return Error::Missing_geometry;
  }
  f.face->Compute_SurfaceLimits(f.faceLimits);
  return Error::No_errors;
}

// The three distances, with the warning when the measured directions disagree with the
// senses; then the edge tolerance.
void Measure_Distances(RQ::CurvedCoedge const* coedge, AccuracyFindings& f, unsigned char const* senses)
{
  Interval spanned;
  bool exceeded = false;
  bool reversedOne = false;
  bool reversedTwo = false;
  RQ::IsectProjPoint one;
  RQ::IsectProjPoint two;
  RQ::IsectProjPoint back;
  // Measures between the two curves in both directions, because the largest distance from one
  // curve to another need not equal the one measured the other way.
  f.Keep(f.curve->Compute_CurveMaximumDistance(f.surfaceCurve, &f.surfaceLimits, 0.0, spanned, &reversedOne,
                                               &exceeded, &one));
  f.Keep(f.surfaceCurve->Compute_CurveMaximumDistance(f.curve, &f.curveLimits, 0.0, spanned, &reversedTwo,
                                                      &exceeded, &two));
  // Needs the result of the second measurement: its point `two.end1.P` is projected back onto the
  // edge's curve.
  f.Keep(f.curve->Compute_CoordMinimumDistance(two.end1.P, nullptr, &exceeded, &back));
  f.d1 = std::max(one.distance, 0.0);
  f.d2 = std::max(two.distance, 0.0);
  f.d3 = std::max(back.distance, 0.0);
  // The same rule as in Coedge_Compute_MaximumSeparation, with the edge's sense in senses[1] and
  // the surface curve's in senses[0]. Both measured directions have to agree with it.
  bool const opposite = (senses[1] == coedge->Inquire_Orientation()) != (senses[0] == 0);
  if (reversedOne != opposite || reversedOne != reversedTwo)
    ErrorLogger::LogWarning("CurvedTopologyTolerancer::Coedge_Report_Accuracy: Unexpected orientations!\n");
  f.Keep(f.edge->Inquire_Tolerance(&f.edgeTolerance));
}

RQ::CharString Accuracy_Text(RQ::CurvedCoedge const* coedge, AccuracyFindings const& f)
{
  using RQ::CharString;
  // Keeps the ratios below finite when the distance or the edge tolerance they are divided by is
  // zero.
  double const floor = Tolerance::DivideByZero_;
  // Adds the larger of the first two distances to both actual tolerances. Distances of 0.002 and
  // 0.003 with tolerances of 0.001 and 0.0005 give 0.0045; against an edge tolerance of 0.005 the
  // last line shows 0.90x, and a ratio above 1 means the sum exceeds the tolerance. The third
  // distance is printed but not added.
  double const sum = std::max(f.d1, f.d2) + f.surfaceActual + f.curveActual;
  CharString text("========================================\n");
  text.Append("CurvedTopologyTolerancer::Coedge_Report_Accuracy:\n");
  text.Append(CharString::Sprintf("\t%s (%p), supported by %s (%p)\n\tlimits = %s\n\tlength = %f\n",
                                  coedge->Inquire_Description(), static_cast<void const*>(coedge),
                                  f.surfaceCurve->Inquire_Description(), static_cast<void const*>(f.surfaceCurve),
                                  f.surfaceLimits.ToCharString().ConstData(), f.surfaceLength));
  text.Append(CharString::Sprintf("\t%s (%p), supported by %s (%p)\n\tlimits = %s\n", f.face->Inquire_Description(),
                                  static_cast<void const*>(f.face), f.surface->Inquire_Description(),
                                  static_cast<void const*>(f.surface), f.faceLimits.ToCharString().ConstData()));
  text.Append(CharString::Sprintf("\t%s (%p), supported by %s (%p)\n\tlimits = %s\n\tlength = %f\n",
                                  f.edge->Inquire_Description(), static_cast<void const*>(f.edge),
                                  f.curve->Inquire_Description(), static_cast<void const*>(f.curve),
                                  f.curveLimits.ToCharString().ConstData(), f.curveLength));
  text.Append(CharString::Sprintf("\tdesired SurfaceCurve tolerance =\t%f\n\tactual SurfaceCurve tolerance =\t\t%f\n",
                                  f.surfaceDesired, f.surfaceActual));
  text.Append(CharString::Sprintf("\tdesired Curve tolerance =\t\t%f\n\tactual Curve tolerance =\t\t%f\n",
                                  f.curveDesired, f.curveActual));
  text.Append(CharString::Sprintf("\tdist from SurfaceCurve to Curve =\t%f\n", f.d1));
  text.Append(CharString::Sprintf("\tdist from Curve to SurfaceCurve =\t%f (%.2fx vs SC->C)\n", f.d2,
                                  f.d2 / std::max(f.d1, floor)));
  text.Append(CharString::Sprintf("\tdist from Crv->SC back to Curve =\t%f (%.2fx vs SC->C)\n", f.d3,
                                  f.d3 / std::max(f.d1, floor)));
  text.Append(CharString::Sprintf("\tCurvedEdge tolerance =\t\t\t%f\n", f.edgeTolerance));
  text.Append(CharString::Sprintf("\taccuracy sum (act tols + max dist) =\t%f (%.2fx out of tol)\n", sum,
                                  sum / std::max(f.edgeTolerance, floor)));
  text.Append("========================================\n");
  return text;
}

} // namespace

Error CurvedTopologyTolerancer::Coedge_Report_Accuracy(RQ::CurvedCoedge const* coedge)
{
  AccuracyFindings findings;
  // The surface curve's sense, then the edge's.
  unsigned char senses[2] = {0, 0};
  // If a piece of geometry is missing, no report is written: the warning has been logged by then
  // and the error is returned.
  Error const missing = Gather_Geometry(coedge, findings, senses);
  if (missing != Error::No_errors)
    return missing;
  Measure_Distances(coedge, findings, senses);
  // The report is logged even if a measurement failed. The caller learns of that failure from the
  // return value, not from the text.
  ErrorLogger::LogInfo(Accuracy_Text(coedge, findings));
  return findings.result;
}

// ---- registry ------------------------------------------------------------------------------

RQ::AttributeRegistry* CurvedTopologyTolerancer::Singleton_AttributeRegistry()
{
  return singletonAttributeRegistry_.Value();
}

// Lets a caller that only looks for a cached tolerance, such as Reset_Tolerance, turn back when
// there is no valid registry.
bool CurvedTopologyTolerancer::Valid_AttributeRegistry()
{
  return singletonAttributeRegistry_.Inquire_Valid();
}
