// ProjectionMeshFace: the closest point and the first ray hit of one mesh face over its
// triangles, and the face's reactions to edits of the face.
#include "rq/mesh/ProjectionMeshFace.h"

#include "rq/base/Array.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/ProjectionTriangleSearch.h"
#include "rq/topology/FacePlane.h"

#include "MeshGeometryTools.h"

namespace RQ
{

namespace
{

using ProjectionTriangleSearch::Corners;

// The number of steps along the loop after which the coedge comes back to itself, up to
// four (0 without a coedge; 4 means four or more).
int LoopLength(Coedge const* coedge)
{
  if (coedge == nullptr)
    return 0;
  Coedge const* c = coedge;
  for (int steps = 1; steps < 4; steps++)
  {
    c = c->Inquire_NextInLoop();
    if (c == coedge)
      return steps;
    if (c == nullptr)
      return 4;
  }
  return 4;
}

void CornersOf(MeshFaceTriangle const& triangle, Corners& c)
{
  for (int k = 0; k < 3; k++)
    c.p[k] = MeshGeometry::StartPoint(triangle.coedges[k]);
}

// Runs the search over the face's triangles: the face itself when it is a triangle (with
// its own plane), else the triangles of Inquire_Triangles. The latter's code on failure.
template <class Search>
Error Search_Triangles(MeshFace const* face, Search const& search)
{
  MeshFaceTriangle single;
  if (face->Inquire_Triangular(&single))
  {
    Corners own;
    CornersOf(single, own);
    if (face->Inquire_Plane() != nullptr)
      own.plane = MeshGeometry::FacePlaneOf(face);
    else
      own.Compute_Plane();
    search(1, [&](int, Corners& c) { c = own; }, [](int, Vector2D const& ab) { return ab; });
    return Error::No_errors;
  }
  Array<MeshFaceTriangle> triangles;
  Error const error = face->Inquire_Triangles(&triangles);
  if (error != Error::No_errors)
    return error;
  search(
    static_cast<int>(triangles.Size()),
    [&](int i, Corners& c) {
      CornersOf(triangles[i], c);
      c.Compute_Plane();
    },
    [face](int i, Vector2D const& ab) { return face->Compute_GlobalMeshFaceTriangleParameter(i, ab); });
  return Error::No_errors;
}

} // namespace

ProjectionMeshFace::ProjectionMeshFace(ProjectionBSPTree* tree, MeshFace const* face, Entity const* entity,
                                       Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), face_(face), box_(IntervalVector3D::Invalid())
{
  Compute_Geometry();
  Register(tree);
}

ProjectionMeshFace::~ProjectionMeshFace() = default;

Error ProjectionMeshFace::Compute_Geometry()
{
  face_->Inquire_ExtentBox(box_);
  FacePlane const* const plane = face_->Inquire_Plane();
  if (plane != nullptr && !plane->Inquire_Valid())
    face_->Compute_Plane();
  return Error::No_errors;
}

Error ProjectionMeshFace::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point,
                                                       Interval const* range, bool* outside,
                                                       IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  stats->numAttempts++;
  Interval const limits = ProjectionTriangleSearch::Limits(range);
  Error const error = Search_Triangles(face_, [&](int count, auto const& corners, auto const& parameter) {
    ProjectionTriangleSearch::Nearest(count, corners, parameter, face_, point, result);
  });
  if (error != Error::No_errors)
  {
    result->Invalidate();
    return error;
  }
  ProjectionTriangleSearch::Apply_Limits(limits, outside, result);
  return Error::No_errors;
}

Error ProjectionMeshFace::Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin,
                                        Vector3D const& direction, Interval const* range,
                                        IsectProjPoint* result) const
{
  result->Invalidate();
  stats->numAttempts++;
  Interval const limits = ProjectionTriangleSearch::Limits(range);
  Error const error = Search_Triangles(face_, [&](int count, auto const& corners, auto const& parameter) {
    ProjectionTriangleSearch::Cast(count, corners, parameter, face_, origin, direction, limits, result);
  });
  if (error != Error::No_errors)
    result->Invalidate();
  return error;
}

Error ProjectionMeshFace::Owner_Change()
{
  // Only a triangle's box and plane are refreshed; a larger polygon keeps its place.
  if (LoopLength(face_->Inquire_AnyCoedge()) != 3)
    return Error::No_errors;
  return Follow_Change();
}

Error ProjectionMeshFace::Owner_Split(Entity* newPiece)
{
  MeshFace const* const newFace = MeshFace::Downcast(newPiece);
  if (newFace == nullptr)
    return ProjectionObject::Owner_Split(newPiece);
  Entity const* const split = Inquire_WatchedEntity();
  // The new object belongs to the tree, which takes it in its constructor.
  new ProjectionMeshFace(Inquire_Tree(), newFace, entity_ == split ? newPiece : entity_,
                         subEntity_ == split ? newPiece : subEntity_);
  if (LoopLength(face_->Inquire_AnyCoedge()) == 2 || LoopLength(newFace->Inquire_AnyCoedge()) == 2)
    return Error::No_errors;
  return Owner_Change();
}

} // namespace RQ
