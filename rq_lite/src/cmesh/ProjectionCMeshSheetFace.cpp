// ProjectionCMeshSheetFace: the closest point and the first ray hit of one face element of a
// compressed sheet over the triangles of its element type.
#include "rq/cmesh/ProjectionCMeshSheetFace.h"

#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/ProjectionTriangleSearch.h"

namespace RQ
{

namespace
{

using ProjectionTriangleSearch::Corners;

// Runs the search over the triangles of the element's type; Invalid_entity for a type
// without a triangle table.
template <class Search>
Error Search_Triangles(CMeshSheet const* sheet, int k, Search const& search)
{
  CMeshSheetFace const& face = sheet->Face(k);
  CMeshFaceTriangle const* table = nullptr;
  int count = 0;
  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(face.Inquire_Type(), &table, &count);
  if (table == nullptr || count <= 0)
    return Error::Invalid_entity;
  auto const corners = [&](int i, Corners& c) {
    for (int j = 0; j < 3; j++)
      c.p[j] = face.Inquire_Point(table[i].vertices_[j]);
    c.Compute_Plane();
  };
  if (count == 1)
    search(count, corners, [&](int, Vector2D const& ab) { return sheet->Compute_GlobalMeshFaceParameter(k, ab); });
  else
    search(count, corners,
           [&](int i, Vector2D const& ab) { return sheet->Compute_GlobalMeshFaceTriangleParameter(k, i, ab); });
  return Error::No_errors;
}

// The entity of the answers: the mesh sheet, or the compressed sheet itself when it stands
// for none (an answer without entity would read as no answer at all).
Entity const* AnswerEntity(CMeshSheet const* sheet)
{
  return sheet->Inquire_MeshSheet() ? static_cast<Entity const*>(sheet->Inquire_MeshSheet()) : sheet;
}

} // namespace

ProjectionCMeshSheetFace::ProjectionCMeshSheetFace(ProjectionBSPTree* tree, CMeshSheet const* sheet, int faceIndex,
                                                   Entity const* entity, Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), sheet_(sheet), faceIndex_(faceIndex),
    box_(IntervalVector3D::Invalid())
{
  Compute_Geometry();
  Register(tree);
}

ProjectionCMeshSheetFace::~ProjectionCMeshSheetFace() = default;

Error ProjectionCMeshSheetFace::Compute_Geometry()
{
  sheet_->Face(faceIndex_).Inquire_ExtentBox(box_);
  return Error::No_errors;
}

Error ProjectionCMeshSheetFace::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                             Vector3D const& point, Interval const* range,
                                                             bool* outside, IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  stats->numAttempts++;
  Interval const limits = ProjectionTriangleSearch::Limits(range);
  Entity const* const sheet = AnswerEntity(sheet_);
  Error const error =
    Search_Triangles(sheet_, faceIndex_, [&](int count, auto const& corners, auto const& parameter) {
      ProjectionTriangleSearch::Nearest(count, corners, parameter, sheet, point, result);
    });
  if (error != Error::No_errors)
  {
    result->Invalidate();
    return error;
  }
  ProjectionTriangleSearch::Apply_Limits(limits, outside, result);
  return Error::No_errors;
}

Error ProjectionCMeshSheetFace::Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin,
                                              Vector3D const& direction, Interval const* range,
                                              IsectProjPoint* result) const
{
  result->Invalidate();
  stats->numAttempts++;
  Interval const limits = ProjectionTriangleSearch::Limits(range);
  Entity const* const sheet = AnswerEntity(sheet_);
  Error const error =
    Search_Triangles(sheet_, faceIndex_, [&](int count, auto const& corners, auto const& parameter) {
      ProjectionTriangleSearch::Cast(count, corners, parameter, sheet, origin, direction, limits, result);
    });
  if (error != Error::No_errors)
    result->Invalidate();
  return error;
}

} // namespace RQ
