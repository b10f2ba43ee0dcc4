// BSplineSurfaceProjectionBSPTreeWrapper: fills a projection tree with the objects of one
// B-spline surface: one ProjectionBezierPatch per Bezier patch (v index outer, u index
// inner), the isoparameter segments of its four borders and, in each direction in which
// the surface has a C1 discontinuity, the isoparameter segments at every interior break
// point of that direction (creased or not), all with entity the given surface and no
// sub-entity (SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve).
//
// A surface in Bezier basis added with no extra knots is used directly: its patches are
// the surface's own. Otherwise a copy (EntityCopier::Copy; none gives Insufficient_memory,
// 2) is converted to Bezier basis (its failure returned, the copy deleted), each piece is
// cut into nu + 1 (u) and nv + 1 (v) equal parts by BSplineSurface_PreSplit (any failure
// there gives Insufficient_memory) and the copy is handed to the tree as a temporary
// entity, so that the patches live as long as the tree. The interior segments of a copy
// lie at its break points, the inserted ones included.
//
// BSplineSurface_PreSplit (surface in Bezier basis, nu, nv): the pieces of u, from the
// last to the first, each wider than 10 equivalent-knot tolerances of the B-spline, get
// nu knots at equal steps (BSplineSurface::Add_Knot); then the pieces of v with nv. The
// first failure of Add_Knot is returned; pieces no wider than that are left whole.
//
// Sharing: with the thread's part sharing on (ProjectionBSPTree::Set_PartSharing) and a
// tree that tracks no entities, the copy and the isoparameter curves (with their forms)
// are shared: they depend on the surface's B-spline data and the extra knots alone, so the
// thread keeps those of the last few surfaces with a bit copy of the data and the counts,
// and a surface whose data and counts are the same bit for bit gets the kept ones (listed
// on the tree as shared temporary entities, in the order of making) instead of new ones.
// The objects, their order, boxes and flags are the same either way. Parts are kept only
// when the whole fill succeeded; they live until another eight have been made on the
// thread, or the thread ends, and while a tree lists them.
//
// No lock, nothing logged; the first failure is returned, objects already added stay in
// the tree.
#ifndef RQ_SURFACES_BSPLINESURFACEPROJECTIONBSPTREEWRAPPER_H
#define RQ_SURFACES_BSPLINESURFACEPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineSurface;
} // namespace RQ

class ProjectionBSPTree;

class BSplineSurfaceProjectionBSPTreeWrapper
{
public:
  BSplineSurfaceProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::BSplineSurface const* surface, int extraKnotsU,
                              int extraKnotsV);
  static RQ::Error BSplineSurface_PreSplit(RQ::BSplineSurface* surface, int extraKnotsU, int extraKnotsV);
};

#endif
