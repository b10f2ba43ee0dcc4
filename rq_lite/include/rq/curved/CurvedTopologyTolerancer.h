// CurvedTopologyTolerancer: the tolerances of curved vertices and curved edges, the
// distance within which geometry that ought to meet is taken to meet. An edge's tolerance
// covers the gap between its curve and the surface curves of its coedges; a vertex's
// covers the gap between its point and the ends of its edges' curves, plus those edges'
// tolerances. CurvedVertex::Inquire_Tolerance and CurvedEdge::Inquire_Tolerance forward
// to the inquiries here. Notation: LSP = Tolerance::LargeSamePoint_, SP =
// Tolerance::SamePoint_, DBZ = Tolerance::DivideByZero_.
//
// Tolerances are derived data kept in a cache attribute, CurvedTopologyToleranceAttribute,
// on the vertex or edge: never written to a file, cleared by change, split and merge
// events, scaled by transforms, recomputed on the next inquiry. The attribute holds the
// tolerance (0: nothing cached) and the Error that its computation or assignment gave;
// every cached answer hands that error back until the cache is cleared. Beside it, an
// edge's attribute keeps the minimum tolerance last measured (with its error), which
// Edge_Compute_MinimumTolerance answers again, without measuring, while the edge's curve,
// senses, limits and coedges with their surface curves are the same entities and values
// and the event generation (Event.h) has not moved: the edge check asks for the minimum
// that the inquiry caching the tolerance has just measured.
//
// Computations (each an Error; a value not known because of an early error is 0, the
// vertex minimum starts at LSP):
//   Curve_Inquire_Tolerance: a SurfaceCurve's actual tolerance (its error), 0 otherwise.
//   Coedge_Compute_MaximumSeparation: the edge curve's tolerance, the end gaps and the
//     deviation of the coedge's surface curve from the edge curve over the coedge
//     interval, and the surface curve's tolerance; 3077 without an edge curve. A coedge
//     without a surface curve warns
//     "CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Skipping CurvedCoedge
//     with no support SurfaceCurve\n" and raises the separation to at least LSP; a coedge
//     whose surface curve is the edge curve gives that curve's tolerance. Curves measured
//     to run against their senses (or 2078 from the deviation) warn
//     "CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Inconsistent Curve vs
//     SurfaceCurve orientation\n..." with lengths and limits, and still count; that is
//     no error.
//   Edge_Compute_MaximumSeparation: the edge curve's tolerance and each coedge's
//     separation around the edge (3077 without a curve; the last coedge error).
//   Edge_Compute_MinimumTolerance = Edge_Compute_Tolerance = max(separation + LSP,
//     10 SP); Edge_Compute_MaximumTolerance: the smaller maximum of its two vertices.
//   Vertex_Compute_MaximumTolerance: min(10^6 LSP, 0.49 times the distance to the
//     nearest other vertex across an edge, ignoring distances not above SP); 10^6 LSP for
//     a vertex without edges; always 0.
//   Vertex_Compute_MaximumSeparation: per oriented edge, the gap from the point to the
//     edge curve's end at the vertex plus the edge's tolerance; an edge without a curve
//     warns "CurvedTopologyTolerancer::Vertex_Compute_MaximumSeparation:  CurvedEdge has
//     no support Curve\n" and gives 3077 (gap 0). The last error.
//   Vertex_Compute_MinimumTolerance = Vertex_Compute_Tolerance = max(LSP, separation).
//   *_Compute_ToleranceRange: [minimum, maximum], the maximum's error before the
//     minimum's. Vertex_Inquire_MaximumEdgeTolerance: the largest edge tolerance, the
//     first error stopping the scan.
//
// Cache (Vertex_/Edge_): Inquire_CachedTolerance answers true with the cached value and
// its stored error; false (0, error 0) when the registry does not exist, the entity has
// no attribute or the attribute holds 0; it never makes the registry. Inquire_Tolerance
// answers a cached value, else computes, stores through the assignment (whose error
// replaces the computation's) and answers the computed value even when storing failed.
// Vertex_Assign_Tolerance refuses a value below LSP ("CurvedTopologyTolerancer::
// Vertex_Assign_Tolerance:  tolerance is smaller than the same point tolerance!\n") or
// below the largest cached tolerance of its edges ("... tolerance is smaller than the
// maximum of the tolerances of the incident CurvedEdges!\n"), both at error level with
// 2102 and nothing stored. Edge_Assign_Tolerance stores without a check; when the value
// grows it raises the cached tolerances of its start then end vertex that lie below it
// (vertices with nothing cached are left alone), the end vertex's error before the
// start's.
//
// Coedge_Report_Accuracy logs, as one info message framed by lines of forty '=', the
// coedge, face and edge with their geometry, the desired and actual tolerances, the
// distances both ways and back (ratios against max(d, DBZ)) and the accuracy sum against
// the edge tolerance. 3077 with the warnings
// "CurvedTopologyTolerancer::Coedge_Report_Accuracy: Skipping CurvedCoedge with no
// support SurfaceCurve\n", "... Skipping CurvedCoedge adjacent to CurvedEdge with no
// support Curve\n" and "... Skipping CurvedCoedge adjacent to CurvedFace with no support
// Surface\n"; "CurvedTopologyTolerancer::Coedge_Report_Accuracy: Unexpected
// orientations!\n" only warns. Otherwise the last error of the measurements, in the
// order surface-curve tolerance, its length, curve tolerance, its length, the three
// distances, the edge tolerance.
//
// The attribute (class "CurvedTopologyToleranceAttribute", parent UnsharedAttribute,
// description "Curved Topology Tolerance Attribute", one per entity, not writable):
//   change and split: Reset_Tolerance (tolerance and error 0; on an edge also the cached
//     tolerances of its two vertices); merge and delete as UnsharedAttribute; replace:
//     nothing;
//   copy: the copy gets the tolerance and error (an exact copy on a new attribute, a
//     derived copy on its own or a new one, then reset);
//   transform: scaled by s, the mean length of the first three rows of the linear part,
//     when |s - 1| > Tolerance::Convergence and a tolerance is cached, bounded to [LSP,
//     10^6 LSP] widened to keep the old value (below when s < 1, above when s > 1); the
//     error is kept.
//
// Registry: one process-wide AttributeRegistry (Singleton_AttributeRegistry), made on
// first use under its singleton's mutex (the debug message "AttributeRegistrySingleton::
// Value():  Skipping concurrent instantiation of value for %s\n" when another thread made
// it first); only assignments and copies make it. Attributes come from its pool.
//
// Threads: the attribute is made once per entity, whole, under the entity's mutex
// (UnsharedAttribute::Find_OrCreate), and its fields are read and stored under a mutex of
// its own, so concurrent inquiries on one entity share one attribute and may both compute
// and store the same value. Handlers run with no entity's mutex held; a broadcast keeps
// the attribute alive while its handler runs (Attribute::Pin).
#ifndef RQ_CURVED_CURVEDTOPOLOGYTOLERANCER_H
#define RQ_CURVED_CURVEDTOPOLOGYTOLERANCER_H

#include <cstdint>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Mutex.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class Curve;
class CurvedCoedge;
class CurvedEdge;
class CurvedVertex;

class CurvedTopologyToleranceAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(CurvedTopologyToleranceAttribute)

public:
  // Enters the registry and attaches to the vertex or edge with tolerance 0 and error 0.
  CurvedTopologyToleranceAttribute(AttributeRegistry* registry, Entity* entity);
  ~CurvedTopologyToleranceAttribute() override;

  char const* Inquire_Description() const override;
  // Entity::Copy.
  CurvedTopologyToleranceAttribute* Copy(bool share) const override;

  // The cached tolerance (0: none) and the error stored with it.
  double Inquire_Tolerance() const;
  Error Inquire_Error() const;
  // Stores a tolerance with its error, no check (the tolerancer checks).
  void Assign_Tolerance(double tolerance, Error error);
  // Clears the cache (and, on an edge, its vertices' caches; see above) and the minimum
  // below.
  void Reset_Tolerance();

  // The edge's last measured minimum tolerance with its error, kept beside the cache: true
  // when one is kept, it was measured on the same inputs (the words the tolerancer makes
  // of the edge, its curves, senses and limits) and the event generation has not moved
  // since (Event::Inquire_Generation). Every event on the entity drops it as well.
  bool Recall_Minimum(std::vector<std::uint64_t> const& inputs, double* minimum, Error* error) const;
  // Keeps a minimum just measured on the inputs, at the current event generation.
  void Keep_Minimum(std::vector<std::uint64_t> inputs, double minimum, Error error);

  // True: the copy reaction reads the tolerance under its mutex and gives the copy an
  // attribute of its own.
  bool Inquire_CopyReactionLocal() const override;

protected:
  // Reset_Tolerance; 0.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // The scaling above; 0.
  Error Handle_TransformEvent(TransformEvent const* event) override;
  // The copy gets the cache (see above); 0.
  Error Handle_CopyEvent(CopyEvent const* event) override;
  // Nothing; 0.
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

private:
  void Forget_Minimum();

  // Guards the fields below, which threads that query one entity read and store at once.
  mutable Mutex valueMutex_;
  double tolerance_ = 0.0;
  Error error_;
  bool minimumKept_ = false;
  double minimum_ = 0.0;
  Error minimumError_;
  std::uint64_t minimumGeneration_ = 0;
  std::vector<std::uint64_t> minimumInputs_;
};

} // namespace RQ

class CurvedTopologyTolerancer
{
public:
  CurvedTopologyTolerancer() = delete;

  // Cached, else computed and stored (see above).
  static RQ::Error Vertex_Inquire_Tolerance(RQ::CurvedVertex const* vertex, double* tolerance);
  static RQ::Error Edge_Inquire_Tolerance(RQ::CurvedEdge const* edge, double* tolerance);
  // True with the cached tolerance and its stored error; never makes the registry.
  static bool Vertex_Inquire_CachedTolerance(RQ::CurvedVertex const* vertex, double* tolerance, RQ::Error* error);
  static bool Edge_Inquire_CachedTolerance(RQ::CurvedEdge const* edge, double* tolerance, RQ::Error* error);
  // Guarded stores (see above).
  static RQ::Error Vertex_Assign_Tolerance(RQ::CurvedVertex const* vertex, double tolerance, RQ::Error error);
  static RQ::Error Edge_Assign_Tolerance(RQ::CurvedEdge const* edge, double tolerance, RQ::Error error);

  // The tolerance an inquiry stores: the minimum tolerance.
  static RQ::Error Vertex_Compute_Tolerance(RQ::CurvedVertex const* vertex, double* tolerance);
  static RQ::Error Edge_Compute_Tolerance(RQ::CurvedEdge const* edge, double* tolerance);
  static RQ::Error Vertex_Compute_MinimumTolerance(RQ::CurvedVertex const* vertex, double* tolerance);
  static RQ::Error Edge_Compute_MinimumTolerance(RQ::CurvedEdge const* edge, double* tolerance);
  static RQ::Error Vertex_Compute_MaximumTolerance(RQ::CurvedVertex const* vertex, double* tolerance);
  static RQ::Error Edge_Compute_MaximumTolerance(RQ::CurvedEdge const* edge, double* tolerance);
  static RQ::Error Vertex_Compute_ToleranceRange(RQ::CurvedVertex const* vertex, RQ::Interval& range);
  static RQ::Error Edge_Compute_ToleranceRange(RQ::CurvedEdge const* edge, RQ::Interval& range);

  // The largest gap the tolerance must cover.
  static RQ::Error Vertex_Compute_MaximumSeparation(RQ::CurvedVertex const* vertex, double* separation);
  static RQ::Error Edge_Compute_MaximumSeparation(RQ::CurvedEdge const* edge, double* separation);
  static RQ::Error Coedge_Compute_MaximumSeparation(RQ::CurvedCoedge const* coedge, double* separation);

  // The accuracy the curve claims (a SurfaceCurve's actual tolerance, else 0).
  static RQ::Error Curve_Inquire_Tolerance(RQ::Curve const* curve, double* tolerance);
  // The largest tolerance of the vertex's edges.
  static RQ::Error Vertex_Inquire_MaximumEdgeTolerance(RQ::CurvedVertex const* vertex, double* tolerance);
  // Logs the accuracy report of one coedge (see above).
  static RQ::Error Coedge_Report_Accuracy(RQ::CurvedCoedge const* coedge);

  // The registry of the tolerance attributes, made on first use; whether it exists.
  static RQ::AttributeRegistry* Singleton_AttributeRegistry();
  static bool Valid_AttributeRegistry();

private:
  // Constant-initialised (null pointer and its mutex) before any code of the library
  // runs; one attribute per entity.
  static RQ::AttributeRegistrySingleton<RQ::CurvedTopologyToleranceAttribute, false> singletonAttributeRegistry_;
};

#endif
