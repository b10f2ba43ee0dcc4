// CurvedTopologyProjectionBSPTreeWrapper: fills a projection tree from curved topology.
//
// Add_Entity, by class (entity = the topology handed in):
//   - CurvedModel: every edge (edge step without coedge, sub-entity the edge), then every
//     face (face step, sub-entity the face);
//   - CurvedSheet: for each face, each of its coedges (edge step on the coedge's edge with
//     that coedge, sub-entity the coedge), then the face (sub-entity the face); an edge
//     shared by two faces is added once per coedge;
//   - CurvedString: every edge (sub-entity the edge);
//   - CurvedFace: each coedge (sub-entity the coedge), then the face (no sub-entity);
//   - CurvedEdge: the edge step (no sub-entity); CurvedVertex: one ProjectionCurvedVertex.
// Vertices are never added for the larger entities: the edge segments' end flags stand for
// them. Another class logs "CurvedTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported
// topology class (%s)\n" and answers Invalid_entity (2088).
//
// Edge step (ProjectionBSPTree_Add_CurvedEdge): the edge's B-spline form in Bezier basis
// (the curve itself when it is one and the edge takes all of it, else a copy over the
// edge's range that goes to the tree's temporary entities), one ProjectionCurvedEdgeBezierSeg
// per piece; interior piece ends are candidate points only on polylines.
// Face step (ProjectionBSPTree_Add_CurvedFace): the surface limited to the face's loops
// (whole periods and near-full ranges widened to the full range; zero-width limits logged
// as a warning and replaced by the full limits), in Bezier basis (the surface itself when
// it is one and the face covers it), one ProjectionCurvedFaceBezierPatch per patch and,
// across C1 creases of the B-spline used, one ProjectionCurvedFaceIsoparmBezierSeg per
// segment of each interior knot line. No boundary lines: the coedges give the boundary.
// Missing curve or surface: Missing_geometry (3077). The conversion's, Use_BezierBasis's,
// the pre-split's and the crease query's failures are returned (a form made is then
// deleted); a conversion that answers 0 without a form gives Insufficient_memory (2).
//
// All stop at the first failure and return it, leaving the objects already added.
// Stateless; no lock of its own.
#ifndef RQ_CURVED_CURVEDTOPOLOGYPROJECTIONBSPTREEWRAPPER_H
#define RQ_CURVED_CURVEDTOPOLOGYPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class Entity;
class Topology;
} // namespace RQ

class ProjectionBSPTree;

class CurvedTopologyProjectionBSPTreeWrapper
{
public:
  CurvedTopologyProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Topology const* topology);

  static RQ::Error ProjectionBSPTree_Add_CurvedEdge(ProjectionBSPTree* tree, RQ::CurvedEdge const* edge,
                                                    RQ::CurvedCoedge const* coedge, RQ::Entity const* entity,
                                                    RQ::Entity const* subEntity);
  static RQ::Error ProjectionBSPTree_Add_CurvedFace(ProjectionBSPTree* tree, RQ::CurvedFace const* face,
                                                    int extraUKnots, int extraVKnots, RQ::Entity const* entity,
                                                    RQ::Entity const* subEntity);
};

#endif
