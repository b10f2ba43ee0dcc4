// MeshModelImprinter: imprints one faceted model (the tool) on another (the target). It
// finds where the planar faces and straight edges of the two MeshModels meet, splits
// edges and faces of the target (and, with imprintTool, of the tool) so that their
// intersection becomes a chain of edges in each imprinted model, and records which target
// entity coincides with, or lies on, which tool entity. The record is an EntityMapper from
// target entities to tool entities: target MeshVertex -> the tool MeshVertex, MeshEdge or
// MeshFace it lies on; target MeshEdge -> the tool MeshEdge it coincides with, or the tool
// MeshFace it lies in; target MeshFace -> the coincident tool MeshFace. With imprintTool
// every pairing is between vertices and between edges (and coincident faces).
//
// Use: the two static entry points. Every other operation is a step of one imprint and
// runs on a local imprinter that lives for that one call.
//
// Ownership: both models and all their entities stay the caller's and are changed in
// place; the map handed back is allocated here and owned by the caller, who deletes it.
// Errors: a bool result, true on success; what the steps changed before a failure stays
// in the models, and the map holds the pairings made so far. Messages go to the error
// logger.
// Threads: no lock; the models must not be used by another thread during a call. The sort
// axis of the comparators is per thread, so imprints on several threads sort
// independently.
#ifndef RQ_MESH_MESHMODELIMPRINTER_H
#define RQ_MESH_MESHMODELIMPRINTER_H

#include "rq/base/Array.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQ
{

class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshLoop;
class MeshModel;
class MeshString;
class MeshVertex;
class Topology;

// One coincidence found by an edge pass. edgeSide is the edge-model entity (the MeshEdge
// crossed in its interior, or a MeshVertex; after the edge is split, the new vertex);
// faceSide the face-model entity it lies on (a MeshFace interior, a MeshEdge or a
// MeshVertex). parameter runs from 0 at the edge's start vertex to 1 at its end, -100 for
// a vertex in a face interior. The surface parameters and normal are interpolated on the
// face at the point: (-1, -1) and (-1, -1, -1) when faceSide is no face, a zero normal when
// the point is farther than the tolerance from the face.
struct MeshIntersectionPoint
{
  Topology* edgeSide = nullptr;
  Topology* faceSide = nullptr;
  double parameter = -100.0;
  Vector2D surfaceParameters = Vector2D(-200.0, -200.0);
  Vector3D surfaceNormal = Vector3D(0.0, 0.0, 0.0);
};

class MeshModelImprinter
{
public:
  // Sets *pairs to null. With exactly one tool: Faces_Imprint_Faces with that tool. Any
  // other count logs "INTERNAL ERROR:  MeshModelImprinter::Model_Imprint_Models:  Cannot
  // currently handle %d tool MeshModels!" and answers false.
  static bool Model_Imprint_Models(MeshModel* target, EntityList<MeshModel> const* tools, double tolerance,
                                   bool imprintTool, EntityMapper** pairs);
  // One imprint of the tool on the target. *pairs stays null when the target's box grown
  // by the tolerance misses the tool's box (true, nothing changed) or when expanding a
  // compressed model fails (false); otherwise it is a new map holding the vertex, edge
  // and face pairings, also when the result is false.
  static bool Faces_Imprint_Faces(MeshModel* target, MeshModel* tool, double tolerance, bool imprintTool,
                                  EntityMapper** pairs);

private:
  // Tests step through single operations of one imprint.
  friend struct MeshModelImprinterTestAccess;

  // Empty references, tolerance 0, imprintTool false, four empty maps (false, false),
  // empty face lists, no strings, two tracking edge trees and no face tree. The
  // destructor deletes no topology and no string; it deletes the surface vertices still
  // pending for singular loops (left when a step failed before letting them go).
  MeshModelImprinter();
  ~MeshModelImprinter();
  MeshModelImprinter(MeshModelImprinter const&) = delete;
  MeshModelImprinter& operator=(MeshModelImprinter const&) = delete;

  // ---- Vertex pairing: the two edge passes (MeshModelImprinter_EdgePasses.cpp) ----
  bool ImprintAndPairVertices();
  bool IntersectFacetsWithEdges(MeshModel* faceModel, MeshModel* edgeModel, bool pass1);
  bool CompareEdgeToFacet(MeshEdge* edge, MeshFace* face, Array<MeshIntersectionPoint>& points, bool pass1);
  bool CompareEdgeToCoedgeOfFacet(MeshEdge* edge, MeshCoedge* coedge, Array<MeshIntersectionPoint>& points,
                                  bool pass1);
  bool CompareVertexToFacet(MeshVertex* vertex, MeshEdge* edge, MeshFace* face, double parameter,
                            Vector3D const& point, bool interior, bool pass1, Array<MeshIntersectionPoint>& points);
  bool RecordVertexOnFace(MeshVertex* vertex, MeshEdge* edge, Topology* hit, double parameter,
                          Vector2D const& surfaceParameters, Vector3D const& normal, Vector3D const& point,
                          bool interior, bool pass1, Array<MeshIntersectionPoint>& points);

  // ---- Face-point classification (MeshModelImprinter_Classify.cpp) ----
  SetClassification FVClassification(MeshFace* face, Vector3D const& point, bool pass1, Topology** hit);
  bool MeshFace_Compute_SurfaceVertexGeometry(MeshFace* face, Vector3D const& point, Vector2D& surfaceParameters,
                                              Vector3D& normal);

  // ---- Records into topology (MeshModelImprinter_PostProcess.cpp) ----
  bool PostProcessONVertices(bool pass1, Array<MeshIntersectionPoint>& points);
  bool Face_Insert_InteriorSingularLoop(MeshFace* face, Vector3D const& point, Vector2D const& surfaceParameters,
                                        Vector3D const& normal, MeshVertex** vertex);
  // AddToONVertices12 of an edge-model vertex lying at a face-model vertex. With
  // imprintTool, when the face-model vertex has another partner already, the edge-model
  // vertex is left as it is if it has a partner too, else paired with a new face-model
  // vertex at its point, in the face of the face-model vertex that holds the point; false
  // (logged) when no such face lies within the tolerance.
  bool Pair_VertexAtVertex(MeshVertex* edgeVertex, MeshVertex* faceVertex, bool pass1);
  // A partner of the vertex (of the target when inTarget, else of the tool) in the vertex
  // pairing, other than `other`; null when none.
  Topology* Partner_OtherThan(MeshVertex const* vertex, bool inTarget, MeshVertex const* other) const;

  // ---- Pair recording (MeshModelImprinter_Pairs.cpp) ----
  void AddToONVertices12(MeshVertex* a, MeshVertex* b, bool firstIsTarget);
  void AddToVONTopology12(Topology* a, Topology* b, bool firstIsTarget);
  void AddToONEdges12(MeshEdge* targetEdge, MeshEdge* toolEdge);
  void AddToEONTopology12(MeshEdge* targetEdge, Topology* tool);
  void AddToONFaces12(MeshFace* targetFace, MeshFace* toolFace);
  // The partner of a target entity in a map, null when none (a partner that is no
  // topology is logged and counts as none).
  static Topology* Partner(EntityMapper const& map, Entity const* entity);

  // ---- Edge imprinting (MeshModelImprinter_Edges.cpp) ----
  bool ImprintAndPairEdges();
  bool ImprintFaces(MeshFace* a, MeshFace* b);
  bool ImprintEdgeInFaces(MeshFace* a, MeshFace* b, MeshVertex* p, MeshVertex* q, bool alongToolEdgesOnly);
  bool ImprintEdgeInFirstFace(MeshFace* a, MeshFace* b, MeshVertex* p, MeshVertex* q, bool alongToolEdgesOnly);
  int MeshVertex_Inquire_NumEdgesRepresentingFaceIntersections(MeshVertex const* v, MeshFace const* a,
                                                               MeshFace const* b) const;
  bool PairFaces();
  MeshFace* MeshFace_Inquire_TangentMeshFace(MeshFace const* f) const;

  // ---- Edge insertion (MeshModelImprinter_Join.cpp) ----
  bool VerticesInquireJoinableCoedges(MeshFace* face, MeshVertex* a, MeshVertex* b, MeshLoop** loopA,
                                      MeshCoedge** coedgeA, MeshLoop** loopB, MeshCoedge** coedgeB);
  bool MeshFace_Locate_LineAtMeshVertex(MeshFace* face, MeshVertex* vertex, Vector3D const& direction,
                                        MeshLoop** loop, MeshCoedge** coedge, SetClassification* classification);
  bool MeshCoedge_Locate_Line(MeshCoedge* coedge, Vector3D const& direction, MeshCoedge** found,
                              SetClassification* classification);
  bool JoinCoedges(MeshLoop* loopA, MeshCoedge* coedgeA, MeshLoop* loopB, MeshCoedge* coedgeB, bool inTarget,
                   MeshEdge** edge);
  bool Faces_Orient_IntersectionEdge(MeshFace* a, MeshFace* b, MeshEdge* edge);

  EntityReference<MeshModel> targetModel;
  EntityReference<MeshModel> toolModel;
  double tolerance = 0.0;
  bool imprintTool = false;
  EntityMapper vertexPairs;
  EntityMapper edgePairs;
  EntityMapper facePairs;
  EntityMapper pendingSurfaceVertices;
  EntityList<MeshFace> newTargetFaces;
  EntityList<MeshFace> newToolFaces;
  MeshString* targetIntersectionString = nullptr;
  MeshString* toolIntersectionString = nullptr;
  ProjectionBSPTree targetEdgeTree;
  ProjectionBSPTree toolEdgeTree;
  ProjectionBSPTree* faceTree = nullptr;
  MeshFace const* faceTreeFace = nullptr;
};

} // namespace RQ

#endif
