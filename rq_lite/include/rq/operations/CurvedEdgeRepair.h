// CurvedEdgeRepair: conditions the support geometry of one curved edge, the edge's 3-D
// curve and the surface curves of its coedges. Every support curve is run through curve
// repair (smooth pieces in Bezier form); the edge is split into one edge per curve piece;
// every coedge of every resulting edge gets the surface-curve piece that matches its
// edge's curve piece; each coedge's surface curve is then made to agree with its edge's
// curve (surface-curve repair); and the vertices are moved to where the geometry ends.
//
// The class stands outside namespace RQ and works on the RQ curved topology. The entry
// point is the static Repair; a repair object lives only inside one call of it and is not
// reused.
//
// Repair flags (a bit set, the value model repair passes down):
//   1  surface curves lead: for an edge with exactly one coedge that has a surface curve,
//      a disagreement between the numbers of curve and surface-curve pieces is settled by
//      rebuilding the edge's curves from the surface curve; coedge conditioning then does
//      not trust the 3-D curve over the surface curve;
//   8  the edge's curve is repaired with the exact B-spline copy of a curve that is not a
//      B-spline (curve-repair option 7 instead of 6).
// Senses are bytes: 0 runs with the topology that holds the geometry, any other value
// against it (edge curve relative to the edge, coedge relative to its edge, surface curve
// relative to its coedge).
//
// Ownership: the edge, its coedges and vertices belong to the model and are changed in
// place. The repair object binds the edge's old curve and the coedges' old surface curves
// (BindingEntityReference) so that they survive being detached and re-attached; releasing
// those references at the end frees an old curve that no topology took back. New curves
// and surface curves are made by curve repair and belong to the topology once attached;
// those left unattached by a failed geometry stage or a failed replacement are deleted by
// it. Destroying a repair object deletes no geometry of its own accord.
//
// Errors: every operation but the constructors returns an Error (0 on success): 3077
// (Missing_geometry: "Topology is missing support Geometry") for a coedge whose face has no
// surface and for an edge with neither a curve nor a surface curve to rebuild it from;
// otherwise the code of the curve repair, surface-curve repair, curve creation, detach,
// attach, split or vertex update that failed. A failed geometry stage leaves the topology
// untouched; a failed replacement can leave the edge or some coedges without geometry or
// partly split (Repair reports it; model repair deals with the faces around the edge).
// Updating an edge's two vertices reports the first failure, also when the other update
// succeeds.
// Messages go to the error logger at information level (the counts of deleted and
// generated support curves and the closing "-------- Finished repairing CurvedEdge %p%s
// --------\n").
//
// Threads: runs on the caller's thread and changes the model in place; no lock of its own.
// A model must not be repaired from two threads at once.
#ifndef RQ_OPERATIONS_CURVEDEDGEREPAIR_H
#define RQ_OPERATIONS_CURVEDEDGEREPAIR_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/curves/Curve.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class CurvedEdge;
class CurvedVertex;
} // namespace RQ

class CurvedEdgeRepair
{
public:
  // The repair flags.
  static constexpr int Flag_SurfaceCurvesLead = 1;
  static constexpr int Flag_BSplineCopy = 8;

  // Repairs `edge` under `flags`: the geometry stage, the replacement on the topology when
  // something changed and nothing failed, the conditioning of every coedge of the edge and
  // of the edges split off it, and, for an edge that was the only edge of its string, the
  // separation of that string at vertices bent by 1 degree or more. Stages after a failure
  // run only as described above; the last failure's code is returned.
  static RQ::Error Repair(RQ::CurvedEdge* edge, int flags);

  // Makes one coedge's surface curve and its edge's curve agree (surface-curve repair on
  // the face's surface, tolerance 10 x LargeSamePoint_), attaching what it rebuilds and
  // refreshing the edge's vertices. An IntersectionCurve surface curve is left alone.
  // `changed` says whether a replacement was made.
  static RQ::Error Coedge_Condition_Curve(RQ::CurvedCoedge* coedge, int flags, bool* changed);

  // One coedge's geometry as found when the repair object was made.
  class CoedgeRepairData
  {
  public:
    // Reads the coedge's surface curve, its sense and the coedge's sense; a null coedge
    // gives an empty record with both senses 0.
    explicit CoedgeRepairData(RQ::CurvedCoedge* coedge = nullptr);

    // The number of new surface curves when there are any, else 1 while the old surface
    // curve is alive, else 0.
    int Inquire_SurfaceCurveCount() const;

    RQ::CurvedCoedge* coedge = nullptr;
    unsigned char surfaceCurveSense = 0;
    RQ::BindingEntityReference<RQ::SurfaceCurve> oldSurfaceCurve;
    // The coedge interval on the old surface curve, restored when the old surface curve is
    // put back; invalid without one.
    RQ::Interval oldSurfaceCurveLimits = RQ::Interval::Invalid();
    unsigned char coedgeSense = 0;
    bool compatible = false;
    // Replacement pieces in order along the surface curve's parameter; empty: the old
    // surface curve stays.
    RQ::EntityList<RQ::SurfaceCurve> newSurfaceCurves;
  };

  // Reads the edge's curve and sense and makes one record per coedge, in the order
  // Edge::Inquire_Coedges lists them.
  explicit CurvedEdgeRepair(RQ::CurvedEdge* edge);
  ~CurvedEdgeRepair() = default;
  CurvedEdgeRepair(CurvedEdgeRepair const&) = delete;
  CurvedEdgeRepair& operator=(CurvedEdgeRepair const&) = delete;

  // The geometry stage: repairs the curve and the surface curves into the new lists (an
  // edge or coedge on part of its curve has only that part repaired, so that the pieces
  // end where it does), rebuilds the curves from a surface curve where the counts call
  // for it, and marks the records whose piece count matches the curve's compatible
  // (deleting the pieces of the others). `changed` says whether new geometry was made. On
  // failure every new curve and surface curve is deleted; the topology is never touched.
  RQ::Error Edge_Repair_Geometry(int flags, bool* changed);

  // Puts the new geometry on the topology: detaches the old geometry, splits the edge
  // into one edge per curve piece (the new edges and vertices into the lists, emptied
  // first), attaches the pieces in order along the curve and along each loop, and moves
  // the vertices to the ends of their curves. An old curve or surface curve that is put
  // back goes back over the limits it had.
  RQ::Error Edge_Replace_Geometry(RQ::EntityList<RQ::CurvedEdge>* newEdges,
                                  RQ::EntityList<RQ::CurvedVertex>* newVertices);

  // The number of new curves when there are any, else 1 while the old curve is alive,
  // else 0.
  int Inquire_CurveCount() const;

  // Deletes the new curves and surface-curve pieces that no topology binds (after a failed
  // replacement) and drops them from the lists; the old geometry is left to its references.
  void Delete_Untaken();

  RQ::CurvedEdge* edge = nullptr;
  // Sense of the edge's curve; replaced when the curves are rebuilt from a surface curve.
  unsigned char curveSense = 0;
  RQ::BindingEntityReference<RQ::Curve> oldCurve;
  // The edge's limits on the old curve, restored when the old curve is put back (a trimmed
  // edge stays trimmed); invalid without one.
  RQ::Interval oldCurveLimits = RQ::Interval::Invalid();
  // Replacement curves in order along the curve's parameter; empty: the old curve stays.
  RQ::EntityList<RQ::Curve> newCurves;
  RQ::Array<CoedgeRepairData> coedgeRecords;
};

#endif
