// The exact integration of a flat mesh face (the fan triangles of each loop) or of one
// element of a compressed sheet (the flat sub-triangles of its type's table), added as
// laminae (surface mode) or as tetrahedra closed by an apex (volume mode). The face's
// pieces are summed about a fixed point (MassPropertiesSum) and the face is then added to the
// caller's record.
#include "rq/mesh/MeshFaceIntegration2D.h"

#include "MeshGeometryTools.h"
#include "rq/base/MassPropertiesSum.h"

#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshFace.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Loop.h"

using namespace RQ;
using namespace RQ::MeshGeometry;

namespace
{

// Adds one triangle of corners p[0], p[1], p[2] (the normal may be null: the unsigned
// area is then taken).
void Process_Triangle(Vector3D const** p, Vector3D const* normal, double density, int what, bool surfaceMode,
                      Vector3D const* apex, unsigned char flip, MassPropertiesSum* sum)
{
  MassProperties part;
  if (surfaceMode)
  {
    MassProperties::Compute_From_Triangle(*p[0], *p[1], *p[2], normal, density, what, part);
    if (what & MassProperties::Length)
      part.length = (*p[1] - *p[2]).Magnitude();
    sum->Add(part);
    return;
  }
  Vector3D const top = apex != nullptr ? *apex : Vector3D(0.0, 0.0, 0.0);
  if (flip != 0)
    MassProperties::Compute_From_Tetrahedron(top, *p[0], *p[2], *p[1], density, what, part);
  else
    MassProperties::Compute_From_Tetrahedron(top, *p[0], *p[1], *p[2], density, what, part);
  sum->Add(part);
  if (what & MassProperties::Area)
  {
    MassProperties lamina;
    MassProperties::Compute_From_Triangle(*p[0], *p[1], *p[2], normal, 0.0, MassProperties::Area, lamina);
    sum->Add_Area(lamina.area);
  }
}

} // namespace

Error MeshFaceIntegration2D::ProcessFace(MeshFace const* face, double density, int what, bool surfaceMode,
                                         Vector3D const* apex, unsigned char flip, MassProperties* properties)
{
  Vector3D const normal = FacePlaneOf(face).normal;
  MassPropertiesSum sum(what);
  EntityList<Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  for (int l = 0; l < loops.Size(); l++)
  {
    if (loops[l]->Inquire_Singular())
      continue;
    EntityList<Coedge> coedges;
    loops[l]->Inquire_Coedges(&coedges, nullptr);
    int const n = coedges.Size();
    if (n == 0)
      continue;
    Array<Vector3D> points;
    for (int i = 0; i < n; i++)
      points.Append(StartPoint(coedges[i]));
    for (int i = 1; i + 1 < n; i++)
    {
      Vector3D const* corners[3] = {&points[0], &points[i], &points[i + 1]};
      Process_Triangle(corners, &normal, density, what, surfaceMode, apex, flip, &sum);
    }
    // The fans measured the sides P1P2 ... Pn-2Pn-1; the two sides at P0 close the loop.
    if (surfaceMode && (what & MassProperties::Length) && n >= 2)
      sum.Add_Length((points[n - 1] - points[0]).Magnitude() + (points[0] - points[1]).Magnitude());
  }
  MassProperties const whole = sum.Result();
  properties->Add(&whole, what);
  return Error::No_errors;
}

Error MeshFaceIntegration2D::ProcessCMeshSheetFace(CMeshSheetFace const* element, double density, int what,
                                                   bool surfaceMode, Vector3D const* apex, unsigned char flip,
                                                   MassProperties* properties)
{
  // The element's node points by its triangle table (three a row) and its line table (two
  // a segment), from the compressed-mesh layer.
  Array<Vector3D> corners;
  Array<Vector3D> ends;
  MeshCompressedServices::Call_CMeshSheetFace_Inquire_FlatPieces(element, &corners, &ends);
  MassPropertiesSum sum(what);
  // The sub-triangles measure no side of their own: the line table gives the boundary.
  int const triangleWhat = surfaceMode ? what & ~MassProperties::Length : what;
  for (int t = 0; t + 2 < corners.Size(); t += 3)
  {
    Vector3D const* triangle[3] = {&corners[t], &corners[t + 1], &corners[t + 2]};
    Process_Triangle(triangle, nullptr, density, triangleWhat, surfaceMode, apex, flip, &sum);
  }
  if (surfaceMode && (what & MassProperties::Length))
    for (int l = 0; l + 1 < ends.Size(); l += 2)
      sum.Add_Length((ends[l + 1] - ends[l]).Magnitude());
  MassProperties const whole = sum.Result();
  properties->Add(&whole, what);
  return Error::No_errors;
}
