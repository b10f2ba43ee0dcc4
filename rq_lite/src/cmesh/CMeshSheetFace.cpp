// CMeshSheetFace: the record's nodes, its measures and evaluation through the Lagrange
// basis of its type, its corner and node frames, the vertex types it gives the mesh
// vertices, its ring and interior lists, its file record and the search for the compressed
// sheet that holds it. Recognition of mesh faces is in CMeshSheetFace_Recognise.cpp.
#include "rq/cmesh/CMeshSheetFace.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Triangle.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Model.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

// The ten face types, the only ones a record is made of or read as.
bool FaceType(CMeshElement::Type type)
{
  // The types are listed one by one because Read_Native casts a raw byte from the file to the
  // enum, so a value outside the enumerators can arrive here and must fall to the default.
  switch (type)
  {
  case CMeshElement::Tri3:
  case CMeshElement::Tri6:
  case CMeshElement::Tri7:
  case CMeshElement::Tri9:
  case CMeshElement::Tri13:
  case CMeshElement::Quad4:
  case CMeshElement::Quad8:
  case CMeshElement::Quad9:
  case CMeshElement::Quad12:
  case CMeshElement::Quad16:
    return true;
  default:
    return false;
  }
}

// The basis of a face type; null for any other type, which is then never evaluated (a
// record without nodes reads none).
CMeshElementBasis const* FaceBasis(CMeshElement::Type type)
{
  // The type is tested first so that the mapper is asked for face types only; callers treat the
  // null as "contributes nothing".
  return FaceType(type) ? CMeshElementBasisMapper::Singleton().Inquire_Basis(type) : nullptr;
}

// Takes the vector by value, so the caller's copy stays as it was and only the result is scaled.
// Works for Vector2D and Vector3D alike.
template <class V>
V Scaled(V v, double s)
{
  v *= s;
  return v;
}

// Normalised when longer than DivideByZero_ squared, else as it is.
Vector3D Normalised(Vector3D v)
{
  // A zero or nearly zero vector comes back unscaled instead of being divided by its length, so
  // callers may receive a result that is not of unit length.
  double const eps = Tolerance::DivideByZero_;
  double const length = v.Magnitude();
  if (length > eps * eps)
    v *= 1.0 / length;
  return v;
}

// The frame at the origin that Compute_VertexJacobianFrame hands back when it finds no corner.
GeneralFrame Identity()
{
  return GeneralFrame(Vector3D(0.0, 0.0, 0.0));
}

// Fetches the edge table of a face type. Both outputs are cleared first, so they read as an empty
// table if the type is refused. True also guarantees count > 0, which CornerFrame needs for its
// modulo.
bool Table(CMeshElement::Type type, CMeshFaceEdge const** edges, int* count)
{
  *edges = nullptr;
  *count = 0;
  return FaceType(type) && CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(type, edges, count) && *count > 0;
}

// For types without an edge table: logs the numeric value, which can be printed even when the type
// is no known enumerator.
void LogUnexpected(char const* operation, CMeshElement::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CMeshSheetFace::%s:  Unexpected CMeshSheetFace type (%d)!\n", operation, int(type)));
}

// The text is a format string and must hold exactly one %s, which receives the description of the
// type.
void LogNotSupported(char const* text, CMeshElement::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf(text, CMeshElement::Type_Inquire_Description(type)));
}

// Widens the range to take in a value. A range whose minimum exceeds its maximum counts as empty
// and becomes [value, value]; otherwise 0.7 turns [0.9, 1.0] into [0.7, 1.0]. std::fmin and
// std::fmax return the other operand when one is NaN, so a NaN quality does not wipe out a range
// already gathered.
void Extend(Interval& range, double value)
{
  if (range.Min() > range.Max())
    range = Interval(value, value);
  else
    range = Interval(std::fmin(range.Min(), value), std::fmax(range.Max(), value));
}


// The basis of the record's type; null for an empty record or a type that is no face.
CMeshElementBasis const* RecordBasis(CMeshSheetFace const& face)
{
  // The node count is tested as well as the type, because a record can carry a face type and yet
  // have no node array.
  return face.Inquire_NumVertices() > 0 ? FaceBasis(face.Inquire_Type()) : nullptr;
}

// Adds term(sum, node, value) for each shape function of the record's basis at uv, node
// being the function's vertex index and value the function's value there; the sum as it
// came for a record without a basis.
template<class Sum, class Term>
Sum Sum_Shapes(CMeshSheetFace const& face, Vector2D const& uv, Sum sum, Term term)
{
  CMeshElementBasis const* const basis = RecordBasis(face);
  if (basis == nullptr)
    return sum;
  // Shape function i belongs to node map[i], not necessarily to node i, so the term gets the
  // mapped index. On a Quad4 at (0.5, 0.5) each of the four values is 0.25, which makes the sum
  // the plain mean of the nodes.
  double const param[2] = {uv.U(), uv.V()};
  double values[CMeshElementBasis::maxShapeFunctions];
  basis->Evaluate(param, values);
  Array<int> const& map = basis->Inquire_LagVertices();
  for (int i = 0; i < basis->Inquire_NumShapeFunctions(); ++i)
    term(sum, map[i], values[i]);
  return sum;
}

} // namespace

// Copies the node pointers into an array the record owns; the surface vertices themselves are not
// owned. A null node list gives n empty slots to be filled later, and a type with no vertices
// leaves the record without an array.
CMeshSheetFace::CMeshSheetFace(CMeshElement::Type type, SurfaceVertex* const* nodes) : type_(type)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(type);
  if (n < 1)
    return;
  vertices_ = std::make_unique<SurfaceVertex*[]>(n);
  for (int k = 0; k < n; ++k)
    vertices_[k] = nodes != nullptr ? nodes[k] : nullptr;
}

CMeshSheetFace::CMeshSheetFace(CMeshSheetFace const& other) { *this = other; }

CMeshSheetFace& CMeshSheetFace::operator=(CMeshSheetFace const& other)
{
  // Needed because the array is released below before the other record's nodes are read; assigning
  // a record to itself would lose them.
  if (&other == this)
    return *this;
  type_ = other.type_;
  reserved_ = other.reserved_;
  strip_ = other.strip_;
  vertices_.reset();
  // The length of the array is not stored but follows from the type, so the count is taken from
  // the other record's type, and only if it has an array at all.
  int const n = other.vertices_ ? CMeshElement::Type_Inquire_NumVertices(other.type_) : 0;
  if (n > 0)
  {
    vertices_ = std::make_unique<SurfaceVertex*[]>(n);
    for (int k = 0; k < n; ++k)
      vertices_[k] = other.vertices_[k];
  }
  return *this;
}

int CMeshSheetFace::Inquire_NumVertices() const
{
  // Zero whenever there is no node array, whatever the type says. The other methods use this as
  // their test for an empty record.
  return vertices_ ? CMeshElement::Type_Inquire_NumVertices(type_) : 0;
}

SurfaceVertex* CMeshSheetFace::Inquire_Vertex(int k) const
{
  // An index out of range gives null, as does an empty slot, so callers need only one check.
  return k >= 0 && k < Inquire_NumVertices() ? vertices_[k] : nullptr;
}

MeshVertex* CMeshSheetFace::Inquire_MeshVertex(int k) const
{
  SurfaceVertex const* const node = Inquire_Vertex(k);
  return node != nullptr ? MeshVertex::Downcast(node->Inquire_MeshVertex()) : nullptr;
}

Vector3D CMeshSheetFace::Inquire_Point(int k) const
{
  MeshVertex const* const vertex = Inquire_MeshVertex(k);
  // A node without a mesh vertex counts as the origin, so the measures and evaluations below need
  // no null checks of their own.
  return vertex != nullptr ? vertex->Inquire_Point() : Vector3D(0.0, 0.0, 0.0);
}

Error CMeshSheetFace::Inquire_ExtentBox(IntervalVector3D& box) const
{
  int const n = Inquire_NumVertices();
  // An empty record is not an error: the box comes back with three invalid intervals.
  if (n == 0)
  {
    box = IntervalVector3D(Interval::Invalid(), Interval::Invalid(), Interval::Invalid());
    return Error::No_errors;
  }
  // Starts from the first node rather than from an empty box. The box encloses the nodes, mid-edge
  // and interior ones included; a curved face can bulge beyond it between nodes.
  box = IntervalVector3D(Inquire_Point(0));
  for (int k = 1; k < n; ++k)
    box.Unite(Inquire_Point(k));
  return Error::No_errors;
}

double CMeshSheetFace::Compute_Area() const
{
  if (Inquire_NumVertices() == 0)
    return 0.0;
  CMeshFaceTriangle const* triangles = nullptr;
  int count = 0;
  // The area is that of the flat triangles the table splits this type into, whose entries are node
  // indices of the record. For a curved face it is therefore an approximation that follows the
  // nodes.
  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(type_, &triangles, &count);
  double area = 0.0;
  for (int t = 0; t < count; ++t)
    area += Triangle::Compute_Area(Inquire_Point(triangles[t].vertices_[0]), Inquire_Point(triangles[t].vertices_[1]),
                                   Inquire_Point(triangles[t].vertices_[2]));
  return area;
}

Vector3D CMeshSheetFace::Compute_Centroid() const
{
  int const n = Inquire_NumVertices();
  if (n == 0)
  {
    // There is no meaningful centre without nodes, and NaN cannot be mistaken for a real point as
    // the origin could.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    return Vector3D(nan, nan, nan);
  }
  Vector3D sum(0.0, 0.0, 0.0);
  // A plain mean in which each node weighs the same, not an area-weighted centre. Nodes (0,0,0),
  // (3,0,0) and (0,3,0) give (1,1,0).
  for (int k = 0; k < n; ++k)
    sum += Inquire_Point(k);
  sum *= 1.0 / n;
  return sum;
}

Vector3D CMeshSheetFace::Compute_AvgVertexNormal() const
{
  Vector3D sum(0.0, 0.0, 0.0);
  int const n = Inquire_NumVertices();
  // Empty slots and nodes at a pole are left out. If no node remains, or the normals cancel, the
  // sum is too short to scale and is returned as it is.
  for (int k = 0; k < n; ++k)
    if (SurfaceVertex const* const node = vertices_[k])
      if (!node->Inquire_Pole())
        sum += node->Inquire_Normal();
  return Normalised(sum);
}

Vector2D CMeshSheetFace::Compute_ParametricCentroid() const
{
  // Only the shape matters here, so higher-order types share the case of their linear equivalent:
  // a Quad9 is answered by the Quad4 case.
  switch (CMeshElement::Type_Inquire_LinearEquivalent(type_))
  {
  case CMeshElement::Edge2:
    return Vector2D(0.5, 0.0);
  case CMeshElement::Tri3:
    return Vector2D(1.0 / 3.0, 1.0 / 3.0);
  case CMeshElement::Quad4:
    return Vector2D(0.5, 0.5);
  default:
    LogNotSupported("CMeshSheetFace::Compute_ParametricCentroid:  %s not supported!\n", type_);
    return Vector2D(0.0, 0.0);
  }
}

bool CMeshSheetFace::Contains_Parameter(Vector2D const& uv) const
{
  // The tolerance widens the domain on all its sides, so a parameter that rounding has pushed just
  // past an edge still counts as inside.
  double const tol = Tolerance::Convergence;
  double const u = uv.U(), v = uv.V();
  switch (CMeshElement::Type_Inquire_LinearEquivalent(type_))
  {
  case CMeshElement::Edge2:
    return u >= -tol && u <= 1.0 + tol;
  case CMeshElement::Tri3:
    // The third side is u + v = 1. The point (0.5, 0.5) lies on it and passes, while (0.6, 0.6)
    // fails because 0.6 exceeds 0.4 plus the tolerance.
    return u >= -tol && v >= -tol && u <= 1.0 + tol - v;
  case CMeshElement::Quad4:
    return u >= -tol && u <= 1.0 + tol && v >= -tol && v <= 1.0 + tol;
  default:
    LogNotSupported("CMeshSheetFace::Contains_Parameter:  %s not supported!\n", type_);
    return false;
  }
}

Vector3D CMeshSheetFace::Evaluate(Vector2D const& uv) const
{
  // The sum of node positions weighted by their shape function values at uv; the origin for a
  // record without a basis.
  return Sum_Shapes(*this, uv, Vector3D(0.0, 0.0, 0.0), [this](Vector3D& point, int node, double value) {
    point += Scaled(Inquire_Point(node), value);
  });
}

void CMeshSheetFace::Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const
{
  // The caller supplies room for two vectors. They are zeroed before the basis is looked up, so a
  // record without one still yields defined results.
  partials[0] = Vector3D(0.0, 0.0, 0.0);
  partials[1] = Vector3D(0.0, 0.0, 0.0);
  CMeshElementBasis const* const basis = RecordBasis(*this);
  if (basis == nullptr)
    return;
  double const param[2] = {uv.U(), uv.V()};
  // The basis fills three derivatives per function; a face has two parameters, so only the first
  // two columns are used below.
  double derivatives[CMeshElementBasis::maxShapeFunctions][3];
  basis->Evaluate_Partials(param, derivatives);
  Array<int> const& map = basis->Inquire_LagVertices();
  for (int i = 0; i < basis->Inquire_NumShapeFunctions(); ++i)
  {
    Vector3D const p = Inquire_Point(map[i]);
    partials[0] += Scaled(p, derivatives[i][0]);
    partials[1] += Scaled(p, derivatives[i][1]);
  }
}

Vector3D CMeshSheetFace::Evaluate_Normal(Vector2D const& uv) const
{
  Vector3D partials[2];
  Evaluate_Partials(uv, partials);
  // The order of the product, u before v, sets the side the normal points to. Where the partials
  // are parallel or zero, the product is returned unscaled and may be the zero vector.
  return Normalised(partials[0].CrossProduct(partials[1]));
}

Vector2D CMeshSheetFace::Interpolate_SurfaceParameters(Vector2D const& uv) const
{
  // Blends the nodes' surface parameters with the same weights as Evaluate, so the result belongs
  // to the same uv. Empty slots add nothing, and the remaining weights are not rescaled to make up
  // for them.
  return Sum_Shapes(*this, uv, Vector2D(0.0, 0.0), [this](Vector2D& sum, int node, double value) {
    if (SurfaceVertex const* const vertex = Inquire_Vertex(node))
      sum += Scaled(vertex->Inquire_Parameter(), value);
  });
}

Vector3D CMeshSheetFace::Interpolate_Normals(Vector2D const& uv) const
{
  // A weighted sum of unit normals is generally shorter than one, hence the normalising at the
  // end.
  return Normalised(Sum_Shapes(*this, uv, Vector3D(0.0, 0.0, 0.0), [this](Vector3D& sum, int node, double value) {
    if (SurfaceVertex const* const vertex = Inquire_Vertex(node))
      sum += Scaled(vertex->Inquire_Normal(), value);
  }));
}

namespace
{

// The third axis of a frame at node k: the given normal, else the record's average normal
// at a pole (or a node without a surface vertex), else the node's normal.
Vector3D ThirdAxis(CMeshSheetFace const& face, int k, Vector3D const* normal)
{
  // A normal from the caller overrides the nodes altogether, so the same direction is then used at
  // each corner or node of the face.
  if (normal != nullptr)
    return *normal;
  SurfaceVertex const* const node = face.Inquire_Vertex(k);
  if (node == nullptr || node->Inquire_Pole())
    return face.Compute_AvgVertexNormal();
  return node->Inquire_Normal();
}

// Builds an edge of the mesh from a table entry, whose vertices are indices into this record's
// nodes. The copy stops at maxVertices to stay within the edge's own array, and nodes without a
// mesh vertex go in as null.
CMeshEdge TableEdge(CMeshSheetFace const& face, CMeshFaceEdge const& entry)
{
  CMeshEdge edge;
  edge.type_ = entry.type_;
  edge.dimension_ = 2;
  int const n = CMeshElement::Type_Inquire_NumVertices(entry.type_);
  for (int j = 0; j < n && j < CMeshEdge::maxVertices; ++j)
    edge.vertices_[j] = face.Inquire_MeshVertex(entry.vertices_[j]);
  return edge;
}

// The corner frame at the first node of table edge i.
GeneralFrame CornerFrame(CMeshSheetFace const& face, CMeshFaceEdge const* edges, int count, int i,
                         Vector3D const* normal)
{
  // The edge before i, wrapping round: with three edges, i = 0 gives (3 + 0 - 1) % 3 = 2. Adding
  // count first keeps the left operand from going negative. The table must list the edges head to
  // tail for this edge to end at the corner.
  int const p = (count + i - 1) % count;
  int const corner = edges[i].vertices_[0];
  CMeshEdge const leaving = TableEdge(face, edges[i]);
  CMeshEdge const arriving = TableEdge(face, edges[p]);
  // Both in-plane axes point away from the corner: the tangent of the arriving edge at its end
  // runs into the corner, so it is reversed. At (0,0) of a unit square, the leaving edge runs
  // along (1,0) and the arriving one along (0,-1), which becomes (0,1).
  return GeneralFrame(face.Inquire_Point(corner), leaving.Evaluate_Tangent(0.0),
                      Scaled(arriving.Evaluate_Tangent(1.0), -1.0), ThirdAxis(face, corner, normal));
}

} // namespace

Error CMeshSheetFace::Compute_VertexJacobianFrame(MeshVertex const* vertex, Vector3D const* normal,
                                                  GeneralFrame& frame) const
{
  // Set before anything can fail, so the caller has a defined frame on each error return.
  frame = Identity();
  CMeshFaceEdge const* edges = nullptr;
  int count = 0;
  if (!Table(type_, &edges, &count))
  {
    LogUnexpected("Compute_VertexJacobianFrame", type_);
    return Error::Invalid_topology;
  }
  for (int i = 0; i < count; ++i)
    if (vertex != nullptr && Inquire_MeshVertex(edges[i].vertices_[0]) == vertex)
    {
      frame = CornerFrame(*this, edges, count, i, normal);
      return Error::No_errors;
    }
  return Error::Invalid_topology;
}

Interval CMeshSheetFace::Evaluate_VertexJacobianRange(JacobianQuality quality, bool atCorners,
                                                      Vector3D const* normal) const
{
  // Stays invalid if nothing is measured, which is also the answer for a null quality function;
  // callers must check for it before using the limits.
  Interval range = Interval::Invalid();
  // At the corners the axes come from the tangents of the two meeting edges; otherwise they are
  // the partial derivatives at each Lagrange node, mid-edge and interior nodes included.
  if (atCorners)
  {
    CMeshFaceEdge const* edges = nullptr;
    int count = 0;
    if (!Table(type_, &edges, &count))
    {
      LogUnexpected("Evaluate_VertexJacobianRange", type_);
      return range;
    }
    for (int i = 0; i < count && quality != nullptr; ++i)
      Extend(range, quality(CornerFrame(*this, edges, count, i, normal)));
    return range;
  }
  CMeshElementBasis const* const basis = RecordBasis(*this);
  if (basis == nullptr || quality == nullptr)
    return range;
  // The nodes are visited in the order of the shape functions. The map turns each function into
  // its vertex index, which gives the parameter, the point and the third axis of the same node.
  Array<int> const& map = basis->Inquire_LagVertices();
  for (int i = 0; i < basis->Inquire_NumShapeFunctions(); ++i)
  {
    Vector2D uv(0.0, 0.0);
    basis->VertexIndex_Inquire_Parameter(map[i], uv);
    Vector3D partials[2];
    Evaluate_Partials(uv, partials);
    Extend(range, quality(GeneralFrame(Inquire_Point(map[i]), partials[0], partials[1], ThirdAxis(*this, map[i], normal))));
  }
  return range;
}

Error CMeshSheetFace::Adjust_VertexTypes(MeshSheet* sheet)
{
  int const n = Inquire_NumVertices();
  if (n == 0)
    return Error::No_errors;
  // Sized for the largest element type, since the call fills one entry per node of this type.
  CMeshElement::NonLinearType kinds[CMeshElement::maxNumVertices];
  CMeshElement::Type_Inquire_NonLinearVertices(type_, kinds);
  for (int k = 0; k < n; ++k)
  {
    // Nodes are handled in order and the first failure ends the loop, so vertices before it keep
    // the type and owner already given to them.
    MeshVertex* const vertex = Inquire_MeshVertex(k);
    if (vertex == nullptr)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  CMeshSheetFace::Adjust_VertexTypes:  MeshVertex is NULL!\n");
      return Error::Invalid_topology;
    }
    // The cast relies on the two NonLinearType enums giving the same number to the same kind of
    // node.
    Error error = vertex->Assign_NonLinearType(static_cast<MeshVertex::NonLinearType>(kinds[k]));
    if (error == Error::No_errors)
      error = vertex->Low_ConditionallyAssign_OwningTopology(sheet);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

namespace
{

// One row serves two types that share a boundary and differ only in interior nodes: the first has
// none, the second has those listed. A linear type fills both places of its row.
struct RingOrder
{
  CMeshElement::Type types[2];
  int ringCount;
  int ring[12];
  int interiorCount; // of the second type
  int interior[4];
};

// The ring walks the boundary from corner to corner with the edge nodes between them. For Tri6
// that is corner 0, edge node 3, corner 1, node 4, corner 2, node 5. The numbers index the
// record's node array and must agree with its node order.
RingOrder const ringOrders[] = {
  {{CMeshElement::Tri3, CMeshElement::Tri3}, 3, {0, 1, 2}, 0, {}},
  {{CMeshElement::Tri6, CMeshElement::Tri7}, 6, {0, 3, 1, 4, 2, 5}, 1, {6}},
  {{CMeshElement::Tri9, CMeshElement::Tri13}, 9, {0, 3, 4, 1, 5, 6, 2, 7, 8}, 4, {9, 10, 11, 12}},
  {{CMeshElement::Quad4, CMeshElement::Quad4}, 4, {0, 1, 2, 3}, 0, {}},
  {{CMeshElement::Quad8, CMeshElement::Quad9}, 8, {0, 4, 1, 5, 2, 6, 3, 7}, 1, {8}},
  {{CMeshElement::Quad12, CMeshElement::Quad16}, 12, {0, 4, 5, 1, 6, 7, 2, 8, 9, 3, 10, 11}, 4, {12, 13, 14, 15}},
};

} // namespace

Error CMeshSheetFace::Inquire_MeshFaceSurfaceVertices(EntityList<SurfaceVertex>& ring,
                                                      EntityList<SurfaceVertex>& interior) const
{
  // Both lists are emptied first, so nothing from an earlier call survives, even when this one
  // fails.
  ring.Clear();
  interior.Clear();
  // An empty record skips the search and ends in the same error as an unsupported type.
  if (Inquire_NumVertices() > 0)
    for (RingOrder const& order : ringOrders)
      if (order.types[0] == type_ || order.types[1] == type_)
      {
        for (int k = 0; k < order.ringCount; ++k)
          ring.Append(vertices_[order.ring[k]]);
        // Only the second type of a row has interior nodes: a Quad9 appends node 8, while a Quad8,
        // which matches the same row, has no such slot and must not read it.
        if (order.types[1] == type_ && order.types[0] != type_)
          for (int k = 0; k < order.interiorCount; ++k)
            interior.Append(vertices_[order.interior[k]]);
        return Error::No_errors;
      }
  LogNotSupported("INTERNAL ERROR:  CMeshSheetFace::Inquire_MeshFaceSurfaceVertices:  %s not supported!\n", type_);
  return Error::Invalid_entity;
}

// Reduces the record to its corners. A record that is already linear returns early and keeps its
// strip_ and reserved_ values.
void CMeshSheetFace::Assign_Linear()
{
  int corners = 0;
  CMeshElement::Type linear = CMeshElement::NoType;
  switch (type_)
  {
    case CMeshElement::Tri3:
    case CMeshElement::Quad4:
      return;
    case CMeshElement::Tri6:
    case CMeshElement::Tri7:
    case CMeshElement::Tri9:
    case CMeshElement::Tri13:
      corners = 3;
      linear = CMeshElement::Tri3;
      break;
    case CMeshElement::Quad8:
    case CMeshElement::Quad9:
    case CMeshElement::Quad12:
    case CMeshElement::Quad16:
      corners = 4;
      linear = CMeshElement::Quad4;
      break;
    default:
      LogNotSupported("INTERNAL ERROR:  CMeshSheetFace::Assign_Linear:  %s not supported!\n", type_);
      return;
  }
  // The corners are the first nodes of each type, so copying a prefix is enough. The new array is
  // filled before it replaces the old one, because it is read from there. Dropped nodes lose only
  // this record's pointer; the vertices are not deleted.
  std::unique_ptr<SurfaceVertex*[]> nodes = std::make_unique<SurfaceVertex*[]>(corners);
  for (int k = 0; k < corners; ++k)
    nodes[k] = vertices_[k];
  vertices_ = std::move(nodes);
  // Must change together with the array, since the node count is derived from the type.
  type_ = linear;
  reserved_ = 0;
  strip_ = 2;
}

Error CMeshSheetFace::Write_Native(NativeFileWriter* writer) const
{
  // The layout is the type byte, one UID per node and, for Tri3 and Quad4 only, the strip byte.
  // NoType is written as the type byte alone. Read_Native expects exactly this order, so the two
  // must change together.
  Error error = writer->WriteUInt8(type_);
  if (error != Error::No_errors || type_ == CMeshElement::NoType)
    return error;
  int const n = CMeshElement::Type_Inquire_NumVertices(type_);
  for (int k = 0; k < n && vertices_ && error == Error::No_errors; ++k)
    error = writer->WriteEntityUID(vertices_[k]);
  if (error == Error::No_errors && (type_ == CMeshElement::Tri3 || type_ == CMeshElement::Quad4))
    error = writer->WriteUInt8(strip_);
  return error;
}

Error CMeshSheetFace::Read_Native(NativeFileReader const* reader, CMeshSheetFace* face)
{
  unsigned char code = 0;
  Error error = reader->ReadUInt8(&code);
  if (error != Error::No_errors)
    return error;
  // Everything is read into a local record and moved out only on success, so a failed read leaves
  // the caller's face untouched.
  CMeshSheetFace read;
  read.type_ = static_cast<CMeshElement::Type>(code);
  if (read.type_ == CMeshElement::NoType)
  {
    *face = std::move(read);
    return Error::No_errors;
  }
  // Checked before the type is used to size the array, so an unknown byte in the file ends as a
  // parsing error.
  if (!FaceType(read.type_))
    return Error::Parsing_error;
  int const n = CMeshElement::Type_Inquire_NumVertices(read.type_);
  read.vertices_ = std::make_unique<SurfaceVertex*[]>(n);
  for (int k = 0; k < n; ++k)
  {
    unsigned long uid = 0;
    error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
    // Until the sheet maps its references the slot holds the UID read.
    read.vertices_[k] = reinterpret_cast<SurfaceVertex*>(static_cast<std::uintptr_t>(uid));
  }
  // The higher-order types have no strip byte in the file; reading one here would consume the
  // first byte of whatever follows.
  if (read.type_ == CMeshElement::Tri3 || read.type_ == CMeshElement::Quad4)
  {
    error = reader->ReadUInt8(&read.strip_);
    if (error != Error::No_errors)
      return error;
  }
  *face = std::move(read);
  return Error::No_errors;
}

namespace
{

// The compressed sheet this thread found last; it empties itself when the sheet is deleted.
thread_local EntityReference<CMeshSheet> lastFoundSheet;

// Whether the record lies inside the sheet's face array (between its first and its last
// record; the array is read without unsharing it).
bool Holds_Record(CMeshSheet const* sheet, CMeshSheetFace const* record)
{
  int const count = sheet->Inquire_NumCMeshSheetFaces();
  if (count == 0)
    return false;
  // std::less_equal orders pointers totally even when they point into different arrays, where the
  // built-in comparison gives an unspecified result. The record is usually tested against sheets
  // that do not hold it, so this matters.
  std::less_equal<CMeshSheetFace const*> const notAfter;
  return notAfter(&sheet->Face(0), record) && notAfter(record, &sheet->Face(count - 1));
}

} // namespace

CMeshSheet* CMeshSheetFace::Inquire_CMeshSheet() const
{
  // Neighbouring queries tend to concern the same sheet, so the last hit is tried before walking
  // the model. It is still tested against this record's address, as the sheet may have changed its
  // array or the record may belong to another.
  CMeshSheet* const last = lastFoundSheet.Get();
  if (last && Holds_Record(last, this))
    return last;
  // Cleared before the search, so a search that finds nothing leaves no stale sheet behind.
  lastFoundSheet = nullptr;
  // The way to the model leads through the first node, so a record whose first node has no mesh
  // vertex, or whose vertex has no model, yields null.
  MeshVertex const* const vertex = Inquire_MeshVertex(0);
  Model const* const model = vertex ? vertex->Inquire_Model() : nullptr;
  if (!model)
    return nullptr;
  EntityList<Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); ++i)
  {
    MeshSheet const* const meshSheet = MeshSheet::Downcast(sheets[i]);
    CMeshSheet* const sheet = meshSheet ? meshSheet->Inquire_CachedCMeshSheet() : nullptr;
    // Membership goes by address: a copy of a record held outside the sheet's array is not found,
    // even if its nodes are the same.
    if (sheet && Holds_Record(sheet, this))
    {
      lastFoundSheet = sheet;
      return sheet;
    }
  }
  return nullptr;
}

} // namespace RQ
