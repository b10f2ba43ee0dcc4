// CurvedFace: a face of curved topology, the realisation of Face: a face of a curved sheet,
// bounded by curved loops, lying on one Surface with a sense (0 Orientation_same: oriented
// like the surface; 1 Orientation_opposite: reversed). Run-time type "CurvedFace" (parent
// Face), description "Curved Face", curved topology, the curved family's factory (whose
// Construct_Face makes one, as the loop's Euler_Make_EdgeAndFace needs).
//
// The surface reference is a ParentReference owned by the face: its
// ChildReferenceAttribute sits on the surface, which cannot be deleted while the face
// refers to it; the face never owns its surface. A new face has no surface and sense 0.
//
// Creation. Op_Create(sheet, surface, sense, edges, edgeSenses, coedges, surfaceCurves,
// intervals, surfaceCurveSenses, out, outCoedges): `outCoedges` (may be null) is emptied;
// a new face is stored in `out` at once, linked into the sheet and bound to the surface
// (the binding's result ignored). With `edges` null that is all (0): the face has its
// surface and no loop. Otherwise the six lists make the outer loop through
// CurvedLoop::Op_Create, which defines them; when that fails the face is killed, `out`
// cleared and the loop's error answered (`outCoedges` then stays empty).
//
// Binding. Attach_Surface(surface, sense): the reference moves to, is made on, or is
// dropped for the new surface; the sense is set (also for the same surface); a ChangeEvent
// on the face is broadcast and answered. Detach_Surface: the reference dropped, the sense
// reset to 0, the same event. Op_Detach_Geometry (Face::Op_Kill's release): the reference
// dropped, no event, sense kept; 0. Surface_Inquire_Faces: the curved faces bound to a
// surface (emptied first).
//
// Geometry. Compute_SurfaceLimits: the first loop's (u,v) box alone, else (no loop) the
// surface's limits, else 3077. Inquire_ExtentBox: the first loop's box, else the
// surface's, else the empty box and 3077. Inquire_SurfaceCurves and Inquire_Curves: the
// distinct surface curves of the coedges (loop by loop, in loop order) and curves of the
// edges, each once at its first use, nulls skipped (found through an EntitySet; lists
// emptied first).
//
// Classification. Classify_Loop_Parametrically classifies a loop by the (u,v) start point
// of its first coedge against the listed loops (all the face's loops when null): result
// starts at 2 (outside), shift at (0, 0); a singular loop or one without coedges logs
// "CurvedFace::Classify_Loop_Parametrically:  Cannot classify singular Loops!\n" and
// answers 3081; a start point that cannot be computed logs
// "CurvedFace::Classify_Loop_Parametrically:  Cannot compute point for Loop
// classification!\n" and answers that error (both error level). Classify_Loop (Face's
// slot) is Classify_Loop_Parametrically without a shift, the list viewed as curved loops.
// `shift` is the period offset at which a periodic face contains the point.
//
// Orientation and transform. Op_Reverse_Orientation: Face's reversal of the loops, then
// the sense flipped. Internal_Transform: nothing for a matrix whose linear part has a
// positive determinant; a mirror or degenerate matrix reverses the face (the surface is
// moved as a support entity by the transformer).
//
// Mass properties: Compute_MassProperties zeroes `out` and integrates the face (area mode,
// no reference point, no reversal); Compute_Area asks for the area (what 2, density 1)
// and hands out the area member also on error (0 first).
//
// Operations of the operations layer. Classify_SurfaceParameter (the face point
// classifier), the integrations above (the face integration), Imprint_SurfaceCurve (the
// surface-curve imprinter), Faces_Imprint_Faces (the face imprinter),
// Faces_ProjectImprint_Curves (the projecting face imprinter) and the Intersect_ and
// IntersectAndTrim_ operations (the face intersector) only pass their arguments on, in
// order, with this face first; they go through the table CurvedOperationsServices, which
// the operations layer installs, and answer its missing report and 3 (outputs emptied,
// classifications outside, shifts (0, 0), no mapper) until then. A list or array that the
// tool takes by reference and that is not given answers 2089 at once (given outputs
// emptied, no mapper), calling nothing.
//
// Check_Integrity(level, errors): `level` unused, `errors` emptied and left empty. Face's
// own check of the face in its sheet (answered); "CurvedFace does not have support
// Surface!!\n" (3077); the surface's check (2073 only warns "CurvedFace has support
// Surface with C1 discontinuties!!\n", anything else answered); every loop's check, the
// last failure answered. On a surface periodic in neither direction an inner loop's start
// is classified against the face's other loops whose (u,v) boxes hold it (and every loop
// that is not inner), the others leaving it outside themselves. Messages at error level
// unless said.
//
// File record: the entity header "CurvedFace", the Face record, the UID of the surface (0
// without one), the sense byte. Read_Native hands the face out only on success; the UID
// waits in the reference ("EntityReferenceData::Assign_EntityUID:  Reference must be NULL
// initially!\n" for a reference that is not empty) until Map_EntityReferences maps the
// Face part (its error answered) and then the surface (reported by the mapper when it maps
// to nothing or to no Surface; 0). Internal_Copy copies the Face links, the sense and the
// surface binding. Scan_SupportEntities scans the Face part, then the surface as a parent.
//
// Ownership and threads: as Face (a sheet owns its faces, a face its loops). No thread or
// lock of its own; binding may make the ChildReferenceAttribute registry on first use
// under its mutex; the collecting inquiries take an entity mark bit atomically. One
// thread works on a model at a time.
#ifndef RQ_CURVED_CURVEDFACE_H
#define RQ_CURVED_CURVEDFACE_H

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/Face.h"

namespace RQ
{

class Curve;
class CurvedCoedge;
class CurvedEdge;
class CurvedFaceIsectPoint;
class CurvedLoop;
class CurvedSheet;
class CurvedTopologyFactory;
class EntityMapper;
class Geometry;
class IntersectionCurve;
class IsectProjPoint;
class NativeFileReader;
class Projection;
class SurfaceCurve;

class CurvedFace : public Face
{
  RQ_DECLARE_CLASSID(CurvedFace)

public:
  // Creation (see above). `surface`, `edges`, `coedges`, `intervals`,
  // `surfaceCurveSenses` and `outCoedges` may be null.
  static Error Op_Create(CurvedSheet* sheet, Surface* surface, unsigned char sense, EntityList<CurvedEdge>* edges,
                         Array<unsigned char> const* edgeSenses, EntityList<CurvedCoedge>* coedges,
                         EntityList<SurfaceCurve>* surfaceCurves, Array<Interval> const* intervals,
                         Array<unsigned char> const* surfaceCurveSenses, CurvedFace** out,
                         EntityList<CurvedCoedge>* outCoedges);
  // Reads one face record (see above); `face` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** face);
  // The curved faces bound to `surface`.
  static Error Surface_Inquire_Faces(Surface const* surface, EntityList<CurvedFace>* faces);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  CurvedFace* Copy(bool share) const override;

  // Binding (see above). The surface or null, its sense into `sense` when given.
  Surface* Inquire_Surface(unsigned char* sense) const;
  Error Attach_Surface(Surface* surface, unsigned char sense);
  Error Detach_Surface();
  Error Op_Detach_Geometry() override;

  // Geometry (see above).
  Error Compute_SurfaceLimits(IntervalVector2D& box) const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  void Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const;
  void Inquire_Curves(EntityList<Curve>* curves) const;
  Error Compute_MassProperties(double density, int whatToCompute, double tolerance, bool relativeTolerance,
                               MassProperties* out) const;
  Error Compute_Area(double tolerance, bool relativeTolerance, double* area) const;

  // Classification (see above). `loops` and `shift` may be null.
  Error Classify_SurfaceParameter(Vector2D const& uv, EntityList<CurvedLoop> const* loops, SetClassification* result,
                                  Vector2D* shift) const;
  Error Classify_Loop_Parametrically(CurvedLoop const* loop, EntityList<CurvedLoop> const* loops,
                                     SetClassification* result, Vector2D* shift) const;
  Error Classify_Loop(Loop const* loop, EntityList<Loop> const* loops, SetClassification* result) const override;

  Error Op_Reverse_Orientation() override;

  // Imprinting: the new edges and faces made by cutting this face along the curve.
  Error Imprint_SurfaceCurve(SurfaceCurve* curve, Interval const* interval, EntityList<CurvedEdge>* newEdges,
                             EntityList<CurvedFace>* newFaces);
  // Imprints the two face lists on each other (on both when `mutual`); the mapper of old
  // to new entities goes to the caller, the new geometry is listed.
  static Error Faces_Imprint_Faces(EntityList<CurvedFace>* faces, EntityList<CurvedFace>* toolFaces,
                                   double tolerance, bool mutual, EntityMapper** mapper,
                                   EntityList<Geometry>* newGeometry);
  // Projects the curves onto the faces and imprints them (the model finished afterwards
  // when `finish`).
  static Error Faces_ProjectImprint_Curves(EntityList<CurvedFace>* faces, EntityList<Curve> const* curves,
                                           Projection const* projection, double tolerance, bool finish,
                                           EntityMapper** mapper, EntityList<Geometry>* newGeometry);

  // Intersections kept inside the face. `interval` and `box` may be null. The curves in
  // of IntersectAndTrim_SurfaceCurves are consumed, the inside pieces listed out.
  Error Intersect_Curve(Curve const* curve, Interval const* interval, Array<IsectProjPoint>* points) const;
  Error Intersect_SurfaceCurve(SurfaceCurve const* curve, Interval const* interval,
                               Array<CurvedFaceIsectPoint>* points) const;
  Error Intersect_Surface(Surface const* surface, IntervalVector2D const* box, double tolerance,
                          EntityList<IntersectionCurve>* curves) const;
  Error Intersect_Face(CurvedFace const* other, double tolerance, EntityList<IntersectionCurve>* curves) const;
  Error IntersectAndTrim_SurfaceCurves(EntityList<SurfaceCurve>* curves, EntityList<SurfaceCurve>* pieces) const;

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  CurvedFace* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // Made only by the factory, Op_Create, Read_Native and Internal_Copy: empty, sense 0,
  // no surface; the reference's owner is the face. The destructor drops the reference.
  CurvedFace();
  ~CurvedFace() override;

  static EntityExtentBox Compute_ExtentBox(CurvedFace const* face);

  unsigned char sense_ = 0;
  ParentReference<Surface> surface_;

  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
