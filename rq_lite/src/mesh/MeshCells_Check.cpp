// The integrity checks of the mesh cells: the vertex's surface vertex inside a sheet, the
// edge's radial order and degree, the coedge's start surface vertex and fan, the loop's
// orientation and position in its face, and the face's plane and degrees. Each check
// empties a given error array and never fills it: every finding is a message of the error
// logger, and the last finding's code is the answer. The structural checks shared by all
// topology are the model's (Model::Internal_Check_Integrity), not repeated here.
#include "MeshCheckTexts.h"
#include "MeshGeometryTools.h"
#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

using MeshCheckTexts::Address;
using MeshCheckTexts::Description;

// The sheet of the coedge's face; null for a coedge in no loop, face or sheet.
Sheet const* SheetOf(Coedge const* coedge)
{
  // A null coedge must be accepted, because the coedge check passes on OwnerCoedge's answer, which
  // is null when a vertex owns the surface vertex.
  Face const* const face = coedge ? coedge->Inquire_Face() : nullptr;
  return face ? face->Inquire_Sheet() : nullptr;
}

// The owner of a surface vertex as a mesh coedge, only when its class is exactly that.
Coedge const* OwnerCoedge(Topology const* owner)
{
  if (owner && owner->Inquire_ClassID() == MeshCoedge::Static_ClassID())
    return MeshCoedge::Downcast(owner);
  return nullptr;
}

// The y axis of the coedge's frame at its middle, the direction from the edge into its
// face; the frame computation's code.
Error Into_Face(Coedge const* coedge, Frame* frame)
{
  MeshCoedge const* const mesh = MeshCoedge::Downcast(coedge);
  if (!mesh)
    return Error::Invalid_topology;
  return mesh->Compute_Frame(0.5, frame);
}

// The stored normal of the face's plane against a fresh one; the fresh plane stays. A
// turned normal is an error (3084), a degenerate face only warns.
Error Check_PlaneNormal(MeshFace const* face, FacePlane* plane)
{
  // The old normal is copied out first, since Compute_Plane refreshes the same plane object that
  // the fresh normal is then read from.
  Vector3D const original = plane->Inquire_Plane().normal;
  MeshGeometry::Mark_PlaneStale(face);
  face->Compute_Plane();
  Vector3D const fresh = plane->Inquire_Plane().normal;
  // The small cross product accepts parallel and opposite normals alike, so the dot product has to
  // rule out the flipped one: (0, 0, 1) against (0, 0, -1) has cross product 0 but dot product -1
  // and goes on to the error. A zero fresh normal has dot product 0 and also falls through, to the
  // degenerate case below.
  if (original.CrossProduct(fresh).Magnitude() <= Tolerance::AbsSameAngle_Radians && original.DotProduct(fresh) > 0.0)
    return Error::No_errors;
  CharString const centroid = face->Compute_Centroid().ToCharString(CharString::Format_Default, 0);
  CharString const freshText = fresh.ToCharString(CharString::Format_Default, 0);
  if (fresh.Magnitude() <= Tolerance::SamePoint_)
  {
    ErrorLogger::LogWarning(CharString::Sprintf(
      "MeshFace::Check_Integrity:  Cannot compute FacePlane normal for degenerate MeshFace at %s!!!\n  n = %s\n",
      centroid.ConstData(), freshText.ConstData()));
    return Error::No_errors;
  }
  ErrorLogger::LogError(CharString::Sprintf("MeshFace::Check_Integrity:  Invalid FacePlane normal at %s!!!\n  Orig = %s\n  New  = %s\n",
                                            centroid.ConstData(),
                                            original.ToCharString(CharString::Format_Default, 0).ConstData(),
                                            freshText.ConstData()));
  return Error::Invalid_faceplane;
}

} // namespace

// Slides a window of three neighbouring coedges once around the edge and tests the turning sense
// of their directions into the faces. A frame that cannot be computed ends the check at once with
// that code, even after an ordering error was found.
Error MeshEdge_Check_RadialOrdering(MeshEdge const* edge)
{
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  int const n = coedges.Size();
  // One or two directions have a single cyclic order, so there is nothing to get wrong.
  if (n <= 2)
    return Error::No_errors;
  auto frameFailure = [](Error code) {
    ErrorLogger::LogError("Cannot compute frame to check MeshCoedge\n");
    return code;
  };
  Frame frame;
  // Starting the window with the last two coedges makes the loop cover the wrap-around too. For n
  // = 4 the triples are (2, 3, 0), (3, 0, 1), (0, 1, 2) and (1, 2, 3).
  Error code = Into_Face(coedges[n - 2], &frame);
  if (code != Error::No_errors)
    return frameFailure(code);
  Vector3D a = frame.YAxis();
  code = Into_Face(coedges[n - 1], &frame);
  if (code != Error::No_errors)
    return frameFailure(code);
  Vector3D b = frame.YAxis();
  // The edge's own direction: the last coedge's x axis, turned when it runs against it.
  Vector3D axis = frame.XAxis();
  if (coedges[n - 1]->Inquire_Orientation())
    axis *= -1.0;
  // Taken now because the loop below overwrites the frame; it is the middle of the edge as seen
  // from the last coedge.
  CharString const midpoint = frame.Origin().ToCharString(CharString::Format_Default, 0);
  Error result;
  for (int i = 0; i < n; i++)
  {
    code = Into_Face(coedges[i], &frame);
    if (code != Error::No_errors)
      return frameFailure(code);
    // With directions at 0, 90 and 200 degrees in list order, the first triple is a = 90, b = 200,
    // c = 0, and 90 lies in the sweep from 0 to 200. Listed as 0, 200, 90, it becomes a = 200, b =
    // 90, c = 0, and 200 is outside the sweep from 0 to 90.
    Vector3D const c = frame.YAxis();
    // Counter-clockwise about the edge: a, b, c follow each other, so a lies in the sweep
    // from c to b.
    if (!Vector3D::Between(axis, c, b, a, nullptr))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "MeshCoedge does not have correct radial ordering\n      - Edge point    = %s\n", midpoint.ConstData()));
      // The loop goes on, so each wrong triple gets its own message.
      result = Error::Invalid_radialorder;
    }
    a = b;
    b = c;
  }
  return result;
}

Error MeshVertex::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The rule of a single surface vertex is applied to vertices in the interior of a sheet; a
  // vertex without coedges or with another owning dimension passes.
  if (!Inquire_AnyCoedge() || Inquire_OwningTopologyDimension() != 2)
    return Error::No_errors;
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  // None at all is as wrong as several: counts of 0 and 2 both end in Invalid_topology.
  if (surfaceVertices.Size() == 1)
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
    "MeshVertex::Check_Integrity:  %s at %s in Sheet interior has %d SurfaceVertices (should be 1)!\n",
    Inquire_Description(), point_.ToCharString(CharString::Format_Default, 0).ConstData(), surfaceVertices.Size()));
  return Error::Invalid_topology;
}

Error MeshEdge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The radial result is kept while the degree is compared. If both fail, the degree code is
  // returned and the radial finding remains in the log alone.
  Error const result = MeshEdge_Check_RadialOrdering(this);
  MeshString const* const string = MeshString::Downcast(Inquire_String());
  // An edge that belongs to no mesh string has no second degree to compare with.
  if (!string)
    return result;
  int const degree = Inquire_Degree();
  int const stringDegree = string->Inquire_Degree();
  if (degree == stringDegree)
    return result;
  ErrorLogger::LogError(CharString::Sprintf("MeshEdge::Check_Integrity:  %s %p has different degree (%d) than that of %s %p (%d)!\n",
                                            Inquire_Description(), Address(this), degree,
                                            string->Inquire_Description(), Address(string), stringDegree));
  return Error::Invalid_nonlineardegree;
}

Error MeshCoedge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  SurfaceVertex const* const sv = startSurfaceVertex_;
  // The tests below all go through the surface vertex, so a missing one ends the check here.
  if (!sv)
  {
    ErrorLogger::LogError(CharString::Sprintf("MeshCoedge::Check_Integrity:  MeshCoedge does not have a SurfaceVertex\n\t%s (%p)!\n",
                                              Inquire_Description(), Address(this)));
    return Error::Missing_geometry;
  }
  Error result;
  Topology const* const owner = sv->Inquire_Owner();
  Coedge const* const ownerCoedge = OwnerCoedge(owner);
  Sheet const* const sheet = SheetOf(this);
  Sheet const* const ownerSheet = SheetOf(ownerCoedge);
  if (sheet != ownerSheet)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshCoedge::Check_Integrity:  SurfaceVertex is associated with multiple MeshSheets\n"
      "\t%s (%p) belongs to %s (%p), different from %s (%p) of %s (%p)!\n",
      Inquire_Description(), Address(this), Description(sheet), Address(sheet), Description(ownerSheet),
      Address(ownerSheet), sv->Inquire_Description(), Address(sv)));
    result = Error::Invalid_topology;
  }
  Vertex const* const start = Inquire_StartVertex();
  // The owner may be a coedge or the vertex itself. A coedge owner is compared by its start
  // vertex, any other owner directly, so a surface vertex held by this coedge's own start vertex
  // passes.
  Entity const* const ownerVertex = ownerCoedge ? ownerCoedge->Inquire_StartVertex() : owner;
  if (start != ownerVertex)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshCoedge::Check_Integrity:  SurfaceVertex is associated with multiple MeshVertices\n"
      "\t%s (%p) belongs to %s (%p), different from %s (%p) of %s (%p)!\n",
      Inquire_Description(), Address(this), Description(start), Address(start), Description(ownerVertex),
      Address(ownerVertex), sv->Inquire_Description(), Address(sv)));
    result = Error::Invalid_topology;
  }
  // Each fan is examined once: from its string edge, or inside a sheet from the vertex's
  // any-coedge.
  bool const stringEdge = Inquire_Edge() && Inquire_Edge()->Inquire_String();
  bool const sheetFan = start && start->Inquire_OwningTopologyDimension() == 2 && start->Inquire_AnyCoedge() == this;
  if (!stringEdge && !sheetFan)
    return result;
  EntityList<Coedge> const fan = ComplexTopologyInquirer::Coedge_Inquire_InteriorFan(this);
  // The owner is looked up by identity. A surface vertex owned by a vertex is therefore not found
  // in the fan, and the message below names that vertex.
  bool inFan = false;
  for (int i = fan.Size() - 1; i >= 0 && !inFan; i--)
    inFan = fan[i] == owner;
  // Findings about the fan are logged as information and leave the result as it was, unlike the
  // sheet and vertex mismatches above.
  if (!inFan)
    ErrorLogger::LogInfo(CharString::Sprintf(
      "MeshCoedge::Check_Integrity:  SurfaceVertex is shared by multiple interior MeshCoedge fans\n"
      "\t%s (%p) interior fan references %s (%p), tied to %s (%p) in different fan!\n",
      Inquire_Description(), Address(this), sv->Inquire_Description(), Address(sv), Description(owner), Address(owner)));
  for (int i = 1; i < fan.Size(); i++)
  {
    SurfaceVertex const* const other = MeshGeometry::StartSurfaceVertex(fan[i]);
    if (other == sv)
      continue;
    ErrorLogger::LogInfo(CharString::Sprintf(
      "MeshCoedge::Check_Integrity:  Interior MeshCoedge fan references multiple SurfaceVertices\n"
      "\t%s (%p) interior fan references %s (%p) and %s (%p)!\n",
      Inquire_Description(), Address(this), Description(other), Address(other), sv->Inquire_Description(), Address(sv)));
  }
  return result;
}

Error MeshLoop::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  if (!Inquire_Singular())
  {
    Error last;
    EntityList<Coedge> coedges;
    Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
    {
      // Each coedge is checked even after a failure, so the log gets the findings of all of them
      // while the last code is kept.
      Error const checked = coedges[i]->Check_Integrity(0, nullptr);
      if (checked != Error::No_errors)
        last = checked;
    }
    // Orientation and position are not examined for a loop with faulty coedges.
    if (last != Error::No_errors)
      return last;
  }
  TopolType type = TopolType_Outer;
  Error code = Inquire_TopologicalType(&type);
  if (code != Error::No_errors)
    return code;
  // An outer loop is done here. Inner loops go on to the orientation test, and the remaining types
  // go directly to the position test.
  if (type == TopolType_Outer)
    return Error::No_errors;
  if (type == TopolType_Inner)
  {
    bool positive = false, zeroArea = false, noArea = false;
    code = Compute_Orientation(&positive, &zeroArea, &noArea);
    if (code != Error::No_errors)
      return code;
    // The order of these tests matters: the sign of the orientation counts only for a closed loop
    // with a real area. The first two cases warn and go on to the position test, whereas a
    // positive inner loop returns at once.
    if (noArea)
      ErrorLogger::LogWarning("Inner MeshLoop is not closed!\n");
    else if (zeroArea)
      ErrorLogger::LogWarning("Inner MeshLoop has approximately zero area!\n");
    else if (positive)
    {
      ErrorLogger::LogError("Inner MeshLoop orientation incorrect!\n");
      return Error::Invalid_topology;
    }
  }
  Error result;
  Face const* const face = Inquire_Face();
  if (!face)
    return Error::Invalid_topology;
  EntityList<Loop> others;
  face->Inquire_Loops(&others, nullptr);
  // The loop must leave the list before Classify_Loop, which is to compare it with the other loops
  // of the face and not with itself. If it is missing from the list, the error is noted and the
  // classification still runs.
  int const self = others.IndexOf(const_cast<MeshLoop*>(this));
  if (self < 0)
  {
    ErrorLogger::LogError("Cannot find this MeshLoop in owning Face!\n");
    result = Error::Invalid_topology;
  }
  else
    others.RemoveUnordered(self);
  SetClassification classification = SetClassification_Out;
  code = face->Classify_Loop(this, &others, &classification);
  // A classification that fails is treated like a loop outside the face, with the same message and
  // code; the specific code is not passed on.
  if (code != Error::No_errors || classification != SetClassification_In)
  {
    ErrorLogger::LogError("Inner MeshLoop not in MeshFace interior!\n");
    result = Error::Invalid_topology;
  }
  return result;
}

Error MeshFace::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error result;
  Loop const* const first = Inquire_FirstLoop();
  // The walk copes with a closed ring, ending when it returns to the first loop, and with a chain
  // ending in null. A face without loops skips it.
  for (Loop const* loop = first; loop;)
  {
    Error const checked = loop->Check_Integrity(0, nullptr);
    if (checked != Error::No_errors)
      result = checked;
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  // A plane marked invalid is brought up to date first, so that Check_PlaneNormal has a usable
  // original to compare with.
  if (plane_ && !plane_->Inquire_Valid())
    Compute_Plane();
  // A missing plane does not end the check: the degree comparisons below do not need it and still
  // run.
  if (!plane_)
  {
    ErrorLogger::LogError("MeshFace::Check_Integrity:  MeshFace has no FacePlane!\n");
    result = Error::Missing_geometry;
  }
  int const degree = Inquire_Degree();
  MeshSheet const* const sheet = MeshSheet::Downcast(Inquire_Sheet());
  if (sheet && sheet->Inquire_Degree() != degree)
  {
    ErrorLogger::LogError(CharString::Sprintf("MeshFace::Check_Integrity:  %s %p has different degree (%d) than that of %s %p (%d)!\n",
                                              Inquire_Description(), Address(this), degree,
                                              sheet->Inquire_Description(), Address(sheet), sheet->Inquire_Degree()));
    result = Error::Invalid_nonlineardegree;
  }
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge const* const edge = MeshEdge::Downcast(edges[i]);
    // An edge that is not a mesh edge counts as degree 0, so it is reported for a face of any
    // other degree. The message uses edges[i] because edge may be null.
    int const edgeDegree = edge ? edge->Inquire_Degree() : 0;
    if (edgeDegree == degree)
      continue;
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshFace::Check_Integrity:  %s %p has different degree (%d) than that of adjacent %s %p (%d)!\n",
      Inquire_Description(), Address(this), degree, Description(edges[i]), Address(edges[i]), edgeDegree));
    result = Error::Invalid_nonlineardegree;
  }
  // Check_PlaneNormal dereferences the plane, so a face without one has to return before it.
  if (!plane_)
    return result;
  Error const normal = Check_PlaneNormal(this, plane_);
  // A wrong normal takes precedence over the codes collected above, which remain visible in the
  // log.
  return normal != Error::No_errors ? normal : result;
}

} // namespace RQ
