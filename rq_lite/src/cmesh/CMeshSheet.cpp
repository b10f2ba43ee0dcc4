// CMeshSheet: construction and lifecycle, faces, encoded parameters, evaluation, the
// vertex, string and edge inquiries, string registration, transforms, support scan,
// reference mapping and the file record of the compressed sheet. The caches are in
// CMeshSheet_Caches.cpp, the integrity check in CMeshSheet_Check.cpp.
#include "rq/cmesh/CMeshSheet.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Triangle.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CMeshSheet, Topology)

namespace
{

// Removes `sheet` from the string's list (order kept); false when it is not there. A
// list that names the sheet more than once (a fault the string's check reports) loses
// every occurrence, so that no entry outlives the sheet.
bool Remove_AdjacentSheet(EntityList<CMeshSheet>& list, CMeshSheet const* sheet)
{
  bool found = false;
  // Runs from the end, so that removing entry i shifts only entries already tested.
  for (int i = list.Size() - 1; i >= 0; i--)
    if (list[i] == sheet)
    {
      list.Remove(i);
      found = true;
    }
  return found;
}

void Swap_Nodes(CMeshSheetFace& face, int a, int b)
{
  SurfaceVertex* const held = face.vertices_[a];
  face.vertices_[a] = face.vertices_[b];
  face.vertices_[b] = held;
}

} // namespace

CMeshSheet* CMeshSheet::Create(MeshSheet const* meshSheet)
{
  return new CMeshSheet(meshSheet);
}

// Takes a const mesh sheet yet writes to it, hence the cast. A null mesh sheet gives a form tied
// to nothing, which Read_Native uses to start from.
CMeshSheet::CMeshSheet(MeshSheet const* meshSheet) : meshSheet_(const_cast<MeshSheet*>(meshSheet))
{
  if (!meshSheet_)
    return;
  // The strings must be gathered before `compressed_` is set, because Update_AdjacentMeshStrings
  // refuses a compressed mesh sheet.
  Update_AdjacentMeshStrings();
  // Only the first form is installed. A later one leaves the cached pointer alone, and the
  // destructor tells the two apart by that pointer.
  if (!meshSheet_->cachedCMeshSheet_)
  {
    meshSheet_->cachedCMeshSheet_ = this;
    meshSheet_->compressed_ = true;
  }
}

// The mesh sheet and string list are copied here because the assignment leaves them out. The
// strings are not told of the copy, so none of them lists it.
CMeshSheet::CMeshSheet(CMeshSheet const& other)
  : Topology(other), meshSheet_(other.meshSheet_), meshStrings_(other.meshStrings_)
{
  *this = other;
}

CMeshSheet& CMeshSheet::operator=(CMeshSheet const& other)
{
  if (this == &other)
    return *this;
  // Empty would wipe the source if both were the same object, hence the test above. The target
  // keeps its own mesh sheet and strings; the surface vertices are shared with `other`, not
  // duplicated.
  Empty();
  allTri3_ = other.allTri3_;
  for (int i = 0; i < other.faces_.Size(); i++)
    faces_.Append(other.faces_[i]);
  faceIdentifiers_ = other.faceIdentifiers_;
  // The vertex map is copied by value when there is one. The edge cache is not copied, since it
  // points into the other sheet's face array; it stays flushed.
  if (MeshVertexToSurfaceVertexData const* map = other.surfaceVertexData_.Inquire_Value())
    surfaceVertexData_.Assign_Value(*map);
  else
    surfaceVertexData_.Reset();
  return *this;
}

CMeshSheet::~CMeshSheet()
{
  // Only the form its mesh sheet points to owns the registration and the surface vertices;
  // a copy or a second form shares them.
  if (uidsHeld_)
  {
    // While `uidsHeld_` is set, the pointer fields hold numbers from the file, not addresses.
    // Nothing may be followed through them, so the records are dropped and all unlinking is
    // skipped.
    faces_.Clear();
    return;
  }
  bool const registered = meshSheet_ && meshSheet_->cachedCMeshSheet_ == this;
  if (registered)
  {
    Flush_AdjacentMeshStrings();
    EntityList<SurfaceVertex> doomed;
    // A compressed mesh sheet gives up all the surface vertices of its records. One that is no
    // longer compressed gives up just the interior nodes, and the ring nodes are left alone.
    if (meshSheet_->compressed_)
      Inquire_SurfaceVertices(&doomed);
    else
    {
      EntitySet<SurfaceVertex> seen;
      for (int i = 0; i < faces_.Size(); i++)
      {
        EntityList<SurfaceVertex> ring;
        EntityList<SurfaceVertex> interior;
        if (faces_[i].Inquire_MeshFaceSurfaceVertices(ring, interior) != Error::No_errors)
          continue;
        // The set keeps a node met in several faces from being listed, and so deleted, twice.
        for (int k = 0; k < interior.Size(); k++)
          if (interior[k] && seen.Insert(interior[k]))
            doomed.Append(interior[k]);
      }
    }
    for (int i = 0; i < doomed.Size(); i++)
      doomed[i]->Delete();
  }
  else
  {
    // A second form made while the mesh sheet had one registered itself with the strings
    // only; it takes its own entries out silently. A copy is in no list.
    for (int i = 0; i < meshStrings_.Size(); i++)
      if (meshStrings_[i])
        Remove_AdjacentSheet(meshStrings_[i]->adjacentCMeshSheets_, this);
    meshStrings_.Clear();
  }
  // Must follow the deletions, since the list of surface vertices is collected from the faces that
  // this clears.
  Empty();
  if (registered)
  {
    // Only the installed form resets these two fields; any other form would unhook one that is
    // still in use.
    meshSheet_->cachedCMeshSheet_ = nullptr;
    meshSheet_->compressed_ = false;
  }
}

// Drops the faces and what is derived from them. The mesh sheet, the strings and `uidsHeld_` stay,
// and no surface vertex is deleted, so a caller that owns them must collect them first.
void CMeshSheet::Empty()
{
  faces_.Clear();
  allTri3_ = false;
  faceIdentifiers_.Clear();
  Flush_SurfaceVertexCache();
  Flush_CMeshEdgeCache();
}

char const* CMeshSheet::Inquire_Description() const
{
  return "Compressed MeshSheet";
}

TopologyFactory const* CMeshSheet::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

// The mesh sheet answers when there is one; only a form without one measures its own nodes.
Error CMeshSheet::Inquire_ExtentBox(IntervalVector3D& box) const
{
  if (meshSheet_)
    return meshSheet_->Inquire_ExtentBox(box);
  return Compute_ExtentBox(box);
}

Entity* CMeshSheet::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The copy constructor makes a form that no string lists and that is not the mesh sheet's cached
// one, so deleting the copy leaves the shared surface vertices alive.
Entity* CMeshSheet::Internal_Copy() const
{
  return new CMeshSheet(*this);
}

// ---- Faces ----

int CMeshSheet::Append_CMeshSheetFace(CMeshSheetFace const& face, bool adjustVertexTypes)
{
  // A failed adjustment returns -1 before anything is stored. Read_Native passes false, because
  // its faces still hold file identifiers in place of vertex pointers.
  if (adjustVertexTypes && const_cast<CMeshSheetFace&>(face).Adjust_VertexTypes(meshSheet_) != Error::No_errors)
    return -1;
  int const index = faces_.Size();
  // The flag is true while every face so far is Tri3. For Tri3, Tri6, Tri3 it goes true, false,
  // false: the third face has index 2 and cannot raise it again.
  if (face.type_ != CMeshElement::Tri3)
    allTri3_ = false;
  else if (index == 0)
    allTri3_ = true;
  faces_.Append(face);
  // The edge cache points into the face array, which may just have moved.
  Flush_CMeshEdgeCache();
  return index;
}

CMeshSheetFace& CMeshSheet::operator[](int index)
{
  // The index must lie within the face array. The reference goes stale when an append moves the
  // array.
  return faces_.Data()[index];
}

Error CMeshSheet::Create_CMeshSheetFace(EntityList<SurfaceVertex> const* vertices, CMeshElement::Type type,
                                        CMeshSheetFace** face)
{
  *face = nullptr;
  int const count = CMeshElement::Type_Inquire_NumVertices(type);
  // The list may be longer than the type needs, but not shorter; a null list is refused in the
  // same way.
  if (!vertices || vertices->Size() < count)
    return Error::Invalid_specification;
  CMeshSheetFace const record(type, vertices->ConstData());
  int const index = Append_CMeshSheetFace(record, true);
  if (index < 0)
    return Error::Invalid_specification;
  *face = &(*this)[index];
  return Error::No_errors;
}

Error CMeshSheet::Create_CMeshSheetFace(MeshFace const* meshFace, CMeshSheetFace** face)
{
  *face = nullptr;
  // The face's singular loops become interior nodes, each with a new surface vertex.
  EntityList<SurfaceVertex> created;
  CMeshSheetFace const record(meshFace, &created);
  if (record.type_ == CMeshElement::NoType)
    return Error::Incompressible_meshface;
  int const index = Append_CMeshSheetFace(record, true);
  if (index < 0)
  {
    // No record holds them: the new surface vertices would be left behind.
    for (int i = 0; i < created.Size(); i++)
      created[i]->Delete();
    return Error::Invalid_specification;
  }
  *face = &(*this)[index];
  return Error::No_errors;
}

// Returns the number of matching faces; `faces` may be null when only that is wanted. The pointers
// lead into the face array and do not outlast an append that moves it.
int CMeshSheet::Inquire_CMeshSheetFaces(CMeshElement::Type type, Array<CMeshSheetFace*>* faces)
{
  if (type == CMeshElement::AnyFace || type == CMeshElement::AnyElement)
  {
    if (faces)
    {
      faces->Resize(faces_.Size());
      for (int i = 0; i < faces_.Size(); i++)
        (*faces)[i] = &(*this)[i];
    }
    return faces_.Size();
  }
  if (faces)
    faces->Clear();
  int count = 0;
  for (int i = 0; i < faces_.Size(); i++)
  {
    // The family types match by value range: a stored type of 22 answers AnyTri (20 to 24) but not
    // AnyQuad (30 to 34). Other requests must match exactly.
    int const t = faces_[i].type_;
    bool const selected = type == CMeshElement::AnyTri    ? t >= 20 && t <= 24
                          : type == CMeshElement::AnyQuad ? t >= 30 && t <= 34
                                                          : t == type;
    if (!selected)
      continue;
    ++count;
    if (faces)
      faces->Append(&(*this)[i]);
  }
  return count;
}

// ---- Encoded sheet parameters ----

Vector2D CMeshSheet::Compute_GlobalMeshFaceParameter(int face, Vector2D const& uv) const
{
  // Packs the face index into u in steps of 2 and leaves v as it is. Face 3 with (0.25, 0.5)
  // becomes (8.25, 0.5). Starting at 2 keeps an unencoded u between 0 and 1 from reading as face
  // 0.
  return Vector2D(2.0 * (face + 1) + uv.U(), uv.V());
}

bool CMeshSheet::Compute_LocalMeshFaceParameter(Vector2D const& global, int* face, Vector2D* uv) const
{
  // Undoes the packing: 8.25 gives 8.75 * 0.5 = 4.375, cut to 4, less 1 is face 3, leaving u =
  // 0.25. The added 0.5 gives slack, so a local u from -0.5 up to but not including 1.5 still
  // finds its face.
  int const f = static_cast<int>((global.U() + 0.5) * 0.5) - 1;
  *face = f;
  if (f < 0 || f >= faces_.Size())
  {
    // `uv` may be the caller's `global` itself, and then the copy is skipped. On failure `uv`
    // carries the global value, and `face` the index that was refused.
    if (uv != &global)
      *uv = global;
    return false;
  }
  *uv = Vector2D(global.U() - 2.0 * (f + 1), global.V());
  return true;
}

Vector2D CMeshSheet::Compute_GlobalMeshFaceTriangleParameter(int face, int triangle, Vector2D const& uv) const
{
  // Packs the triangle into v just as the face goes into u. Face 3, triangle 1 with (0.25, 0.5)
  // becomes (8.25, 4.5).
  return Vector2D(2.0 * (face + 1) + uv.U(), 2.0 * (triangle + 1) + uv.V());
}

bool CMeshSheet::Compute_LocalMeshFaceTriangleParameter(Vector2D const& global, int* face, int* triangle,
                                                        Vector2D* uv) const
{
  int const f = static_cast<int>((global.U() + 0.5) * 0.5) - 1;
  int const t = static_cast<int>((global.V() + 0.5) * 0.5) - 1;
  *face = f;
  *triangle = t;
  // The test on t tells the two encodings apart: a plain v of 0.5 gives 1.0 * 0.5, cut to 0, less
  // 1 is -1, so the call fails. The upper bound of t depends on the face type and is left to
  // Triangle_Nodes.
  if (f < 0 || f >= faces_.Size() || t < 0)
  {
    if (uv != &global)
      *uv = global;
    return false;
  }
  *uv = Vector2D(global.U() - 2.0 * (f + 1), global.V() - 2.0 * (t + 1));
  return true;
}

// ---- Geometry ----

namespace
{

// The three nodes of a triangle row and their weights; false when the face type has no
// table or the row is beyond it.
bool Triangle_Nodes(CMeshSheetFace const& face, int row, SurfaceVertex* nodes[3])
{
  CMeshFaceTriangle const* triangles = nullptr;
  int count = 0;
  // Only the upper bound of `row` is tested, so it must not be negative; the decoding above gives
  // rows from 0 up.
  if (!CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(face.type_, &triangles, &count) || !triangles ||
      row >= count)
    return false;
  for (int k = 0; k < 3; k++)
    nodes[k] = face.Inquire_Vertex(triangles[row].vertices_[k]);
  return true;
}

Vector3D Node_Point(SurfaceVertex const* node)
{
  // A missing node or vertex counts as the origin, so callers need no null test of their own.
  Vertex const* const vertex = node ? node->Inquire_MeshVertex() : nullptr;
  return vertex ? vertex->Inquire_Point() : Vector3D(0, 0, 0);
}

void Log_Encoding(char const* operation, Vector2D const& uv)
{
  ErrorLogger::LogError(CharString::Sprintf("CMeshSheet::%s:  Cannot determine encoding of cMeshSheetUV = %s!\n",
                                            operation, uv.ToCharString().ConstData()));
}

// Normal is the flat normal of the triangle through the node points, while SurfaceNormal blends
// the normals stored on the nodes.
enum class Quantity
{
  Point,
  Normal,
  SurfaceNormal
};

} // namespace

namespace
{

Vector3D Evaluate_Triangle(SurfaceVertex* nodes[3], Vector2D const& uv, Quantity what)
{
  // The weights add up to 1: (0.25, 0.5) gives 0.25, 0.25 and 0.5 for the three nodes in table
  // order. The flat normal below does not use them.
  double const w[3] = {1.0 - uv.U() - uv.V(), uv.U(), uv.V()};
  if (what == Quantity::Normal)
  {
    Vector3D normal(0, 0, 0);
    Triangle::Compute_Normal(Node_Point(nodes[0]), Node_Point(nodes[1]), Node_Point(nodes[2]), normal);
    return normal;
  }
  Vector3D sum(0, 0, 0);
  for (int k = 0; k < 3; k++)
  {
    Vector3D const value = what == Quantity::Point ? Node_Point(nodes[k])
                           : nodes[k]               ? nodes[k]->Inquire_Normal()
                                                    : Vector3D(0, 0, 0);
    Vector3D weighted = value;
    weighted *= w[k];
    sum += weighted;
  }
  // A blend of unit normals is shorter than 1 when they differ: two perpendicular ones at weight
  // 0.5 give a length of about 0.71. A blended point must not be rescaled.
  if (what == Quantity::SurfaceNormal)
    sum.Normalize();
  return sum;
}

} // namespace

Vector3D CMeshSheet::Evaluate(Vector2D const& cMeshSheetUV) const
{
  int f = 0;
  int t = 0;
  Vector2D uv;
  // The triangle form must be tried first. The plain decoding looks only at u, so it would also
  // accept (8.25, 4.5) and pass 4.5 on as a local v. The other evaluators keep this order for the
  // same reason.
  if (Compute_LocalMeshFaceTriangleParameter(cMeshSheetUV, &f, &t, &uv))
  {
    SurfaceVertex* nodes[3];
    // A row beyond the face's table gives the origin without a message; only a parameter that
    // names no face is logged.
    return Triangle_Nodes(faces_[f], t, nodes) ? Evaluate_Triangle(nodes, uv, Quantity::Point) : Vector3D(0, 0, 0);
  }
  if (Compute_LocalMeshFaceParameter(cMeshSheetUV, &f, &uv))
    return faces_[f].Evaluate(uv);
  Log_Encoding("Evaluate", cMeshSheetUV);
  return Vector3D(0, 0, 0);
}

void CMeshSheet::Evaluate_Partials(Vector2D const& cMeshSheetUV, Vector3D* partials) const
{
  int f = 0;
  int t = 0;
  Vector2D uv;
  // The caller's array needs room for at least two vectors. They are zeroed first, so that the
  // exits that compute nothing still leave defined values.
  partials[0] = Vector3D(0, 0, 0);
  partials[1] = Vector3D(0, 0, 0);
  if (Compute_LocalMeshFaceTriangleParameter(cMeshSheetUV, &f, &t, &uv))
  {
    ErrorLogger::LogError("CMeshSheet::Evaluate_Partials:  Cannot compute partials relative to CMeshFaceTriangle!\n");
    return;
  }
  if (Compute_LocalMeshFaceParameter(cMeshSheetUV, &f, &uv))
  {
    faces_[f].Evaluate_Partials(uv, partials);
    return;
  }
  Log_Encoding("Evaluate_Partials", cMeshSheetUV);
}

Vector3D CMeshSheet::Evaluate_Normal(Vector2D const& cMeshSheetUV) const
{
  int f = 0;
  int t = 0;
  Vector2D uv;
  if (Compute_LocalMeshFaceTriangleParameter(cMeshSheetUV, &f, &t, &uv))
  {
    SurfaceVertex* nodes[3];
    return Triangle_Nodes(faces_[f], t, nodes) ? Evaluate_Triangle(nodes, uv, Quantity::Normal) : Vector3D(0, 0, 0);
  }
  if (Compute_LocalMeshFaceParameter(cMeshSheetUV, &f, &uv))
    return faces_[f].Evaluate_Normal(uv);
  Log_Encoding("Evaluate_Normal", cMeshSheetUV);
  return Vector3D(0, 0, 0);
}

Vector3D CMeshSheet::Interpolate_Normals(Vector2D const& cMeshSheetUV) const
{
  int f = 0;
  int t = 0;
  Vector2D uv;
  if (Compute_LocalMeshFaceTriangleParameter(cMeshSheetUV, &f, &t, &uv))
  {
    SurfaceVertex* nodes[3];
    return Triangle_Nodes(faces_[f], t, nodes) ? Evaluate_Triangle(nodes, uv, Quantity::SurfaceNormal)
                                               : Vector3D(0, 0, 0);
  }
  if (Compute_LocalMeshFaceParameter(cMeshSheetUV, &f, &uv))
    return faces_[f].Interpolate_Normals(uv);
  Log_Encoding("Interpolate_Normals", cMeshSheetUV);
  return Vector3D(0, 0, 0);
}

Vector2D CMeshSheet::Interpolate_SurfaceParameters(Vector2D const& cMeshSheetUV) const
{
  int f = 0;
  int t = 0;
  Vector2D uv;
  if (Compute_LocalMeshFaceTriangleParameter(cMeshSheetUV, &f, &t, &uv))
  {
    SurfaceVertex* nodes[3];
    if (!Triangle_Nodes(faces_[f], t, nodes))
      return Vector2D(0, 0);
    double const w[3] = {1.0 - uv.U() - uv.V(), uv.U(), uv.V()};
    Vector2D sum(0, 0);
    // A missing node adds nothing and the other weights are not rescaled, so the result is then
    // pulled towards (0, 0).
    for (int k = 0; k < 3; k++)
      if (nodes[k])
        sum = Vector2D(sum.U() + nodes[k]->Inquire_Parameter().U() * w[k],
                       sum.V() + nodes[k]->Inquire_Parameter().V() * w[k]);
    return sum;
  }
  if (Compute_LocalMeshFaceParameter(cMeshSheetUV, &f, &uv))
    return faces_[f].Interpolate_SurfaceParameters(uv);
  Log_Encoding("Interpolate_SurfaceParameters", cMeshSheetUV);
  return Vector2D(0, 0);
}

double CMeshSheet::Compute_Area() const
{
  double area = 0.0;
  for (int i = 0; i < faces_.Size(); i++)
    area += faces_[i].Compute_Area();
  return area;
}

Error CMeshSheet::Compute_ExtentBox(IntervalVector3D& box) const
{
  EntityList<MeshVertex> vertices;
  Inquire_Vertices(&vertices, nullptr);
  if (vertices.Size() == 0)
  {
    // A minimum of 1 above a maximum of 0 marks the box as empty for a caller that looks at it
    // despite the error.
    for (int axis = 0; axis < 3; axis++)
      box[axis] = Interval(1.0, 0.0);
    return Error::No_extents;
  }
  // Starts from a real point, so the loop only has to widen the box. Just the node points are
  // measured, not the curved shape between them.
  box = IntervalVector3D(vertices[0]->Inquire_Point());
  for (int i = 1; i < vertices.Size(); i++)
  {
    Vector3D const p = vertices[i]->Inquire_Point();
    for (int axis = 0; axis < 3; axis++)
    {
      if (p[axis] < box[axis].Min())
        box[axis].Min() = p[axis];
      if (p[axis] > box[axis].Max())
        box[axis].Max() = p[axis];
    }
  }
  return Error::No_errors;
}

// ---- Inquiries ----

int CMeshSheet::Inquire_Degree() const
{
  // The first face with a usable type speaks for the whole sheet; later faces are not compared
  // with it. Without one, the first adjacent string with a nonzero degree decides, and failing
  // that the result is 0.
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshElement::Type const type = faces_[i].type_;
    if (type == CMeshElement::NoType || CMeshElement::Type_Inquire_NumVertices(type) == 0)
      continue;
    return CMeshElement::Type_Inquire_Degree(type);
  }
  if (!meshSheet_)
    return 0;
  EntityList<String> strings;
  meshSheet_->Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    MeshString const* const string = MeshString::Downcast(strings[i]);
    int const degree = string ? string->Inquire_Degree() : 0;
    if (degree != 0)
      return degree;
  }
  return 0;
}

void CMeshSheet::Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const
{
  // Nodes shared by faces are reported once, in the order first met: two three-node triangles with
  // a common edge have 6 slots but 4 vertices. The count needs the same walk, as it too must leave
  // out repeats.
  EntitySet<MeshVertex> seen;
  EntityList<MeshVertex> found;
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace const& face = faces_[i];
    int const n = face.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
    {
      MeshVertex* const vertex = face.Inquire_MeshVertex(k);
      if (vertex && seen.Insert(vertex))
        found.Append(vertex);
    }
  }
  if (count)
  {
    *count = found.Size();
    return;
  }
  *vertices = found;
}

void CMeshSheet::Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const
{
  Inquire_Vertices(vertices, nullptr);
  // Walking from the end means a removal can disturb only entries already tested. The removal does
  // not promise to keep order, so callers must not expect that of Inquire_Vertices.
  for (int i = vertices->Size() - 1; i >= 0; i--)
  {
    MeshVertex const* const vertex = (*vertices)[i];
    // The stored owning class (while the sheet is compressed its vertices have no faces to
    // compute an owner from), and held by the wire placeholder: inside the sheet, no edge.
    bool const owned = vertex->Low_Inquire_OwningTopologyClassID() == Sheet::Static_ClassID() && vertex->Inquire_Wire_();
    if (!owned)
      vertices->RemoveUnordered(i);
  }
}

void CMeshSheet::Inquire_SurfaceVertices(EntityList<SurfaceVertex>* vertices) const
{
  vertices->Clear();
  // Compares surface vertices, not the mesh vertices behind them. The destructor deletes what this
  // returns, so no node may appear twice.
  EntitySet<SurfaceVertex> seen;
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace const& face = faces_[i];
    int const n = face.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
    {
      SurfaceVertex* const node = face.Inquire_Vertex(k);
      if (node && seen.Insert(node))
        vertices->Append(node);
    }
  }
}

void CMeshSheet::Inquire_Strings(EntityList<MeshString>* strings, int* count) const
{
  if (count)
  {
    *count = meshStrings_.Size();
    return;
  }
  *strings = meshStrings_;
}

void CMeshSheet::Inquire_BoundaryEdges(EntityList<MeshEdge>* edges, int* count) const
{
  // The result is emptied at the start and filled only at the very end, so a return after a logged
  // error leaves no partial list or count.
  if (count)
    *count = 0;
  else
    edges->Clear();
  EntitySet<MeshEdge> seen;
  EntityList<MeshEdge> found;
  for (int i = 0; i < faces_.Size(); i++)
  {
    EntityList<SurfaceVertex> ring;
    EntityList<SurfaceVertex> interior;
    if (faces_[i].Inquire_MeshFaceSurfaceVertices(ring, interior) != Error::No_errors)
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  CMeshSheet::Inquire_BoundaryEdges:  Cannot create list of boundary SurfaceVertices!\n");
      return;
    }
    int const n = ring.Size();
    EntityList<Vertex> corners;
    for (int j = 0; j < n; j++)
    {
      Vertex* const vertex = ring[j] ? ring[j]->Inquire_MeshVertex() : nullptr;
      if (!vertex)
      {
        ErrorLogger::LogError(
          "INTERNAL ERROR:  CMeshSheet::Inquire_BoundaryEdges:  No MeshVertex associated with boundary SurfaceVertex!\n");
        return;
      }
      corners.Append(vertex);
    }
    for (int j = 0; j < n; j++)
    {
      // A cheap test on the start vertex that spares the search for an edge. Passing it is not
      // enough: two boundary vertices may be joined across the inside, so the edge found must also
      // belong to a string.
      if (!corners[j]->Inquire_SheetBoundary())
        continue;
      Edge* edge = nullptr;
      unsigned char sense = 0;
      // The modulus closes the ring: with 4 corners, j = 3 pairs corner 3 with corner 0.
      if (!ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(corners[j], corners[(j + 1) % n], nullptr,
                                                                         &edge, &sense) ||
          !edge || !edge->Inquire_String())
        continue;
      MeshEdge* const meshEdge = MeshEdge::Downcast(edge);
      if (meshEdge && seen.Insert(meshEdge))
        found.Append(meshEdge);
    }
  }
  if (count)
    *count = found.Size();
  else
    *edges = found;
}

// ---- Strings and identifiers ----

void CMeshSheet::Flush_CMeshSheetFaceIdentifiers()
{
  if (!faceIdentifiers_.IsEmpty())
    faceIdentifiers_.Clear();
}

void CMeshSheet::Update_AdjacentMeshStrings()
{
  if (!meshSheet_)
    return;
  if (meshSheet_->Inquire_Compressed())
  {
    ErrorLogger::LogError("CMeshSheet::Update_AdjacentMeshStrings:  MUST call while MeshSheet is not compressed!\n");
    return;
  }
  // A second run would append each string again, so the list has to be flushed before it can be
  // rebuilt.
  if (!meshStrings_.IsEmpty())
  {
    ErrorLogger::LogError(
      "CMeshSheet::Update_AdjacentMeshStrings:  MUST call while CMeshSheet has no existing list of cached MeshStrings!\n");
    return;
  }
  EntityList<String> strings;
  // The qualified name calls the Sheet version directly and so bypasses any override in MeshSheet.
  meshSheet_->Sheet::Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    MeshString* const string = MeshString::Downcast(strings[i]);
    if (!string)
      continue;
    // The link is made on both sides, and Flush_AdjacentMeshStrings expects to find both. The
    // search keeps the string from naming this sheet twice.
    meshStrings_.Append(string);
    if (string->adjacentCMeshSheets_.IndexOf(this) < 0)
      string->adjacentCMeshSheets_.Append(this);
  }
}

void CMeshSheet::Append_AdjacentMeshString(MeshString* string)
{
  // A null string or one already listed is ignored. Only this sheet's side is written, so the
  // string must come to name the sheet by other means before the next flush, which logs a missing
  // entry.
  if (string && meshStrings_.IndexOf(string) < 0)
    meshStrings_.Append(string);
}

void CMeshSheet::Flush_AdjacentMeshStrings()
{
  for (int i = 0; i < meshStrings_.Size(); i++)
  {
    MeshString* const string = meshStrings_[i];
    // A missing back link is logged and the loop goes on, so one bad string does not keep the rest
    // linked to this sheet.
    if (!string || !Remove_AdjacentSheet(string->adjacentCMeshSheets_, this))
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  CMeshSheet::Flush_AdjacentMeshStrings:  Cannot find reference to %s %p on adjacent %s %p!\n",
        Inquire_Description(), static_cast<void const*>(this), string ? string->Inquire_Description() : "MeshString",
        static_cast<void const*>(string)));
  }
  meshStrings_.Clear();
}

// ---- Transform, scan, mapping, file record ----

Error CMeshSheet::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // No coordinates are changed here. A reflection turns the winding of each face round, and
  // reordering its nodes turns it back; any other transform leaves the records as they are.
  if (!matrix.Inquire_Reflection())
    return Error::No_errors;
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace& face = (*this)[i];
    switch (face.type_)
    {
      case CMeshElement::Tri3:
        Swap_Nodes(face, 1, 2);
        break;
      case CMeshElement::Tri6:
      case CMeshElement::Tri7:
        // Mid-edge nodes move with their edges: 0 1 2 | 3 4 5 becomes 0 2 1 | 5 4 3, so the node
        // between corners 0 and 2 now sits in slot 3. The centre node of Tri7 keeps slot 6.
        Swap_Nodes(face, 3, 5);
        Swap_Nodes(face, 1, 2);
        break;
      case CMeshElement::Quad4:
        Swap_Nodes(face, 1, 3);
        break;
      case CMeshElement::Quad8:
      case CMeshElement::Quad9:
        // Corners become 0 3 2 1 and mid-edge nodes 7 6 5 4, so each still lies between its two
        // corners. The centre node of Quad9 stays in slot 8.
        Swap_Nodes(face, 4, 7);
        Swap_Nodes(face, 1, 3);
        Swap_Nodes(face, 5, 6);
        break;
      default:
        ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshSheetFace::Reverse:  %s not supported!\n",
                                                  CMeshElement::Type_Inquire_Description(face.type_)));
        break;
    }
    face.strip_ = 2;
  }
  return Error::No_errors;
}

Error CMeshSheet::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace const& face = faces_[i];
    int const n = face.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
    {
      // Scans slot by slot, so a node shared by faces is handed over once for each. The first
      // error ends the scan and is returned.
      Error const error = scanner->Scan_Parent(face.Inquire_Vertex(k), false, false);
      if (error != Error::No_errors)
        return error;
    }
  }
  return Error::No_errors;
}

Error CMeshSheet::Map_EntityReferences(UIDMapper const* mapper)
{
  // From here on the fields become real pointers, replaced in place through their addresses, so
  // the destructor may follow them again.
  uidsHeld_ = false;
  mapper->Map_Entity(&meshSheet_);
  for (int i = 0; i < meshStrings_.Size(); i++)
    mapper->Map_Entity(&meshStrings_[i]);
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace& face = (*this)[i];
    int const n = CMeshElement::Type_Inquire_NumVertices(face.type_);
    for (int k = 0; k < n; k++)
      mapper->Map_Entity(&face.vertices_[k]);
  }
  return Error::No_errors;
}

void CMeshSheet::Release_ReadLinks()
{
  // Takes the sheet out of the strings silently, without the log entry that a flush makes for a
  // missing link, since links may be only partly made at this stage.
  for (int i = 0; i < meshStrings_.Size(); i++)
    if (meshStrings_[i])
      Remove_AdjacentSheet(meshStrings_[i]->adjacentCMeshSheets_, this);
  meshStrings_.Clear();
  Empty();
  uidsHeld_ = false;
  // The mesh sheet is kept only if it names this form as its own. The pointer is followed here, so
  // it must be null or already mapped, not a file identifier.
  if (meshSheet_ && meshSheet_->cachedCMeshSheet_ != this)
    meshSheet_ = nullptr;
}

// The order (mesh sheet identifier, Tri3 flag, face count, faces) must match Read_Native. Strings
// and caches are not written. After the first error nothing more is written.
Error CMeshSheet::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CMeshSheet");
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(meshSheet_);
  if (error == Error::No_errors)
    error = writer->WriteBoolean(allTri3_);
  if (error == Error::No_errors)
    error = writer->WriteInt32(faces_.Size());
  for (int i = 0; i < faces_.Size() && error == Error::No_errors; i++)
    error = faces_[i].Write_Native(writer);
  return error;
}

Error CMeshSheet::Read_Native(NativeFileReader const* reader, Entity** sheet)
{
  *sheet = nullptr;
  CMeshSheet* const made = new CMeshSheet(nullptr);
  unsigned long uid = 0;
  int count = 0;
  Error error = reader->ReadEntityUID(&uid);
  if (error == Error::No_errors)
  {
    // The identifier is parked in the pointer field until Map_EntityReferences replaces it. The
    // flag set next keeps the destructor from following it if reading fails before then.
    made->meshSheet_ = reinterpret_cast<MeshSheet*>(static_cast<std::uintptr_t>(uid));
    made->uidsHeld_ = true;
    // Appending the faces works this flag out anew, so the value read lasts only for a sheet
    // without faces.
    error = reader->ReadBoolean(&made->allTri3_);
  }
  if (error == Error::No_errors)
    error = reader->ReadInt32(&count);
  // A negative count would skip the loop below and pass for an empty sheet, so it is refused as a
  // parsing error.
  if (error == Error::No_errors && count < 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshSheet::Read_Native:  Invalid CMeshSheetFace count (%d)!\n", count));
    error = Error::Parsing_error;
  }
  for (int i = 0; i < count && error == Error::No_errors; i++)
  {
    CMeshSheetFace face;
    error = CMeshSheetFace::Read_Native(reader, &face);
    if (error == Error::No_errors && made->Append_CMeshSheetFace(face, false) < 0)
      error = Error::Invalid_topology;
  }
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *sheet = made;
  return Error::No_errors;
}

} // namespace RQ
