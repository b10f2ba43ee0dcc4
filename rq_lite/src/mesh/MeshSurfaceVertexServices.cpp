// MeshSurfaceVertexServices: the table through which surface vertices reach the mesh
// cells and their curved parents, the mesh-coedge list of a surface vertex, and the two
// parent checks (the parameter on a curved parent's surface; the parent within the
// entity that supports the mesh sheet).
#include "rq/mesh/MeshSurfaceVertexServices.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Surface.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/SurfaceVertexServices.h"

namespace RQ
{

namespace
{

// The services in this table take the abstract types, so each one has to find the mesh type
// itself. Null is returned both for a coedge of another family and for a mesh coedge without a
// surface vertex.
SurfaceVertex* Coedge_Inquire_StartSurfaceVertex(Coedge const* coedge)
{
  MeshCoedge const* const mesh = MeshCoedge::Downcast(coedge);
  return mesh ? mesh->Inquire_StartSurfaceVertex() : nullptr;
}

// Unlike the inquiry, attaching to a coedge of another family is an error, because the surface
// vertex would otherwise be silently lost.
Error Coedge_Attach_StartSurfaceVertex(Coedge* coedge, SurfaceVertex* surfaceVertex)
{
  MeshCoedge* const mesh = MeshCoedge::Downcast(coedge);
  return mesh ? mesh->Attach_StartSurfaceVertex(surfaceVertex) : Error::Invalid_entity;
}

Error Coedge_Detach_StartSurfaceVertex(Coedge* coedge, SurfaceVertex** released)
{
  *released = nullptr;
  MeshCoedge* const mesh = MeshCoedge::Downcast(coedge);
  // `released` was cleared before the downcast, so a caller that ignores the error for a foreign
  // coedge still finds null there.
  return mesh ? mesh->Detach_StartSurfaceVertex(released) : Error::Invalid_entity;
}

// The normal comes from the plane stored with the face. It is computed only when that plane is
// absent or no longer valid, as after a vertex of the face has moved.
Error Face_Inquire_PlaneNormal(Face const* face, Vector3D* normal)
{
  MeshFace const* const mesh = MeshFace::Downcast(face);
  if (!mesh)
    return Error::Invalid_entity;
  FacePlane const* plane = mesh->Inquire_Plane();
  if (!plane || !plane->Inquire_Valid())
  {
    Error const computed = mesh->Compute_Plane();
    if (computed != Error::No_errors)
      return computed;
    // The plane is fetched again because the computation may have given the face a plane that it
    // did not have before. It is also tested again, so that a plane without a valid normal is not
    // handed out.
    plane = mesh->Inquire_Plane();
    if (!plane || !plane->Inquire_Valid())
      return Error::Invalid_faceplane;
  }
  *normal = plane->Inquire_Plane().normal;
  return Error::No_errors;
}

// The warning (within twice the adjusted tolerance) or the error (beyond it) of a
// parameter off its curved parent's surface.
Error Report_Location(Entity const* named, Surface const* surface, Vector3D const& point, double tolerance,
                      double adjusted, double distance)
{
  // With an adjusted tolerance of 0.001, a distance of 0.0015 gives a warning and No_errors, while
  // 0.0025 gives the error and is logged as 2.50x out. The error states its ratio against the
  // adjusted tolerance, the warning against the plain one.
  if (distance > 2.0 * adjusted)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "SurfaceVertex::Check_Integrity:  Eval location on %s on %s out of adjusted tolerance!\n"
      "\tMeshVertex coord = %s\n\tAdjusted Tolerance = %g\n\tDistance = %g (%5.2fx out of tol)\n",
      named->Inquire_Description(), surface->Inquire_Description(), point.ToCharString().ConstData(), adjusted,
      distance, distance / adjusted));
    return Error::Invalid_surfacevertexgeometry;
  }
  ErrorLogger::LogWarning(CharString::Sprintf(
    "SurfaceVertex::Check_Integrity:  Eval location on %s on %s out of tolerance!\n"
    "\tMeshVertex coord = %s\n\tTolerance = %g\n\tDistance = %g (%5.2fx out of tol)\n",
    named->Inquire_Description(), surface->Inquire_Description(), point.ToCharString().ConstData(), tolerance,
    distance, distance / tolerance));
  return Error::No_errors;
}

// The largest tolerance of the curved edges that the sheet owns (0 without any).
double Sheet_LargestEdgeTolerance(Sheet const* sheet)
{
  double largest = 0.0;
  if (!sheet)
    return largest;
  EntityList<Edge> edges;
  // The class ID of Sheet limits the query to edges owned by the sheet itself, which leaves out
  // edges owned by a string.
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(sheet, Sheet::Static_ClassID(), &edges);
  for (int i = 0; i < edges.Size(); i++)
  {
    double tolerance = 0.0;
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    // An edge that is not curved, or whose tolerance cannot be had, is passed over and does not
    // lower or raise the result.
    if (edge && edge->Inquire_Tolerance(&tolerance) == Error::No_errors)
      largest = std::max(largest, tolerance);
  }
  return largest;
}

// The surface is evaluated at the stored parameter and the result compared with the point of the
// mesh vertex. The allowance then depends on the parent: a coedge brings in the tolerance of its
// start vertex or edge, a face that of its surface and of the edges in its sheet.
Error Check_CurvedParentLocation(SurfaceVertex const* surfaceVertex, Vertex const* meshVertex)
{
  Entity const* const parent = surfaceVertex->Inquire_MeshParent();
  CurvedCoedge const* const coedge = CurvedCoedge::Downcast(parent);
  CurvedFace const* const parentFace = CurvedFace::Downcast(parent);
  // Only curved coedges and faces lead to a surface on which the parameter can be evaluated, so
  // there is nothing to compare for another parent.
  if (!coedge && !parentFace)
    return Error::No_errors;
  CurvedFace const* const face = coedge ? coedge->Inquire_Face() : parentFace;
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  // This covers a coedge that lies in no face as well as a face without a surface.
  if (!surface)
    return Error::Missing_geometry;
  Vector3D evaluated;
  Error const evaluation = surface->Evaluate(surfaceVertex->Inquire_Parameter(), evaluated);
  if (evaluation != Error::No_errors)
    return evaluation;
  Vector3D const point = meshVertex->Inquire_Point();
  Vector3D offset = point;
  offset -= evaluated;
  double const distance = offset.Magnitude();
  double const samePoint = Tolerance::SamePoint_;
  // A point this close passes before any tolerance of the curved geometry is asked for.
  if (distance <= samePoint)
    return Error::No_errors;
  double const surfaceTolerance = surface->Inquire_Tolerance();
  if (coedge)
  {
    // An independent boundary vertex answers to the coedge's start vertex, any other
    // vertex to the coedge's edge.
    double added = 0.0;
    Entity const* named = coedge;
    if (meshVertex->Inquire_IndependentBoundary())
    {
      // Without a curved start vertex nothing is added to the tolerance, and the report names the
      // coedge.
      CurvedVertex const* const start = CurvedVertex::Downcast(coedge->Inquire_StartVertex());
      if (start)
      {
        start->Inquire_Tolerance(&added);
        named = start;
      }
    }
    else if (CurvedEdge const* const edge = CurvedEdge::Downcast(coedge->Inquire_Edge()))
      edge->Inquire_Tolerance(&added);
    double const tolerance = samePoint + added;
    if (distance <= tolerance)
      return Error::No_errors;
    // The largest of three candidates is taken, so the adjusted tolerance is at least the plain
    // one. With a tolerance of 0.01, a LargeSamePoint_ of 0.0005 and a surface tolerance of 0.02
    // they are 0.01, 0.005 and 0.05. The result is 0.05, and the error starts above a distance of
    // 0.1.
    double const adjusted =
      std::max({tolerance, 10.0 * Tolerance::LargeSamePoint_, tolerance + 2.0 * surfaceTolerance});
    return Report_Location(named, surface, point, tolerance, adjusted, distance);
  }
  double const tolerance = samePoint + 2.0 * surfaceTolerance;
  // parentFace is not null here: the parent is a coedge or a face, and the coedge case has
  // returned. A face outside a sheet adds nothing, because the helper gives 0 for a null sheet.
  double const adjusted = tolerance + Sheet_LargestEdgeTolerance(parentFace->Inquire_Sheet());
  return Report_Location(parentFace, surface, point, tolerance, adjusted, distance);
}

// Logging and error code are joined in one call, so that each check can refuse with a single
// return statement.
Error Refuse(char const* text)
{
  ErrorLogger::LogError(text);
  return Error::Invalid_topology;
}

// The format must hold exactly one %s, which takes the description of the parent. The parent is
// dereferenced, so callers rule out null first.
Error Refuse_Unexpected(char const* format, Entity const* parent)
{
  ErrorLogger::LogError(CharString::Sprintf(format, parent->Inquire_Description()));
  return Error::Invalid_topology;
}

// Sheets are compared by identity, and an empty list includes none.
bool Sheets_Include(EntityList<Sheet> const& sheets, Sheet const* sheet)
{
  for (int i = 0; i < sheets.Size(); i++)
    if (sheets[i] == sheet)
      return true;
  return false;
}

Error Check_WithinCurvedSheet(Entity const* parent, CurvedSheet const* support)
{
  // Null has to be settled first, because the last branch asks the parent for its description.
  if (!parent)
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by CurvedSheet, "
                  "SurfaceVertex not supported by Entity!\n");
  if (CurvedCoedge const* const coedge = CurvedCoedge::Downcast(parent))
  {
    Face const* const face = coedge->Inquire_Face();
    // A coedge without a face cannot be placed in a sheet and is refused in the same way as one in
    // the wrong sheet.
    if (face && face->Inquire_Sheet() == support)
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by CurvedSheet, "
                  "SurfaceVertex supported by a CurvedCoedge in the wrong CurvedSheet!\n");
  }
  if (CurvedFace const* const face = CurvedFace::Downcast(parent))
  {
    if (face->Inquire_Sheet() == support)
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by CurvedSheet, "
                  "SurfaceVertex supported by a CurvedFace in the wrong CurvedSheet!\n");
  }
  return Refuse_Unexpected("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by CurvedSheet, "
                           "SurfaceVertex supported by unexpected Entity (%s)!\n",
                           parent);
}

// The parent may be a string, an edge, a face or the supporting sheet itself. The first two are
// accepted when the support is among their sheets, the last two only by a direct match.
Error Check_WithinMeshSheet(Entity const* parent, MeshSheet const* support)
{
  if (!parent)
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, "
                  "SurfaceVertex not supported by Entity!\n");
  if (MeshString const* const string = MeshString::Downcast(parent))
  {
    EntityList<Sheet> sheets;
    // Several sheets can meet at a string, so it is enough that the support is one of them. The
    // same holds for the edge below.
    string->Inquire_Sheets(&sheets, nullptr);
    if (Sheets_Include(sheets, support))
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, "
                  "SurfaceVertex supported by a MeshString in the wrong MeshSheet!\n");
  }
  if (MeshEdge const* const edge = MeshEdge::Downcast(parent))
  {
    EntityList<Sheet> sheets;
    edge->Inquire_Sheets(&sheets, nullptr);
    if (Sheets_Include(sheets, support))
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, "
                  "SurfaceVertex supported by a MeshEdge in the wrong MeshSheet!\n");
  }
  if (MeshFace const* const face = MeshFace::Downcast(parent))
  {
    if (face->Inquire_Sheet() == support)
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, "
                  "SurfaceVertex supported by a MeshFace in the wrong MeshSheet!\n");
  }
  if (MeshSheet const* const sheet = MeshSheet::Downcast(parent))
  {
    // The whole sheet is a valid parent for a surface vertex that is tied to no particular cell,
    // but it must be the very sheet that supports this one.
    if (sheet == support)
      return Error::No_errors;
    return Refuse("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, "
                  "SurfaceVertex supported by the wrong MeshSheet!\n");
  }
  return Refuse_Unexpected("SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another "
                           "MeshSheet, SurfaceVertex supported by unexpected Entity (%s)!\n",
                           parent);
}

// The kind of entity that supports the mesh sheet decides which parents are allowed for its
// surface vertices. A sheet that rests on neither a curved sheet nor a mesh sheet makes no demand,
// and the parent is then not looked at.
Error Check_MeshParent(SurfaceVertex const* surfaceVertex, MeshSheet const* sheet)
{
  Entity const* const support = sheet ? sheet->Inquire_MeshParent() : nullptr;
  if (CurvedSheet const* const curved = CurvedSheet::Downcast(support))
    return Check_WithinCurvedSheet(surfaceVertex->Inquire_MeshParent(), curved);
  if (MeshSheet const* const mesh = MeshSheet::Downcast(support))
    return Check_WithinMeshSheet(surfaceVertex->Inquire_MeshParent(), mesh);
  return Error::No_errors;
}

SurfaceVertexServices const& Table()
{
  // A static inside the function is built on the first call, so the table is complete even when it
  // is asked for during static initialisation. It lives until the program ends, which keeps the
  // pointer given to Install valid.
  static SurfaceVertexServices const table = [] {
    SurfaceVertexServices t;
    t.Coedge_Inquire_StartSurfaceVertex = &Coedge_Inquire_StartSurfaceVertex;
    t.Coedge_Attach_StartSurfaceVertex = &Coedge_Attach_StartSurfaceVertex;
    t.Coedge_Detach_StartSurfaceVertex = &Coedge_Detach_StartSurfaceVertex;
    t.Face_Inquire_PlaneNormal = &Face_Inquire_PlaneNormal;
    t.Check_CurvedParentLocation = &Check_CurvedParentLocation;
    t.Check_MeshParent = &Check_MeshParent;
    return t;
  }();
  return table;
}

struct StartupInstaller
{
  StartupInstaller() { MeshSurfaceVertexServices::Install(); }
};

// Constructing this object during static initialisation is what registers the table. It looks
// unused, but without it nothing in these sources would call Install at startup.
StartupInstaller const installer;

} // namespace

void MeshSurfaceVertexServices::Install()
{
  // Each call hands over the address of the same table, so installing again changes nothing in its
  // content.
  SurfaceVertexServices::Install(&Table());
}

// This overload of the SurfaceVertex inquiry is defined with the mesh code because it needs the
// mesh coedge type. It takes the list from the abstract overload and narrows it.
void SurfaceVertex::Inquire_Coedges(EntityList<MeshCoedge>* coedges) const
{
  EntityList<Coedge> found;
  // The type of the argument selects the overload for abstract coedges, so this is not a
  // recursion.
  Inquire_Coedges(&found);
  // Earlier content of the caller's list is discarded, and an empty list is the answer when no
  // mesh coedge is found.
  coedges->Clear();
  // Only mesh coedges name a start surface vertex.
  for (int i = 0; i < found.Size(); i++)
    if (MeshCoedge* const coedge = MeshCoedge::Downcast(found[i]))
      coedges->Append(coedge);
}

} // namespace RQ
