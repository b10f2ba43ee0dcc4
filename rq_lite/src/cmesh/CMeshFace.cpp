// The face element record: construction from edges, rotation and reversal of its node
// list, the key forms and their checks, the linear face, and evaluation through the
// element basis.
#include "rq/cmesh/CMeshFace.h"

#include <cstdint>
#include <utility>

#include "rq/base/CharString.h"
#include "rq/base/HashKey.h"
#include "rq/base/Tolerance.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Works on a face as an ordered list of node pointers, both to compare faces and to evaluate
// points on them. For a key, a copy is rotated until its lowest-addressed corner comes first, then
// reversed if its last corner lies below corner 1, so linear and quadratic faces sharing corners
// in another start or direction reach one order. The cubic types keep their stored order.
// Evaluation takes the basis of the type from the shared mapper and sums node points weighted by
// it. Keys depend on addresses, so they mean nothing once the vertices move or the process ends.
typedef CMeshElement E;

std::uintptr_t Address(MeshVertex const* vertex)
{
  return reinterpret_cast<std::uintptr_t>(vertex);
}

// Compares integers because C++ leaves the built-in `<` on pointers to unrelated objects
// unspecified.
bool Below(MeshVertex const* a, MeshVertex const* b)
{
  return Address(a) < Address(b);
}

void LogNotSupported(char const* operation, E::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshFace::%s:  %s not supported!\n", operation,
                                            E::Type_Inquire_Description(type)));
}

// The corner count of the types whose node lists rotate and reverse (Tri3, Tri6, Tri7,
// Quad4, Quad8, Quad9) and whether they have mid-edge nodes; 0 corners for the others.
struct Layout
{
  int corners = 0;
  bool midEdges = false;
};

Layout Layout_Of(E::Type type)
{
  switch (type)
  {
  case E::Tri3: return {3, false};
  case E::Tri6:
  case E::Tri7: return {3, true};
  case E::Quad4: return {4, false};
  case E::Quad8:
  case E::Quad9: return {4, true};
  default: return {};
  }
}

bool IsCubicFace(E::Type type)
{
  return type == E::Tri9 || type == E::Tri13 || type == E::Quad12 || type == E::Quad16;
}

// New corner i = old corner (i + shift) mod n, likewise the mid-edge nodes.
void Rotate(CMeshFace& face, Layout const& layout, int shift)
{
  int const n = layout.corners;
  MeshVertex* old[CMeshFace::maxVertices];
  // The copy is needed because slots are overwritten while later corners still have to read the
  // old ones.
  std::copy(face.vertices_, face.vertices_ + CMeshFace::maxVertices, old);
  for (int i = 0; i < n; ++i)
  {
    // Adding n before the second modulo keeps the index non-negative: with n = 4, shift = -1 and i
    // = 0, -1 % 4 is -1 and becomes 3. A centre node, in slot 2n, is not touched.
    int const from = ((i + shift) % n + n) % n;
    face.vertices_[i] = old[from];
    if (layout.midEdges)
      face.vertices_[n + i] = old[n + from];
  }
}

// Keeps corner 0 and reverses the order: corner i = old corner (n - i) mod n, mid-edge
// node i = old mid-edge node n - 1 - i.
void Reverse(CMeshFace& face, Layout const& layout)
{
  int const n = layout.corners;
  MeshVertex* old[CMeshFace::maxVertices];
  std::copy(face.vertices_, face.vertices_ + CMeshFace::maxVertices, old);
  for (int i = 0; i < n; ++i)
  {
    // For a Tri6 with corners a, b, c and mid-edge nodes ab, bc, ca, this gives a, c, b and ca,
    // bc, ab, so each mid-edge node still follows the corner that starts its edge.
    face.vertices_[i] = old[(n - i) % n];
    if (layout.midEdges)
      face.vertices_[n + i] = old[n + (n - 1 - i)];
  }
}

int UsedSlots(E::Type type)
{
  // The clamp keeps loops over vertices_ inside the array for a type with more nodes than the face
  // has slots.
  int const n = E::Type_Inquire_NumVertices(type);
  return n < CMeshFace::maxVertices ? n : CMeshFace::maxVertices;
}

void AddScaled(Vector3D& sum, double weight, MeshVertex const* vertex)
{
  // An empty slot adds nothing to the sum.
  if (vertex == nullptr)
    return;
  Vector3D term = vertex->Inquire_Point();
  term *= weight;
  sum += term;
}

} // namespace

// The caller passes one edge per corner, 3 or 4, in loop order and each directed from its own
// corner, because only its start and middle nodes are read. Types without mid-edge nodes in their
// Layout are logged and get no nodes here.
CMeshFace::CMeshFace(CMeshElement::Type type, CMeshEdge const* edges, MeshVertex* const* centre)
  : type_(type)
{
  Layout const layout = Layout_Of(type);
  if (!layout.midEdges)
  {
    LogNotSupported("CMeshFace", type);
    return;
  }
  int const n = layout.corners;
  for (int k = 0; k < n; ++k)
  {
    vertices_[k] = edges[k].vertices_[0];
    vertices_[n + k] = edges[k].vertices_[2];
  }
  if ((type == E::Tri7 || type == E::Quad9) && centre != nullptr)
    vertices_[2 * n] = *centre;
}

// The rotation and reversal are reported so that a caller can relate the key to this face.
// Addresses 30, 20, 10 on a triangle give rotation 2, so 10, 30, 20; corner 2 is then below corner
// 1, and the reversal gives 10, 20, 30.
CMeshFace CMeshFace::Create_KeyCMeshFace(int* rotation, bool* reversed, bool linear) const
{
  *rotation = 0;
  *reversed = false;
  CMeshFace key = *this;
  if (linear)
    key.Assign_Linear(*this);
  // Cubic faces leave before the rotation, with 0 and false reported.
  if (IsCubicFace(type_))
    return key;
  Layout const layout = Layout_Of(type_);
  if (layout.corners == 0)
  {
    LogNotSupported("Create_KeyCMeshFace", type_);
    return CMeshFace();
  }
  // The copy may be linear: rotate and reverse it by its own layout.
  Layout const keyLayout = Layout_Of(key.type_);
  // Points into the key itself, so the comparisons after Rotate see the rotated order.
  MeshVertex* const* const c = key.vertices_;
  if (layout.corners == 3)
  {
    // The comparisons are strict, so on equal addresses the smaller rotation is kept.
    if (Below(c[2], c[1]) && Below(c[2], c[0]))
      *rotation = 2;
    else if (Below(c[1], c[0]))
      *rotation = 1;
    Rotate(key, keyLayout, *rotation);
    if (Below(c[2], c[1]))
      *reversed = true;
  }
  else
  {
    if (Below(c[3], c[2]) && Below(c[3], c[1]) && Below(c[3], c[0]))
      *rotation = 3;
    else if (Below(c[2], c[1]) && Below(c[2], c[0]))
      *rotation = 2;
    else if (Below(c[1], c[0]))
      *rotation = 1;
    Rotate(key, keyLayout, *rotation);
    if (Below(c[3], c[1]))
      *reversed = true;
  }
  // Must follow the rotation: Reverse holds corner 0 fixed, which by now is the lowest.
  if (*reversed)
    Reverse(key, keyLayout);
  return key;
}

// Compares the full keys, mid-edge and centre nodes included; the rotations found are discarded.
bool CMeshFace::Equivalent(CMeshFace const& other) const
{
  int rotation = 0;
  bool reversed = false;
  CMeshFace const mine = Create_KeyCMeshFace(&rotation, &reversed, false);
  CMeshFace const theirs = other.Create_KeyCMeshFace(&rotation, &reversed, false);
  if (mine.type_ != theirs.type_)
    return false;
  int const n = UsedSlots(mine.type_);
  for (int k = 0; k < n; ++k)
    if (mine.vertices_[k] != theirs.vertices_[k])
      return false;
  return true;
}

bool CMeshFace::Inquire_ValidKeyCMeshFace(bool linear) const
{
  if (IsCubicFace(type_))
    return !linear;
  Layout const layout = Layout_Of(type_);
  if (layout.corners == 0)
  {
    LogNotSupported("Inquire_ValidKeyCMeshFace", type_);
    return false;
  }
  // A linear key has the linear type itself, so a face still typed with mid-edge nodes cannot be
  // one.
  if (linear && layout.midEdges)
    return false;
  MeshVertex* const* const c = vertices_;
  // The neighbour of corner 0 that must not be below corner 1: corner 2 of a triangle,
  // corner 3 of a quadrilateral.
  MeshVertex const* const last = c[layout.corners - 1];
  return !Below(c[1], c[0]) && !Below(last, c[1]) && !Below(last, c[0]);
}

// The type is not hashed, so faces of different types may collide; operator== separates them.
// Faces that should match must be brought to key form first, as operator== compares slot by slot.
unsigned long CMeshFace::Key_Hash(CMeshFace const& face)
{
  int const n = UsedSlots(face.type_);
  void const* values[maxVertices];
  for (int k = 0; k < n; ++k)
    values[k] = face.vertices_[k];
  return HashKey::PointerVector_Hash(values, n);
}

bool operator==(CMeshFace const& a, CMeshFace const& b)
{
  if (a.type_ != b.type_)
    return false;
  int const n = UsedSlots(a.type_);
  for (int k = 0; k < n; ++k)
    if (a.vertices_[k] != b.vertices_[k])
      return false;
  return true;
}

// Old corner 1 becomes corner 0; Rotate_CW undoes it.
void CMeshFace::Rotate_CCW()
{
  Layout const layout = Layout_Of(type_);
  if (layout.corners == 0)
  {
    LogNotSupported("Rotate_CCW", type_);
    return;
  }
  Rotate(*this, layout, 1);
}

void CMeshFace::Rotate_CW()
{
  Layout const layout = Layout_Of(type_);
  if (layout.corners == 0)
  {
    LogNotSupported("Rotate_CW", type_);
    return;
  }
  Rotate(*this, layout, -1);
}

// Only the type changes: the higher-order nodes stay in their slots, but hashing and comparison
// stop at the node count of the new type.
CMeshFace& CMeshFace::Assign_Linear(CMeshFace const& face)
{
  *this = face;
  switch (face.type_)
  {
  case E::Tri3:
  case E::Quad4: break;
  case E::Tri6:
  case E::Tri7:
  case E::Tri9:
  case E::Tri13: type_ = E::Tri3; break;
  case E::Quad8:
  case E::Quad9:
  case E::Quad12:
  case E::Quad16: type_ = E::Quad4; break;
  default: LogNotSupported("Assign_Linear", face.type_); break;
  }
  return *this;
}

Vector3D CMeshFace::Evaluate(Vector2D const& uv) const
{
  CMeshElementBasis const* const basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type_);
  double const parameter[2] = {uv.U(), uv.V()};
  double values[CMeshElementBasis::maxShapeFunctions];
  basis->Evaluate(parameter, values);
  // Maps each shape function to its node; entries outside the slots of the face are skipped.
  Array<int> const& nodes = basis->Inquire_LagVertices();
  Vector3D point(0.0, 0.0, 0.0);
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (nodes[k] >= 0 && nodes[k] < maxVertices)
      AddScaled(point, values[k], vertices_[nodes[k]]);
  return point;
}

// The caller provides room for two vectors, the derivatives along u and v.
void CMeshFace::Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const
{
  CMeshElementBasis const* const basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type_);
  double const parameter[2] = {uv.U(), uv.V()};
  double derivatives[CMeshElementBasis::maxShapeFunctions][3];
  basis->Evaluate_Partials(parameter, derivatives);
  Array<int> const& nodes = basis->Inquire_LagVertices();
  partials[0] = Vector3D(0.0, 0.0, 0.0);
  partials[1] = Vector3D(0.0, 0.0, 0.0);
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (nodes[k] >= 0 && nodes[k] < maxVertices)
    {
      AddScaled(partials[0], derivatives[k][0], vertices_[nodes[k]]);
      AddScaled(partials[1], derivatives[k][1], vertices_[nodes[k]]);
    }
}

Vector3D CMeshFace::Evaluate_Normal(Vector2D const& uv) const
{
  Vector3D partials[2];
  Evaluate_Partials(uv, partials);
  Vector3D normal = partials[0].CrossProduct(partials[1]);
  double const length = normal.Magnitude();
  // A cross product no longer than this squared tolerance is returned unscaled, which avoids
  // dividing by almost zero on a collapsed face.
  if (length > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    normal /= length;
  return normal;
}

} // namespace RQ
