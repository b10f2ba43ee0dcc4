// CurvedLoop: a loop of curved topology, the realisation of Loop: a closed ring of curved
// coedges bounding a curved face, or a singular loop of one vertex. It adds no data.
// Run-time type "CurvedLoop" (parent Loop), description "Curved Loop", curved topology,
// the curved family's factory (whose Construct_Loop makes one).
//
// Kinds (Loop::Inquire_TopologicalType): 0 the face's outer loop, 1 an inner loop, 2 a
// singular loop. In the face's (u,v) plane seen from the face's side (the signed area
// negated for face sense 1) the outer loop runs counter-clockwise, inner loops clockwise.
//
// Op_Create(face, outer, edges, orientations, coedges, surfaceCurves, intervals,
// surfaceCurveSenses, loop, createdCoedges) builds a loop from oriented edges. `edges` and
// `orientations` (one byte per edge: 0 when the loop runs from the edge's start to its
// end) are required; `coedges` (may be null; per edge null or the coedge after which the
// new one goes around an edge with two or more uses); `surfaceCurves` (required unless
// `edges` is empty; null entries leave that coedge unbound); `intervals` and
// `surfaceCurveSenses` (may be null: no interval, sense 0). A null face or edge, or a
// given list of another length than `edges`, is refused with 2089 (Invalid_specification)
// before anything is made. Then the uses must chain, the last edge's end meeting the
// first one's start; at the first mismatch it logs
// "CurvedLoop::Op_Create:  oriented edges do not share vertices!!!\n" and
// "\tVertex %p %s !=\n\tVertex %p %s\n" (use i's start vertex and point, use i-1's end
// vertex and point; both error level) and answers 3074 with nothing made. Then the loop
// is stored in `loop`, Loop::Op_Create links it into the face and makes the coedges
// (placement around crowded edges may be deferred), the surface curves are bound in edge
// order (the first failure stops the binding), deferred coedges are relocated around
// their edges and the shells merged as Loop::Op_Create asked. A failure kills the loop
// and clears `loop` (a shell merge's failure after relocation is answered with the loop
// kept). `createdCoedges` (may be null; emptied first) lists the coedges in edge order
// when the loop survives, else stays empty. Op_CreateSingular: a singular loop of the
// vertex on the face (2089 for a null face or vertex); on failure killed and `loop`
// cleared.
//
// Create_RectTrimmedSurface(face, box, edges, orientations, loop): the outer loop of the
// (u,v) rectangle `box` on the face's surface over the caller's edges, one per side made.
// Sides in order bottom (v low, +u), right (u high, +v), top (v high, -u), left (u low,
// -v), each skipped when it collapses into a pole that the box reaches, and a SeamCurve
// instead of an isoparameter curve where the box spans a closed direction whole. Each
// edge without a curve gets its side curve; a start vertex at exactly (0, 0, 0) is moved
// onto its side curve; a face of sense 1 reverses the loop; Soften_Seams ends it. 3077
// without a surface; the first error is answered. Create_FullSurface(face, loop) makes
// the vertices (at the origin, independent boundaries) and the edges (each alone in a new
// string, seams shared) for the surface's whole parameter range and hands them to
// Create_RectTrimmedSurface; 3077 without a surface, 3074 for a face in no model. Side
// curves that end up bound to nothing are deleted.
//
// Soften_Seams (after a rectangle loop, and by the pole and seam improvement): a string
// edge used by one face that is an interior candidate is taken out of its string into the
// face's sheet; an independent start vertex that is an interior candidate has its owner
// recomputed. The first failure is answered.
//
// Op_Reverse_Orientation: Loop's reversal, then every surface-curve sense flipped.
// Compute_SurfaceLimits: the union of the coedges' (u,v) boxes (the last coedge error
// remembered), clipped to the surface limits in each direction that is not periodic;
// 3081 for a singular loop, 3077 without a surface; a box that clipping empties logs
// "INTERNAL ERROR:  CurvedLoop::Compute_SurfaceLimits:  CurvedLoop limits do not overlap
// Surface limits!\n\tCurvedLoop limits = %s\n\tSurface limits = %s\n" and answers 2051.
// Compute_Orientation: the flags from the loop's signed (u,v) area (counter-clockwise
// when positive, approximately zero, not closed), computed by the loop integration of
// the operations layer through CurvedOperationsServices (its missing report and 3 until
// that is installed). Inquire_ExtentBox: a singular loop's vertex point (3074 unless one
// vertex), else the box of the surface over the loop's (u,v) box truncated to one period
// (the whole surface's box when that equals its limits or the (u,v) box fails; a temporary
// B-spline patch otherwise).
//
// Euler operators binding the new edge's two coedges to `curve` over `interval` (the
// coedge of sense 0 gets `sense`, the other the opposite, the opposite one bound first)
// and then making the edge's curve (CurvedEdge::CreateAndAttach_Curve); 3074 where a
// singular loop does not have one vertex; every error answered at once.
// Euler_Kill_AndMakeEdge joins `otherLoop` into this loop (a MergeEvent of the loops
// first, ChangeEvents on both vertices last). Euler_Make_EdgeAndVertex adds a dangling
// edge to a new vertex at `point` (set without an event; a ChangeEvent on the old vertex
// last). Euler_Make_EdgeAndFace splits the face; the new face takes this face's surface
// and sense (3077 without one), the counter-clockwise loop becomes the new face's outer
// loop (warnings "CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created zero area
// face!\n  ==> Bypassing additional processing of Loops!\n" and "... - Unexpectedly
// created two clockwise loops!\n  ==> Bypassing additional processing of Loops!\n"; an
// open loop logs "INTERNAL ERROR - CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly
// created open loop!\n" and answers 3074), the old face's other loops that now lie in
// the new face (same period) move there, then a SplitEvent of the faces and ChangeEvents
// on the vertices.
//
// Check_Integrity(level, errors): `level` unused, `errors` emptied and left empty. Each
// coedge's check (the last failure answered); a singular loop then only checks that its
// face lists it (the face cannot classify a singular loop).
// Otherwise the orientation: not closed warns "Loop is not closed!\n" (an outer loop then
// answers 0); "Loop has approximately zero area!\n" (3083); "Loop orientation
// incorrect!\n" (3074). An inner loop must be in its face ("Cannot find this Loop in
// owning Face!\n", 3074) and classify inside the face's other loops ("Interior CurvedLoop
// not in CurvedFace interior!\n", "Interior CurvedLoop in wrong period of periodic
// Surface!\n", 3074). Messages at error level unless said.
//
// File record: the entity header "CurvedLoop", then the Loop record. Read_Native hands the
// loop out only on success; Loop::Map_EntityReferences resolves the links. Internal_Copy
// and the copy operations copy the four Loop links (remapped by the copier).
// Internal_Transform moves nothing (0).
//
// Ownership and threads: as Loop (a face owns its loops, a loop its coedges). No thread
// or lock of its own; one thread works on a model at a time.
#ifndef RQ_CURVED_CURVEDLOOP_H
#define RQ_CURVED_CURVEDLOOP_H

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Loop.h"

// The pole and seam improvement softens the seams of every loop of a model.
class CurvedModelAssembler;

namespace RQ
{

class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class CurvedModel;
class CurvedSheet;
class CurvedTopologyFactory;
class CurvedVertex;
class NativeFileReader;
class SurfaceCurve;

class CurvedLoop : public Loop
{
  RQ_DECLARE_CLASSID(CurvedLoop)

public:
  // Creation (see above).
  static Error Op_Create(CurvedFace* face, bool outer, EntityList<CurvedEdge> const* edges,
                         Array<unsigned char> const* orientations, EntityList<CurvedCoedge> const* coedges,
                         EntityList<SurfaceCurve> const* surfaceCurves, Array<Interval> const* intervals,
                         Array<unsigned char> const* surfaceCurveSenses, CurvedLoop** loop,
                         EntityList<CurvedCoedge>* createdCoedges);
  static Error Op_CreateSingular(CurvedFace* face, CurvedVertex* vertex, CurvedLoop** loop);
  static Error Create_RectTrimmedSurface(CurvedFace* face, IntervalVector2D const& box,
                                         EntityList<CurvedEdge> const& edges,
                                         Array<unsigned char> const& orientations, CurvedLoop** loop);
  static Error Create_FullSurface(CurvedFace* face, CurvedLoop** loop);
  // Reads one loop record (see above); `loop` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** loop);

  // Copy the Loop links.
  CurvedLoop(CurvedLoop const& other);
  CurvedLoop& operator=(CurvedLoop const& other);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  CurvedLoop* Copy(bool share) const override;

  // The Loop links and lists as curved entities.
  using Loop::Inquire_Coedges;
  using Loop::Inquire_Vertices;
  CurvedFace* Inquire_Face() const;
  CurvedSheet* Inquire_Sheet() const;
  CurvedModel* Inquire_Model() const;
  CurvedCoedge* Inquire_FirstCoedge() const;
  CurvedVertex* Inquire_FirstVertex() const;
  CurvedLoop* Inquire_NextInFace() const;
  void Inquire_Coedges(EntityList<CurvedCoedge>* coedges, int* count) const;
  void Inquire_Vertices(EntityList<CurvedVertex>* vertices, int* count) const;

  // Geometry of the loop (see above).
  Error Compute_SurfaceLimits(IntervalVector2D& box) const;
  Error Compute_Orientation(bool* counterClockwise, bool* zeroArea, bool* open) const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  Error Op_Reverse_Orientation() override;

  // Euler operators with the new edge's geometry (see above).
  Error Euler_Kill_AndMakeEdge(CurvedCoedge* coedge, CurvedLoop* otherLoop, CurvedCoedge* otherCoedge,
                               SurfaceCurve* curve, Interval const* interval, unsigned char sense,
                               CurvedEdge** edge);
  Error Euler_Make_EdgeAndVertex(CurvedCoedge* coedge, SurfaceCurve* curve, Interval const* interval,
                                 unsigned char sense, Vector3D const& point, CurvedEdge** edge,
                                 CurvedVertex** vertex);
  Error Euler_Make_EdgeAndFace(CurvedCoedge* coedge, CurvedCoedge* otherCoedge, SurfaceCurve* curve,
                               Interval const* interval, unsigned char sense, CurvedEdge** edge,
                               CurvedFace** face);

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  // The same check, the loop classified inside `others` (loops of its face, itself not
  // among them) instead of inside all the face's other loops; null: as Check_Integrity.
  // The face's check hands in the loops that can hold the loop's start.
  Error Check_IntegrityAmong(EntityList<CurvedLoop> const* others) const;

protected:
  CurvedLoop* Internal_Copy() const override;
  // Nothing to move; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // Made only by the factory, the creations above, Read_Native and Internal_Copy.
  CurvedLoop();
  ~CurvedLoop() override;

  // Seam softening (see above).
  Error Soften_Seams();
  static EntityExtentBox Compute_ExtentBox(CurvedLoop const* loop);

  friend class CurvedTopologyFactory;
  friend class ::CurvedModelAssembler;
};

} // namespace RQ

#endif
