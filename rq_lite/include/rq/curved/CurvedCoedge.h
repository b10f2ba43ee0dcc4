// CurvedCoedge: a coedge of curved topology, the realisation of Coedge: one use of a
// curved edge by a curved loop of a curved face, with an optional parameter-space curve of
// the use (a SurfaceCurve on the face's surface, possibly restricted by a TrimmedCurve)
// and the sense in which that curve runs along the coedge. Run-time type "CurvedCoedge"
// (parent Coedge), description "Curved Coedge", curved topology, the curved family's
// factory (whose Construct_Coedge makes one; callers never make coedges directly: the
// loop operations do, and CurvedLoop binds their surface curves).
//
// Terms: the start vertex is the edge's start vertex for sense 0 (Orientation_same), its
// end vertex for sense 1; the end vertex is the next coedge's start vertex. The surface
// curve is the bound curve, or the basis of a bound TrimmedCurve, when it is a
// SurfaceCurve; the coedge interval is the bound curve's limits. Surface-curve sense 0:
// the coedge starts at the interval's low end and ends at its high end; 1: the other way
// (0 while nothing is bound). The face and surface are those of the coedge's loop
// (CurvedFace::Inquire_Surface), whose sense flips the normal.
//
// The surface-curve reference is a ParentReference owned by the coedge: its
// ChildReferenceAttribute sits on the bound curve, which cannot be deleted while the
// coedge refers to it; the coedge never owns the curve.
//
// Binding. Attach_SurfaceCurve(curve, sense, interval): with a curve and an interval equal
// to the curve's limits the curve itself is bound; an interval inside the limits, or any
// interval of a periodic curve, binds a new TrimmedCurve (its creation error answered);
// an interval outside the limits of a non-periodic curve logs
//   "CurvedCoedge::Attach_SurfaceCurve:  supplied interval outside primary interval!!\n
//   \tDesired = %s\n\tPrimary = %s\n"
// (error level, the two intervals' texts) and answers 2051 with the coedge unchanged.
// Without an interval the curve is bound; a null curve empties the reference. The sense
// is stored (also for a null curve), then ChangeEvents on the coedge and on its edge (the
// first failing broadcast answered). Detach_SurfaceCurve: 0 at once when nothing is bound,
// else the reference emptied, the sense reset to 0 and the same two events.
// Op_Detach_Geometry (Coedge::Op_Kill's release): the reference emptied, sense kept; with
// notify false nothing more (0); with true a ChangeEvent on the edge,
// CurvedEdge::Adjust_SharedCurve (null), then ChangeEvents on the start vertex and the
// edge's other vertex, the first failure answered.
//
// Parameter maps (3077, result 0, without a surface curve or an edge curve): the same
// curve object maps t to t; otherwise the linear prediction between the two intervals
// (0.5 of the other interval for a source interval of length 1e-20 or less), in the
// direction the senses give, accepted when its point lies within SamePoint_ (or ten
// LargeSamePoint_) of the source point, else replaced by the projection unless that jumps
// by 95% of the interval or more ("CurvedCoedge::Compute_CurveParameter: Skipping
// parameter due to large mismatch - predicted parm = %12.8f, actual parm = %12.8f\n",
// information; likewise "CurvedCoedge::Compute_SurfaceCurveParameter: ..."). A mapped
// point farther than the edge tolerance T logs "CurvedCoedge::Compute_CurveParameter:
// Mapping out of CurvedEdge tolerance = %g (%5.2fx out of tol)\n" and the projection
// record (Compute_SurfaceCurveParameter: the accuracy report first, and "\tMapping
// greater than dist from Curve to SurfaceCurve = %g (%5.2fx of max dist C->SC)\n" when
// beyond the curves' largest distance): an error with 3087 beyond 2T, a warning with 0
// up to 2T; the out-parameter keeps the best parameter found. Projection errors are
// answered with the prediction.
//
// Surface parameters (3077 without surface or surface curve; evaluation errors answered):
// Evaluate_SurfaceParameter maps the edge parameter then evaluates (the evaluation's
// error before the mapping's); Compute_StartSurfaceParameter is the midpoint of this
// coedge's start and the previous coedge's end, `gap` their difference.
// Compute_Frame: origin on the edge curve, first axis its derivative along the coedge,
// third axis the face normal (flipped for face sense 1), made orthonormal right-handed;
// 2064 at a singular point is answered with the frame. Compute_BendingAngles samples ten
// edge parameters from lo to hi and gives the range of angles (degrees) between this
// face's and the next coedge's face's normals (0 smooth, 180 folded back); 2064 is
// tolerated, any other error answered at once. Compute_MidProjectedParameter: the middle
// of the edge's limits and the curve parameter that the projection (kind 1 normal, kind 0
// along the direction) puts there; farther than the tolerance:
// "Curve_Compute_ProjectedParameter:  Cannot accurately compute projected parameter!\n"
// and 2049; another kind: "INTERNAL ERROR:  CurvedCoedge::Compute_MidProjectedParameter:
// Unknown projection type!\n" and 2089; 3077 without an edge curve.
//
// Boxes: Compute_SurfaceLimits is the (u,v) box of the coedge's parameter-space B-spline
// over the coedge interval (3077 without surface or surface curve, 2082 without a
// parameter-space B-spline, 2 when its copy cannot be made; a copy that cannot be
// relimited, 2075 or 2051, gives the one-point box at the interval's low end), kept in the
// coedge's CurvedCoedgeGeometryCache until the next change event reaches the coedge;
// errors cache nothing. Inquire_ExtentBox is the box of the whole surface curve (3077 and
// the empty box without one). Compute_CoordMinimumDistance is the closest point of the
// surface curve within the coedge interval (and the window `interval`, which clears
// `flag`), its first end naming the coedge; 3077 without a surface curve.
// SurfaceCurve_Inquire_Coedges: the coedges bound to the curve, then those bound to each
// TrimmedCurve of it, in the order found.
//
// Check_Integrity(level, errors): `level` unused, `errors` emptied and left empty. In
// order: "CurvedCoedge does not have support SurfaceCurve!!\n" (3077); the surface curve's
// check (answered); "CurvedFace does not have support Surface!!\n" (3077); "SurfaceCurve
// does not reference same Surface as CurvedFace!!\n" (2082); the end then the start of
// the coedge on the surface against its vertex and that vertex's tolerance ("Distance
// from CurvedCoedge SurfaceCurve to Vertex point = %10.6f\n      - Vertex Tolerance =
// %10.6f\n      - Maximum Vertex Tolerance = %10.6f\n      - SurfaceCurve Point    = %s\n
//       - Vertex Point   = %s\n", 3091, both ends reported, 3091 answered once); the gap on
// the surface to the previous coedge's end against four times the start vertex's
// tolerance ("Distance along Surface between SurfaceCurves too great = %10.6f\n      -
// Vertex Tolerance (x4) = %10.6f\n      - Prev PS curve end = %s\n      - PS curve end
// = %s\n", 3091). Messages at error level.
//
// File record: the entity header "CurvedCoedge", the Coedge record, the UID of the bound
// curve (the TrimmedCurve when trimmed; 0 when nothing is bound), the surface-curve sense
// byte. Read_Native hands the coedge out only on success; the UID waits in the reference
// until Map_EntityReferences maps the Coedge part (its error answered) and then the curve
// (a UID that maps to nothing or to no Curve is reported by the mapper and leaves no
// curve; 0). Internal_Copy and operator= copy the Coedge links, both senses and the bound
// curve ("Entity::operator=:  Cannot use between different classes\n" for another
// class, the copy going on). Scan_SupportEntities scans the Coedge part, then the bound
// curve as a parent (scanned through when it is a TrimmedCurve).
//
// CurvedCoedgeGeometryCache (class "CurvedCoedgeGeometryCache", parent UnsharedAttribute,
// description "CurvedCoedge Geometry Cache"): the cached (u,v) box of one coedge, set
// when the cache is made and never changed. A change event deletes it; a copy gets none;
// never written. Its registry (one per entity) is made on first use under its
// singleton's mutex; threads that compute the box at once keep the first cache made.
//
// Ownership and threads: a loop owns its coedges (Coedge). No thread or lock of its own;
// attaching and detaching the reference and the cache take the registry and entity
// mutexes. One thread works on a model at a time.
#ifndef RQ_CURVED_CURVEDCOEDGE_H
#define RQ_CURVED_CURVEDCOEDGE_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"
#include "rq/object/UnsharedAttribute.h"
#include "rq/topology/Coedge.h"

// The periodic-seam tool evaluates coedge ends in (u,v) through the private
// Compute_SurfaceParameterAtEnd.
class PeriodicCurvedFaceWrapper;

namespace RQ
{

class CurvedEdge;
class CurvedFace;
class CurvedLoop;
class CurvedModel;
class CurvedSheet;
class CurvedTopologyFactory;
class CurvedVertex;
class Frame;
class IsectProjPoint;
class NativeFileReader;
class Projection;
class SurfaceCurve;

class CurvedCoedgeGeometryCache : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(CurvedCoedgeGeometryCache)

public:
  static AttributeRegistrySingleton<CurvedCoedgeGeometryCache, false> singletonAttributeRegistry_;
  // The registry, made on first use.
  static AttributeRegistry* Singleton_AttributeRegistry();

  // Attaches to the coedge with the empty box (low 1, high 0 in u and v), or with the box
  // given (made through UnsharedAttribute::Find_OrCreate, whole before it is seen).
  CurvedCoedgeGeometryCache(AttributeRegistry* registry, Entity* coedge);
  CurvedCoedgeGeometryCache(AttributeRegistry* registry, Entity* coedge, IntervalVector2D const& box);
  ~CurvedCoedgeGeometryCache() override;

  char const* Inquire_Description() const override;
  CurvedCoedgeGeometryCache* Copy(bool share) const override;

  IntervalVector2D const& Inquire_SurfaceLimits() const { return box_; }
  void Assign_SurfaceLimits(IntervalVector2D const& box) { box_ = box; }

protected:
  // The coedge changed: the cache deletes itself; 0.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // A copy starts without a cache; 0.
  Error Handle_CopyEvent(CopyEvent const* event) override;

private:
  IntervalVector2D box_;
};

class CurvedCoedge : public Coedge
{
  RQ_DECLARE_CLASSID(CurvedCoedge)

public:
  // Reads one coedge record (see above); `coedge` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** coedge);
  // The curved coedges bound to `curve` directly or through a TrimmedCurve of it; the
  // list is emptied first.
  static Error SurfaceCurve_Inquire_Coedges(SurfaceCurve const* curve, EntityList<CurvedCoedge>* coedges);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  CurvedCoedge* Copy(bool share) const override;
  // Copies another curved coedge into this one (as Internal_Copy).
  CurvedCoedge& operator=(CurvedCoedge const& other);

  // The Coedge links and derived entities as curved entities.
  CurvedLoop* Inquire_Loop() const;
  CurvedFace* Inquire_Face() const;
  CurvedSheet* Inquire_Sheet() const;
  CurvedModel* Inquire_Model() const;
  CurvedEdge* Inquire_Edge() const;
  CurvedVertex* Inquire_StartVertex() const;
  CurvedVertex* Inquire_EndVertex() const;
  CurvedCoedge* Inquire_NextInLoop() const;
  CurvedCoedge* Inquire_PrevInLoop() const;
  CurvedCoedge* Inquire_NextAroundEdge() const;
  CurvedCoedge* Inquire_PrevAroundEdge() const;

  // Binding (see above). The surface curve (a bound TrimmedCurve unwrapped; null when
  // nothing or no SurfaceCurve is bound), its sense into `sense` when given.
  SurfaceCurve* Inquire_SurfaceCurve(unsigned char* sense) const;
  // The coedge interval; 3077 when nothing is bound.
  Error Inquire_SurfaceCurveLimits(Interval& limits) const;
  Error Attach_SurfaceCurve(SurfaceCurve* curve, unsigned char sense, Interval const* interval);
  Error Detach_SurfaceCurve();

  // Parameter maps and surface parameters (see above).
  Error Compute_CurveParameter(double surfaceCurveParm, double* edgeCurveParm) const;
  Error Compute_SurfaceCurveParameter(double edgeCurveParm, double* surfaceCurveParm) const;
  Error Evaluate_SurfaceParameter(double edgeCurveParm, Vector2D& uv) const;
  Error Compute_StartSurfaceParameter(Vector2D& uv, Vector2D* gap) const;

  // The face's frame along the coedge and the bending angles at the edge (degrees).
  Error Compute_Frame(double edgeCurveParm, Frame* frame) const;
  Error Compute_BendingAngles(Interval& angles) const override;
  Error Compute_MidProjectedParameter(Curve const* curve, Projection const* projection, double tolerance,
                                      double* edgeCurveParm, double* curveParm) const;

  // Boxes and the closest point (see above).
  Error Compute_SurfaceLimits(IntervalVector2D& box) const;
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* interval, bool* flag,
                                     IsectProjPoint* result) const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  CurvedCoedge* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // Made only by the factory (the loop operations), Read_Native and Internal_Copy:
  // unbound, both senses 0; the reference's owner is the coedge. The destructor empties
  // a reference left bound.
  CurvedCoedge();
  ~CurvedCoedge() override;

  // Coedge::Op_Kill's release (see above).
  Error Op_Detach_Geometry(bool notify) override;
  // (u,v) of the surface curve at the coedge's start (true) or end (false) on the face's
  // surface; 3077 without surface or surface curve.
  Error Compute_SurfaceParameterAtEnd(bool atStart, Vector2D& uv) const;
  static EntityExtentBox Compute_ExtentBox(CurvedCoedge const* coedge);
  // The bound curve (a TrimmedCurve for a trimmed use), null without one.
  Curve* Inquire_BoundCurve_() const { return surfaceCurve_.Get(); }

  unsigned char surfaceCurveSense_ = 0;
  ParentReference<Curve> surfaceCurve_;

  friend class CurvedTopologyFactory;
  // The loop's reversal flips the surface-curve senses in place, without rebinding.
  friend class CurvedLoop;
  friend class ::PeriodicCurvedFaceWrapper;
};

} // namespace RQ

#endif
