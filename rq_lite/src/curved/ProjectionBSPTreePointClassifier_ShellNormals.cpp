// ProjectionBSPTreePointClassifier, the shell normals at a hit: which shells meet at a
// point of a model's boundary and, for each, one unit normal pointing from the boundary
// into that shell's side. A hit inside a face takes the face's normal; a hit on a curved
// edge sums the face normals of the edge's coedges; a hit at a curved vertex weighs the
// face normals of the coedges leaving it by their corner angles; otherwise the objects of
// the tree within SamePoint_ of the hit are summed. Mesh sheets are answered through
// MeshProjectionServices. Hits come in the tree's frame: the geometry of an entity found
// inside placed instances is asked in its own frame and its normals are carried out
// through the instances on the hit's group path.
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "ProjectionGroupPath.h"

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/MeshProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"

using RQ::Array;
using RQ::CharString;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedSheet;
using RQ::CurvedVertex;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::IsectProjPoint;
using RQ::Shell;
using RQ::Tolerance;
using RQ::Vector3D;
using RQ::Vertex;

namespace
{

// The description of an entity for the messages ("NULL" for none).
char const* Description(Entity const* entity)
{
  return entity ? entity->Inquire_Description() : "NULL";
}

// How a sheet turns its oriented face normal into the normal for `shell` (false when the
// sheet is null or bounds the shell on neither side).
bool Sheet_ShellFactor(RQ::Sheet const* sheet, Shell const* shell, double* factor)
{
  return sheet != nullptr && sheet->Inquire_ShellFactor(shell, factor);
}

// The sheet of a coedge's face (null when the coedge lies in no face).
RQ::Sheet const* Coedge_Sheet(RQ::Coedge const* coedge)
{
  RQ::Face const* const face = coedge->Inquire_Face();
  return face ? face->Inquire_Sheet() : nullptr;
}

// The parameter on its edge's curve at which a coedge starts (atEnd false) or ends.
Error Coedge_Inquire_EndParameter(CurvedCoedge const* coedge, bool atEnd, double* t)
{
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  unsigned char edgeSense = 0;
  edge->Inquire_Curve(&edgeSense);
  RQ::Interval limits;
  Error const error = edge->Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  bool const withCurve = coedge->Inquire_Orientation() == edgeSense;
  *t = withCurve != atEnd ? limits.Min() : limits.Max();
  return Error::No_errors;
}

// The coedge's frame at a parameter of its edge's curve; a frame at a singular point of
// the surface is accepted.
Error Coedge_Compute_Frame(CurvedCoedge const* coedge, double t, RQ::Frame* frame)
{
  Error const error = coedge->Compute_Frame(t, frame);
  return error == Error::Singular_surface ? Error::No_errors : error;
}

// The vector divided by its length when that is above DivideByZero_ squared.
Vector3D Normalized(Vector3D v)
{
  v.Normalize();
  return v;
}

Vector3D Scaled(Vector3D v, double factor)
{
  v *= factor;
  return v;
}

// The list of shells the normals are computed for: the given shell alone, else `all`.
EntityList<Shell> Shells_Or(Shell const* shell, EntityList<Shell> const& all)
{
  return shell ? EntityList<Shell>(shell) : all;
}

// The vertex of the model that the hit coincides with, or null (see the header of the
// mesh table for mesh sheets). A curved sheet hit on a coedge gives the coedge's start
// vertex, then its end vertex, the first within its own tolerance of the hit point.
Vertex const* Entity_Compute_HitVertex(IsectProjPoint const& hit)
{
  Entity const* const entity = hit.end1.entity;
  if (CurvedSheet::Downcast(entity))
  {
    CurvedCoedge const* const coedge = CurvedCoedge::Downcast(hit.end1.subEntity);
    if (coedge == nullptr)
      return nullptr;
    Vector3D point = hit.end1.P;
    GroupPath_Transform_PointToEntity(hit.end1, point);
    for (CurvedVertex const* vertex : {coedge->Inquire_StartVertex(), coedge->Inquire_EndVertex()})
    {
      double tolerance = 0.0;
      if (vertex && vertex->Inquire_Tolerance(&tolerance) == Error::No_errors &&
          vertex->Inquire_Point().Distance(point) <= tolerance)
        return vertex;
    }
    return nullptr;
  }
  RQ::Topology const* const topology = RQ::Topology::Downcast(entity);
  Vertex const* vertex = nullptr;
  if (topology && !topology->Is_CurvedTopology() && RQ::MeshProjectionServices::Call_Compute_HitVertex(hit, &vertex))
    return vertex;
  ErrorLogger::LogError(
    CharString::Sprintf("INTERNAL ERROR:  Entity_Compute_HitVertex:  Unexpected Entity (%s)\n", Description(entity)));
  return nullptr;
}

// The shell normal of a hit on a curved sheet (see Entity_Compute_ShellNormal).
Error CurvedFace_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                                     Vector3D& normal, double* angle)
{
  Entity const* const subEntity = hit.end1.subEntity;
  CurvedCoedge const* const coedge = CurvedCoedge::Downcast(subEntity);
  CurvedFace const* const face = coedge ? coedge->Inquire_Face() : CurvedFace::Downcast(subEntity);
  if (face == nullptr)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CurvedFace_Compute_ShellNormal:  Unexpected subEntity (%s)\n", Description(subEntity)));
    return Error::Invalid_entity;
  }
  double factor = 0.0;
  if (!Sheet_ShellFactor(face->Inquire_Sheet(), shell, &factor))
    return Error::Invalid_entity;
  unsigned char sense = 0;
  RQ::Surface const* const surface = face->Inquire_Surface(&sense);
  if (surface == nullptr)
    return Error::Missing_geometry;
  Vector3D point, du, dv, faceNormal(0.0, 0.0, 0.0);
  surface->Evaluate_Normal(RQ::Vector2D(hit.end1.s[0], hit.end1.s[1]), point, du, dv, faceNormal);
  if (sense == 1)
    faceNormal *= -1.0;
  normal = Scaled(faceNormal, factor);
  if (vertex == nullptr)
    return Error::No_errors;
  if (coedge == nullptr)
    return Error::Invalid_entity;
  CurvedCoedge const* corner = nullptr;
  if (vertex == coedge->Inquire_StartVertex())
    corner = coedge;
  else if (vertex == coedge->Inquire_EndVertex())
    corner = coedge->Inquire_NextInLoop();
  if (corner == nullptr)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedFace_Compute_ShellNormal:  Hit point not adjacent to Vertex!\n");
    return Error::Invalid_entity;
  }
  Vector3D mean;
  double cornerAngle = 0.0;
  Error const error = ProjectionBSPTreePointClassifier::CurvedCoedge_Compute_IncludedAngle(corner, &cornerAngle, mean);
  if (error != Error::No_errors)
    return error;
  if (angle)
    *angle = cornerAngle;
  return Error::No_errors;
}

// For each shell of `list`, the sum over the coedges whose sheets bound it of the shell
// factor times contribution(coedge, &vector), normalised and carried out through the group
// path of `end`; the shells and normals are appended in list order. The first failing
// contribution is answered.
template<class Contribution>
Error Coedges_Sum_ShellNormals(RQ::IsectProjPointEnd const& end, EntityList<RQ::Coedge> const& coedges,
                               EntityList<Shell> const& list, Contribution contribution, EntityList<Shell>& shells,
                               Array<Vector3D>& normals)
{
  for (int i = 0; i < list.Size(); i++)
  {
    Vector3D sum(0.0, 0.0, 0.0);
    for (int k = 0; k < coedges.Size(); k++)
    {
      double factor = 0.0;
      CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[k]);
      if (coedge == nullptr || !Sheet_ShellFactor(Coedge_Sheet(coedge), list[i], &factor))
        continue;
      Vector3D vector;
      Error const error = contribution(coedge, &vector);
      if (error != Error::No_errors)
        return error;
      sum += Scaled(vector, factor);
    }
    shells.Append(list[i]);
    Vector3D normal = Normalized(sum);
    GroupPath_Transform_Normal(end, normal);
    normals.Append(normal);
  }
  return Error::No_errors;
}

// The shells at a curved vertex and, for each, the corner-angle weighted sum of the face
// normals of the coedges leaving the vertex whose sheets bound it, carried out through the
// group path of the hit's end.
Error Vertex_Compute_ShellNormals(RQ::IsectProjPointEnd const& end, Vertex const* vertex, Shell const* shell,
                                  EntityList<Shell>& shells, Array<Vector3D>& normals)
{
  EntityList<RQ::Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  EntityList<Shell> all;
  if (shell == nullptr)
    vertex->Inquire_Shells(&all, nullptr);
  return Coedges_Sum_ShellNormals(
    end, coedges, Shells_Or(shell, all),
    [](CurvedCoedge const* coedge, Vector3D* weighted) {
      double angle = 0.0;
      Vector3D n;
      Error const error = ProjectionBSPTreePointClassifier::CurvedCoedge_Compute_IncludedAngle(coedge, &angle, n);
      *weighted = Scaled(n, angle);
      return error;
    },
    shells, normals);
}

// The shells at a hit on a curved edge and, for each, the sum of the face normals at the
// hit of the edge's coedges whose sheets bound it; the hit point is taken into the edge's
// frame and the normals carried back out (group path of the hit's end).
Error Edge_Compute_ShellNormals(IsectProjPoint const& hit, CurvedCoedge const* hitCoedge, Shell const* shell,
                                EntityList<Shell>& shells, Array<Vector3D>& normals)
{
  CurvedEdge const* const edge = hitCoedge->Inquire_Edge();
  Vector3D point = hit.end1.P;
  GroupPath_Transform_PointToEntity(hit.end1, point);
  IsectProjPoint closest;
  Error const error = edge->Compute_CoordMinimumDistance(point, nullptr, nullptr, &closest);
  if (error != Error::No_errors)
    return error;
  double const t = closest.end1.s[0];
  EntityList<RQ::Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  EntityList<Shell> all;
  if (shell == nullptr)
    edge->Inquire_Shells(&all, nullptr);
  return Coedges_Sum_ShellNormals(
    hit.end1, coedges, Shells_Or(shell, all),
    [t](CurvedCoedge const* coedge, Vector3D* faceNormal) {
      RQ::Frame frame;
      Error const frameError = Coedge_Compute_Frame(coedge, t, &frame);
      *faceNormal = frame.ZAxis();
      return frameError;
    },
    shells, normals);
}

// The shells and weighted normal sums over the tree's objects within SamePoint_ of the hit.
Error Neighbourhood_Compute_ShellNormals(ProjectionBSPTree const* tree, IsectProjPoint const& hit,
                                         Vertex const* vertex, Shell const* shell, EntityList<Shell>& shells,
                                         Array<Vector3D>& normals)
{
  Array<IsectProjPoint> near;
  Error error = ProjectionBSPTreePointClassifier::Compute_EntitiesNearCoord(tree, hit.end1.P, Tolerance::SamePoint_,
                                                                             near);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < near.Size(); i++)
  {
    near[i].end2 = hit.end2;
    near[i].Compute_Distance();
  }
  shells = EntityList<Shell>();
  normals = Array<Vector3D>();
  EntityList<Shell> list = Shells_Or(shell, EntityList<Shell>());
  for (int i = 0; shell == nullptr && i < near.Size(); i++)
  {
    EntityList<Shell> pair;
    error = ProjectionBSPTreePointClassifier::Entity_Compute_AdjacentShells(near[i], pair);
    if (error != Error::No_errors)
      return error;
    for (int k = 0; k < pair.Size(); k++)
      if (i == 0 || list.IndexOf(pair[k]) < 0)
        list.Append(pair[k]);
  }
  for (int s = 0; s < list.Size(); s++)
  {
    Vector3D sum(0.0, 0.0, 0.0);
    for (int i = 0; i < near.Size(); i++)
    {
      Vector3D n(0.0, 0.0, 0.0);
      double angle = 0.0;
      if (ProjectionBSPTreePointClassifier::Entity_Compute_ShellNormal(near[i], list[s], vertex, n, &angle) !=
          Error::No_errors)
        continue;
      sum += Scaled(n, vertex ? angle : 180.0);
    }
    shells.Append(list[s]);
    normals.Append(Normalized(sum));
  }
  return Error::No_errors;
}

} // namespace

Error ProjectionBSPTreePointClassifier::CurvedCoedge_Compute_IncludedAngle(CurvedCoedge const* coedge, double* angle,
                                                                          Vector3D& normal)
{
  *angle = 0.0;
  normal = Vector3D(0.0, 0.0, 0.0);
  double t1 = 0.0;
  Error error = Coedge_Inquire_EndParameter(coedge, false, &t1);
  if (error != Error::No_errors)
    return error;
  RQ::Frame f1;
  error = Coedge_Compute_Frame(coedge, t1, &f1);
  if (error != Error::No_errors)
    return error;
  CurvedCoedge const* const previous = coedge->Inquire_PrevInLoop();
  // A coedge outside a loop has no corner.
  if (previous == nullptr)
    return Error::Invalid_entity;
  if (previous == coedge)
    ErrorLogger::LogInfo("CurvedCoedge_Compute_IncludedAngle:  Pole - special handling...\n");
  double t2 = 0.0;
  error = Coedge_Inquire_EndParameter(previous, true, &t2);
  if (error != Error::No_errors)
    return error;
  RQ::Frame f2;
  error = Coedge_Compute_Frame(previous, t2, &f2);
  if (error != Error::No_errors)
    return error;
  normal = f1.ZAxis();
  normal += f2.ZAxis();
  normal.Normalize();
  Vector3D const outgoing = f1.XAxis();
  Vector3D const incoming = Scaled(f2.XAxis(), -1.0);
  *angle = outgoing.IncludedAngle(incoming);
  if (outgoing.CrossProduct(incoming).DotProduct(normal) < 0.0)
    *angle = 360.0 - *angle;
  return Error::No_errors;
}

Error ProjectionBSPTreePointClassifier::Entity_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell,
                                                                  Vertex const* vertex, Vector3D& normal,
                                                                  double* angle)
{
  normal = Vector3D(0.0, 0.0, 0.0);
  if (vertex && angle)
    *angle = -180.0;
  Entity const* const entity = hit.end1.entity;
  // The normal is evaluated in the frame of the entity hit; the query, and the side test
  // made with it, lie in the frame of the tree, outside any instance on the hit's path.
  if (CurvedSheet::Downcast(entity))
  {
    Error const status = CurvedFace_Compute_ShellNormal(hit, shell, vertex, normal, angle);
    GroupPath_Transform_Normal(hit.end1, normal);
    return status;
  }
  RQ::Topology const* const topology = RQ::Topology::Downcast(entity);
  double unused = 0.0;
  Error status = Error::No_errors;
  if (topology && !topology->Is_CurvedTopology() &&
      RQ::MeshProjectionServices::Call_Compute_ShellNormal(hit, shell, vertex, normal, angle ? angle : &unused,
                                                           &status))
  {
    GroupPath_Transform_Normal(hit.end1, normal);
    return status;
  }
  ErrorLogger::LogError(
    CharString::Sprintf("INTERNAL ERROR:  Entity_Compute_ShellNormal:  Unexpected Entity (%s)\n", Description(entity)));
  return Error::Invalid_entity;
}

Error ProjectionBSPTreePointClassifier::Entity_Compute_AdjacentShells(IsectProjPoint const& hit,
                                                                     EntityList<Shell>& shells)
{
  shells = EntityList<Shell>();
  RQ::Sheet const* const sheet = RQ::Sheet::Downcast(hit.end1.entity);
  if (sheet == nullptr)
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Entity_Compute_AdjacentShells:  Unexpected Entity (%s)\n",
                                              Description(hit.end1.entity)));
    return Error::Invalid_entity;
  }
  shells.Append(sheet->Inquire_Shell(true));
  shells.Append(sheet->Inquire_Shell(false));
  return Error::No_errors;
}

Error ProjectionBSPTreePointClassifier::Compute_EntitiesNearCoord(ProjectionBSPTree const* tree, Vector3D const& point,
                                                                 double radius, Array<IsectProjPoint>& near)
{
  near = Array<IsectProjPoint>();
  RQ::IntervalVector3D box(point);
  box.Grow(radius);
  Array<ProjectionObject*> objects;
  Error error = tree->Intersect_Box(box, objects);
  if (error != Error::No_errors)
    return error;
  RQ::Interval const range(0.0, radius);
  for (int i = 0; i < objects.Size(); i++)
  {
    ProjectionObject const* const object = objects[i];
    IsectProjPoint result;
    bool outside = false;
    error = object->Compute_CoordMinimumDistance(object->Inquire_Stats(), point, &range, &outside, &result);
    if (error != Error::No_errors)
      return error;
    if (!result.end1.Valid() || outside)
      continue;
    result.end1.entity = object->Inquire_Entity();
    result.end1.subEntity = object->Inquire_SubEntity();
    near.Append(result);
  }
  return Error::No_errors;
}

Error ProjectionBSPTreePointClassifier::Projection_Compute_ShellNormals(ProjectionBSPTree const* tree,
                                                                       IsectProjPoint const* hit, Shell const* shell,
                                                                       EntityList<Shell>& shells,
                                                                       Array<Vector3D>& normals)
{
  shells = EntityList<Shell>();
  normals = Array<Vector3D>();
  Vertex const* const vertex = Entity_Compute_HitVertex(*hit);
  if (vertex && vertex->Is_CurvedTopology())
    return Vertex_Compute_ShellNormals(hit->end1, vertex, shell, shells, normals);
  CurvedCoedge const* const coedge = CurvedCoedge::Downcast(hit->end1.subEntity);
  if (coedge)
    return Edge_Compute_ShellNormals(*hit, coedge, shell, shells, normals);
  if (vertex == nullptr)
  {
    EntityList<Shell> adjacent;
    if (shell == nullptr)
    {
      Error const error = Entity_Compute_AdjacentShells(*hit, adjacent);
      if (error != Error::No_errors)
        return error;
    }
    EntityList<Shell> const list = Shells_Or(shell, adjacent);
    Vector3D query = hit->end2.P;
    query -= hit->end1.P;
    bool alongNormal = false;
    for (int i = 0; i < list.Size(); i++)
    {
      Vector3D n;
      double angle = 0.0;
      Error const error = Entity_Compute_ShellNormal(*hit, list[i], nullptr, n, &angle);
      if (error != Error::No_errors)
        return error;
      shells.Append(list[i]);
      normals.Append(n);
      alongNormal = alongNormal || n.IncludedAngle(query) <= Tolerance::SameAngle;
    }
    if (alongNormal)
      return Error::No_errors;
  }
  return Neighbourhood_Compute_ShellNormals(tree, *hit, vertex, shell, shells, normals);
}
