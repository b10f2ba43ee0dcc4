// CurvedEdgeFaceLocator: where the face of a coedge belongs in the radial ring of coedges
// around a curved edge. The answer is the coedge of the edge after which the placed
// coedge is to be inserted: the one whose face is the radial predecessor of the placed
// face. CurvedEdge::Locate_Face reaches it through CurvedOperationsServices, which the
// operations layer fills; the edge's integrity check uses the side test and the between
// test for the order of its faces.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types.
//
// The side test (CurvedFace_Compute_FaceOnLeft) compares, at one point of the edge, the
// directions in which two faces leave it: the y axes of the coedges' frames
// (CurvedCoedge::Compute_Frame). C's face is left of X's when (yX x yC).e > 0, e being the
// edge's own direction (X's frame axis, turned back when X runs against its edge); same
// side when yX.yC > 0. Two faces leaving in one direction (|sine| <= 1e-11) are tangent:
// two coedges of one face overlap at once; otherwise the first distinct points along the
// bisector of the two directions, starting at the edge tolerance of X's edge and growing
// by 1.097 at most 100 times, decide with the faces' own frames there; faces still
// tangent there, or a search that finds nothing, overlap. The placed coedge may lie on
// another edge: the parameter is carried over proportionally, or by projection onto the
// placed coedge's edge curve when the two points are farther apart than ten times the
// large same-point tolerance.
//
// Errors (0 on success). Locate_Face: 3099 (Overlapping_faces, "Faces overlap and cannot
// be geometrically distinguished") when the placed face overlaps a face of the edge, or
// two consecutive faces of the ring overlap each other, with the warning of Report_Overlap
// and the error record naming the edge, the edge point and both faces; 3074
// (Invalid_topology) when no pair of consecutive faces accepts it ("INTERNAL ERROR:
// CurvedEdgeFaceLocator::Locate_Face:  Could not locate CurvedFace!\n      - Point on
// CurvedEdge    = %s\n", error level, the record naming the edge, the placed face and the
// point); 3077 (Missing_geometry) for an edge without curve; the code of a frame
// evaluation that fails, with the record naming the edge, the face and the edge point.
// Every operation clears the error record on entry. On failure the output coedge is null,
// or the overlapping coedge for 3099.
//
// The projection trees of the first-distinct search are built per call and deleted before
// it returns (CurvedFace_Create_ProjectionBSPTree hands its tree to the caller, who
// deletes it). Threads: only topology and geometry are read; calls may run concurrently
// on models that are not being changed.
#ifndef RQ_OPERATIONS_CURVEDEDGEFACELOCATOR_H
#define RQ_OPERATIONS_CURVEDEDGEFACELOCATOR_H

#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"

namespace RQ
{
class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class EntityError;
class IsectProjPoint;
class Vector3D;
} // namespace RQ

class ProjectionBSPTree;

class CurvedEdgeFaceLocator
{
public:
  CurvedEdgeFaceLocator() = delete;

  // The coedge of `edge` after which `coedge` belongs in the ring (`side` is not
  // consulted). The placed coedge itself is left out when it lies on `edge`; with no other
  // coedge the answer is the edge's first coedge (null without coedges), with one other
  // coedge that coedge (unless the faces overlap).
  static RQ::Error Locate_Face(RQ::CurvedEdge const* edge, RQ::CurvedCoedge const* coedge, unsigned char side,
                               RQ::CurvedCoedge** after, RQ::EntityError& error);

  // The face of `coedge` against the radially consecutive faces of `first` and `second`
  // at parameter t of their edge: In between them, On overlapping one of them (named in
  // `overlapping`), Out otherwise.
  static RQ::Error CurvedFace_Compute_BetweenFaces(RQ::CurvedCoedge const* coedge, RQ::CurvedCoedge const* first,
                                                   RQ::CurvedCoedge const* second, double t,
                                                   RQ::SetClassification* result, RQ::CurvedCoedge** overlapping,
                                                   RQ::EntityError& error);

  // The side test of the face of `coedge` against the face of `other`, at parameter t of
  // the edge of `other`.
  static RQ::Error CurvedFace_Compute_FaceOnLeft(RQ::CurvedCoedge const* coedge, RQ::CurvedCoedge const* other,
                                                 double t, bool* left, bool* sameSide, bool* overlap,
                                                 RQ::EntityError& error);

  // The nearest points of the two faces, probed along `direction` from `origin`, that lie
  // farther apart than `tolerance` (the last pair found when none does). 3099 when no
  // probe reaches both faces; the error of a tree that cannot be built.
  static RQ::Error CurvedFace_Compute_FirstDistinctParameter(RQ::CurvedFace const* face, RQ::CurvedFace const* other,
                                                             RQ::Vector3D const& origin,
                                                             RQ::Vector3D const& direction, double tolerance,
                                                             RQ::IsectProjPoint& points);

  // A built projection tree over the face, owned by the caller; null with the error stored
  // (when `error` is given) and logged when it cannot be made.
  static ProjectionBSPTree* CurvedFace_Create_ProjectionBSPTree(RQ::CurvedFace const* face, RQ::Error* error);

  // The closest point of the tree to `point`; true when it lies on a curved face.
  static bool CurvedFaceProjectionBSPTree_Compute_CoordMinimumDistance(ProjectionBSPTree const* tree,
                                                                      RQ::Vector3D const& point,
                                                                      RQ::IsectProjPoint& result);

  // Fills the error record for the overlapping faces of `coedge` and `other` (the edge of
  // `other`, both faces and its point at t, the code) and logs the warning that names
  // them.
  static void Report_Overlap(RQ::CurvedCoedge const* coedge, RQ::CurvedCoedge const* other, double t, RQ::Error code,
                             RQ::EntityError& error);
};

#endif
