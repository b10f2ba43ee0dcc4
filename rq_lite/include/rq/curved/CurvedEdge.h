// CurvedEdge: an edge of curved topology, the realisation of Edge bound to one curve with a
// sense byte. Run-time type "CurvedEdge" (parent Edge), description "Curved Edge", curved
// topology, the curved family's factory.
//
// Terms: the attached curve is the curve the edge references (a TrimmedCurve when the edge
// uses part of a curve); the edge curve is what Inquire_Curve answers (the basis curve of
// an attached TrimmedCurve, otherwise the attached curve); the limits are the attached
// curve's limits. Sense 0 (Orientation_same): the start vertex lies at the low end of the
// limits; sense 1 (Orientation_opposite): at the high end. A new edge has no curve, sense 0.
//
// The curve reference is a ParentReference owned by the edge: its ChildReferenceAttribute
// sits on the curve, which cannot be deleted while the edge refers to it. The edge never
// owns its curve; detaching leaves the curve where it is.
//
// Binding: Attach_Curve(curve, sense, interval): no interval, or one equal to the curve's
// limits (compared exactly), attaches the curve itself; an interval inside the limits (or
// any interval of a periodic curve) attaches a new TrimmedCurve over it; an interval
// outside the limits of a non-periodic curve logs "CurvedEdge::Attach_Curve:  interval
// outside primary interval!!\n\tDesired = %s\n\tPrimary = %s\n" (error level) and answers
// 2051 with the edge unchanged and no event. A null curve removes the reference; a
// TrimmedCurve that re-binding leaves behind is deleted unless something else binds it
// (other curves left behind stay where they are). The sense is stored and a ChangeEvent
// on the edge broadcast; its result is answered. Detach_Curve
// removes a bound curve, resets the sense to 0 and broadcasts a ChangeEvent (0 and nothing
// done without a curve). Op_Detach_Geometry drops the reference silently, sense kept.
//
// Op_Create constructs the edge, stores it in the place at once, links it (Edge::Op_Create)
// and attaches the curve when one is given (sense and interval ignored without one); on a
// failure the edge is killed (its vertices stay), the place cleared and the error answered.
//
// Coedges. An edge that uses a coedge's surface curve as its own curve has sense 1
// exactly when the coedge's sense and its surface-curve sense differ (the sense rule).
// Compute_Curve makes a new space curve (SurfaceCurve::Create_Curve) of the first coedge
// with a surface curve, over its limits, with the sense rule; 3077 with a null curve,
// sense 0 and [1, 0] when no coedge has one. CreateAndAttach_Curve attaches it (3077 when
// the first coedge has no surface curve). Share_SurfaceCurve(coedge) makes the surface
// curve of `coedge` (or of the first coedge with one) the edge's curve over its limits
// (3077 when none has one). Adjust_SharedCurve: an edge curve that is a surface curve no
// coedge uses any more is detached ("CurvedEdge::Adjust_SharedCurve:  Detaching %s from
// %s\n", information) and replaced by a coedge's surface curve, or by a space curve of
// the old one with the old sense and limits when no coedge has one; otherwise nothing.
// Inquire_SurfaceCurves lists the coedges' distinct surface curves in ring order.
// Kill candidates: the abstract answer, and the first two coedges on one surface curve
// with different surface-curve senses (to kill a face also: the two faces on one surface
// with equal senses). Euler_Kill_WithFace and Euler_Kill_AndMakeLoop refuse a
// non-candidate through the abstract operator (3074, nothing changed); otherwise merge
// events (faces, loops) or the delete event come first, the edge lets go of its curve
// and the coedges (and the dying face) of their geometry as the abstract operator
// destroys them; a loop made from the face's outer loop becomes the outer loop when it
// runs counter-clockwise (CurvedLoop::Compute_Orientation), then change and split events.
// Two coedges of one face stay apart (the interior test) along a seam curve of a surface
// that is not periodic across it. Locate_Face forwards its arguments unchanged to the face
// locator around an edge (CurvedEdgeFaceLocator::Locate_Face of the operations layer, through
// CurvedOperationsServices; while that is not installed it answers 3 with a null answer).
// Inquire_Tolerance is CurvedTopologyTolerancer::Edge_Inquire_Tolerance.
//
// Euler_Split(flag, t, point, ...): Edge::Euler_Split(flag, ...), the new vertex at
// `point`, then the curve re-bound over the limits [lo, hi]: when flag is true with sense 0
// or false with sense 1 this edge keeps [t, hi] and the new edge takes [lo, t], otherwise
// this edge keeps [lo, t] and the new edge [t, hi]; both on the same edge curve and sense.
// Then a SplitEvent (this, new edge) and ChangeEvents on the vertices at the split (flag
// true: this edge's end and the new edge's start; false: this edge's start and the new
// edge's end). 3077 without a curve, after the topology split (nothing is rolled back).
//
// Euler_Merge_Vertices(vertex): a MergeEvent (survivor, vertex), a DeleteEvent on the edge,
// the geometry dropped, Edge::Euler_Merge_Vertices, a ChangeEvent on the survivor.
// Op_Slit_Geometry(other): a copy of the edge curve (2 when it cannot be copied; put into
// the edge curve's database when that has one) attached to `other` with this edge's sense
// and limits. Op_Reverse_Orientation flips the sense, then reverses the topology.
//
// Measurement (3077 without a curve): Compute_Length over the limits; the bending angle at
// a vertex (180 minus the angle between the two directions pointing away from the vertex
// into each edge: 0 straight on, 180 folded back; 4101 for a tangent no longer than
// DivideByZero_ squared, the angle left at 180; a non-curved `other` gives 2088);
// Compute_CoordMinimumDistance and Compute_EdgeMaximumDistance on the edge curve within
// the limits, reported on the edges (reversed 1 when the two edges run opposite ways);
// Inquire_ExtentBox, the box of the whole edge curve (of the basis for a trimmed edge),
// three [1, 0] intervals and 3077 without a curve.
//
// Check_Integrity(level, errors): `level` unused, `errors` emptied and left empty. Without
// a curve "CurvedEdge does not have support Curve!!\n" and 3077; the curve's own check
// (2072 only warns "CurvedEdge has support Curve with C1 discontinuties!!\n", any other
// failure answered); each end of the limits against its vertex ("Distance from CurvedEdge
// Curve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n      - Curve Point
// = %s\n      - Vertex Point   = %s\n", 3090) with the vertex's tolerance; the warning
// "Degenerate CurvedEdge at pole\n      - Vertex Point   = %s\n" for a degenerate curve
// between two coincident vertices; an edge curve that is a surface curve must be used by
// a coedge ("CurvedEdge supported by SurfaceCurve not shared with an adjacent
// CurvedCoedge!\n") under the sense rule ("CurvedEdge supported by shared SurfaceCurve
// with inconsistent orientation!\n"), 3090 each. Only then the tolerance against its range
// [minimum, maximum]: an empty range "No valid tolerance for CurvedEdge - too inaccurate
// for its length\n      - Edge Tolerance Range = %s\n" (error, 3085); below it the
// warnings "CurvedEdge tolerance too small based on distance to faces\n        - Edge
// Tolerance = %10.6f\n        - Maximum separation from faces = %10.6f\n" and "        -
// Raising tolerance to acceptable value (maximum separation from faces)\n" and the
// tolerance raised; above it "CurvedEdge tolerance too large based on distance between
// vertices\n      - Edge Tolerance = %10.6f\n      - Maximum Edge Tolerance = %10.6f\n"
// (error, 3085). Then the order of the faces around an edge of several coedges, at the
// middle m of the limits, with the face locator: two coedges whose faces overlap
// ("CurvedEdge has only 2 CurvedFaces which overlap each other\n" and the locator's
// overlap warning, 3099); with three or more, each coedge's face must lie between those
// of its predecessor and successor in the ring ("CurvedEdge does not have correct radial
// ordering\n      - Point on CurvedEdge    = %s\n", 3082) and overlap neither ("CurvedEdge
// has 2 neighboring CurvedFaces which overlap each other\n" and the overlap warning, 3099);
// every coedge is checked and the last finding stands, a locator failure ends the scan
// and is answered. A finding of the face order is answered before the earlier ones. The
// face order is not checked while the face locator is not installed.
//
// File record: the entity header "CurvedEdge", the Edge record, the UID of the attached
// curve (a trimmed edge refers to its TrimmedCurve, written on its own), the sense byte.
// Read_Native hands the edge out only on success; Map_EntityReferences maps the Edge part
// (its error answered) and then the curve UID (a bad UID is reported by the mapper and
// leaves no curve; 0). Internal_Copy copies the Edge links, the sense and the attached
// curve. Scan_SupportEntities scans the Edge part, then the attached curve as a parent
// (scanned through when it is a TrimmedCurve).
//
// Curve_Inquire_Edges(curve, edges): the curved edges attached to `curve`, then those
// attached to each TrimmedCurve whose basis is `curve`, in the order found.
//
// Ownership and threads: as Edge; no lock of its own.
#ifndef RQ_CURVED_CURVEDEDGE_H
#define RQ_CURVED_CURVEDEDGE_H

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/Edge.h"

namespace RQ
{

class CurvedCoedge;
class CurvedLoop;
class CurvedSheet;
class CurvedString;
class CurvedTopologyFactory;
class CurvedVertex;
class IsectProjPoint;
class NativeFileReader;
class SurfaceCurve;

class CurvedEdge : public Edge
{
  RQ_DECLARE_CLASSID(CurvedEdge)

public:
  // Creation (see above): `string` may be null (a stringless wire edge).
  static Error Op_Create(CurvedString* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                         unsigned char sense, Interval const* interval, CurvedEdge** edge);
  static Error Read_Native(NativeFileReader const* reader, Entity** edge);
  // The curved edges bound to `curve` directly or through a TrimmedCurve of it; the list
  // is emptied first.
  static Error Curve_Inquire_Edges(Curve const* curve, EntityList<CurvedEdge>* edges);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;

  // Binding (see above).
  Error Attach_Curve(Curve* curve, unsigned char sense, Interval const* interval);
  Error Detach_Curve();
  Error Op_Detach_Geometry() override;
  // The edge curve (null without one); the sense goes to `sense` when it is given.
  Curve* Inquire_Curve(unsigned char* sense) const;
  // The attached curve's limits; 3077 without a curve.
  Error Inquire_CurveLimits(Interval& limits) const;
  Error Inquire_Tolerance(double* tolerance) const;
  Error Op_Reverse_Orientation() override;

  // Curves from the coedges' surface curves (see above: 3077 while no coedge has one).
  Error Compute_Curve(Curve** curve, unsigned char* sense, Interval* interval) const;
  Error CreateAndAttach_Curve();
  Error Share_SurfaceCurve(CurvedCoedge const* coedge);
  Error Adjust_SharedCurve(CurvedCoedge const* coedge);
  void Inquire_SurfaceCurves(EntityList<SurfaceCurve>* list) const;

  // Topology with geometry (see above).
  Error Euler_Split(bool flag, double t, Vector3D const& point, CurvedEdge** newEdge, CurvedVertex** newVertex);
  Error Euler_Merge_Vertices(Vertex* vertex) override;
  Error Euler_Kill_WithFace(Face* face) override;
  Error Euler_Kill_AndMakeLoop(bool flag, Loop** newLoop) override;
  bool Euler_Inquire_Kill_WithFace_Candidate(bool flag) const override;
  bool Euler_Inquire_Kill_AndMakeLoop_Candidate(bool flag) const override;
  Error Op_Slit_Geometry(Edge* other) override;
  Error Locate_Face(Coedge const* coedge, unsigned char sense, Coedge** after, EntityError& error) const override;

  // Measurement (see above).
  Error Compute_Length(double accuracy, double* length) const;
  Error Compute_VertexBendingAngle(unsigned char end, Edge const* other, unsigned char otherEnd,
                                   double* angle) const override;
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* estimate, bool* flag,
                                     IsectProjPoint* result) const;
  Error Compute_EdgeMaximumDistance(CurvedEdge const* other, double tolerance, unsigned char* reversed, bool* flag,
                                    IsectProjPoint* result) const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  CurvedEdge();
  ~CurvedEdge() override;

  bool Inquire_Interior_Candidate() const override;
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // Op_Create for a string of the curved family given as a String (the factory's road).
  static Error Create_InString(String* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                               unsigned char sense, Interval const* interval, CurvedEdge** edge);
  static EntityExtentBox Compute_ExtentBox(CurvedEdge const* edge);
  // The integrity checks of a shared surface curve (the sense rule) and of the tolerance
  // against its valid range (raised when below it).
  Error Check_SharedSurfaceCurve() const;
  Error Check_Tolerance() const;
  // The integrity check of the order of the faces around the edge (0 while the face
  // locator is not installed).
  Error Check_RadialOrder() const;
  // Euler_Split's re-binding of one coedge's surface curve at its parameter p.
  Error Split_SurfaceCurve(CurvedCoedge* coedge, bool flag, double p);
  // The first two coedges around the edge; false when there are not two curved ones.
  bool Inquire_CoedgePair_(CurvedCoedge const** first, CurvedCoedge const** second) const;
  // The attached curve (a TrimmedCurve for a trimmed edge), null without one.
  Curve* Inquire_AttachedCurve_() const { return curve_.Get(); }

  unsigned char sense_ = 0;
  ParentReference<Curve> curve_;

  // The curved loop asks the interior test while it softens seams; the curved sheet
  // recomputes owners through Edge's own links; the curved string moves edges between
  // strings through them.
  friend class CurvedLoop;
  friend class CurvedSheet;
  friend class CurvedString;
  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
