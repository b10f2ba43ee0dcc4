// CMeshCell: the record's nodes and copies, its measures (box, plane test, centroid,
// volume), its reference domain and evaluation through the Lagrange basis of its type, its
// linear counterpart, the vertex types it gives the mesh vertices, and writing its file
// record. The face-assembly constructor and the rotations are in CMeshCell_Rotate.cpp;
// reading (which appends to a region) and the region lookup in CMeshCell_Region.cpp.
#include "rq/cmesh/CMeshCell.h"

#include <cmath>
#include <limits>

#include "rq/base/CharString.h"
#include "rq/base/Tetrahedron.h"
#include "rq/base/Tolerance.h"
#include "rq/cmesh/CMeshCellTriangle.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

namespace
{

using E = CMeshElement;

void LogNotSupported(char const* text, CMeshElement::Type type)
{
  // The text must hold exactly one string slot, which takes the type's description.
  ErrorLogger::LogError(CharString::Sprintf(text, CMeshElement::Type_Inquire_Description(type)));
}

// The number of nodes an operation walks: the node count of the type (which logs for a
// code that is no element type), 0 when the record has no node block.
int WalkedCount(CMeshCell const& cell)
{
  // The count is asked for before the block is tested, so a bad type code is logged even when the
  // record has no nodes.
  int const n = CMeshElement::Type_Inquire_NumVertices(cell.type_);
  return cell.vertices_ ? n : 0;
}

Vector3D PointOf(MeshVertex const* vertex)
{
  // A null node counts as the origin, so it enters the box, the plane test, the centroid and the
  // volume as that point.
  return vertex != nullptr ? vertex->Inquire_Point() : Vector3D(0.0, 0.0, 0.0);
}

// The basis of the record's type, null for a record without nodes (nothing to evaluate).
CMeshElementBasis const* RecordBasis(CMeshCell const& cell, int* count)
{
  *count = WalkedCount(cell);
  return *count > 0 ? CMeshElementBasisMapper::Singleton().Inquire_Basis(cell.type_) : nullptr;
}

} // namespace

// The array must hold at least as many pointers as the type has nodes. With a null array the block
// is still made, filled with null nodes. Only the pointers are copied, so two cells can share the
// same vertices.
CMeshCell::CMeshCell(CMeshElement::Type type, MeshVertex* const* nodes) : type_(type)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(type);
  // The type is kept even here, but the block stays null, which the other methods treat as a
  // record without nodes.
  if (n < 1)
    return;
  vertices_ = std::make_unique<MeshVertex*[]>(n);
  for (int k = 0; k < n; ++k)
    vertices_[k] = nodes != nullptr ? nodes[k] : nullptr;
}

CMeshCell::CMeshCell(CMeshCell const& other) { *this = other; }

CMeshCell& CMeshCell::operator=(CMeshCell const& other)
{
  if (&other == this)
    return *this;
  int const n = other.vertices_ ? CMeshElement::Type_Inquire_NumVertices(other.type_) : 0;
  // The new block is filled before any member changes, so an allocation that throws leaves this
  // cell as it was.
  std::unique_ptr<MeshVertex*[]> block;
  if (n > 0)
  {
    block = std::make_unique<MeshVertex*[]>(n);
    for (int k = 0; k < n; ++k)
      block[k] = other.vertices_[k];
  }
  vertices_ = std::move(block);
  type_ = other.type_;
  reserved_ = other.reserved_;
  return *this;
}

// Unlike WalkedCount, this doesn't ask for the type's count when there is no block, so nothing is
// logged for such a record.
int CMeshCell::Inquire_NumVertices() const
{
  return vertices_ ? CMeshElement::Type_Inquire_NumVertices(type_) : 0;
}

MeshVertex* CMeshCell::Inquire_Vertex(int k) const
{
  return k >= 0 && k < Inquire_NumVertices() ? vertices_[k] : nullptr;
}

// An index out of range gives the origin, just as a null node does.
Vector3D CMeshCell::Inquire_Point(int k) const { return PointOf(Inquire_Vertex(k)); }

CMeshCell& CMeshCell::Assign_Linear(CMeshCell const& other)
{
  CMeshElement::Type const linear = CMeshElement::Type_Inquire_LinearEquivalent(other.type_);
  bool const cell = CMeshElement::Type_Inquire_Dimension(other.type_) == 3 && linear != E::NoType;
  if (!cell)
    LogNotSupported("INTERNAL ERROR:  CMeshCell::Assign_Linear:  %s not supported!\n", other.type_);
  // An unsupported type is logged but still copied whole, with its type unchanged. The same plain
  // copy serves a cell that is already linear or has no nodes.
  if (!cell || linear == other.type_ || !other.vertices_)
    return *this = other;
  // The linear nodes are the first nodes of the other cell; the new block is made before
  // the old one goes, so that a cell may lower itself.
  CMeshCell lowered(linear, other.vertices_.get());
  // The constructor sets only the type and the nodes, so this field has to be carried over by
  // hand.
  lowered.reserved_ = other.reserved_;
  return *this = std::move(lowered);
}

Error CMeshCell::Write_Native(NativeFileWriter* writer) const
{
  // The type goes first because it decides what follows: a NoType record ends here, any other goes
  // on with its node UIDs in node order, up to the first error.
  Error error = writer->WriteUInt8(type_);
  if (error != Error::No_errors || type_ == E::NoType)
    return error;
  int const n = WalkedCount(*this);
  for (int k = 0; k < n && error == Error::No_errors; ++k)
    error = writer->WriteEntityUID(vertices_[k]);
  return error;
}

Error CMeshCell::Inquire_ExtentBox(IntervalVector3D& box) const
{
  int const n = WalkedCount(*this);
  if (n == 0)
  {
    // An empty record still reports success, so the caller has to recognise the invalid intervals
    // itself.
    box = IntervalVector3D(Interval::Invalid(), Interval::Invalid(), Interval::Invalid());
    return Error::No_errors;
  }
  // The box is that of the nodes, not of the shape Evaluate gives, which can bulge past them in a
  // cell of higher order.
  box = IntervalVector3D(PointOf(vertices_[0]));
  for (int k = 1; k < n; ++k)
    box.Unite(PointOf(vertices_[k]));
  return Error::No_errors;
}

bool CMeshCell::Inquire_IntersectsPlane(UnparameterizedPlane const& plane) const
{
  int const n = WalkedCount(*this);
  if (n == 0)
    return false;
  // Each node is projected on the normal, and the plane meets the nodes' hull when its offset lies
  // in the range of these values. The normal need not have unit length, as long as the offset is
  // on the same scale.
  double low = plane.normal.DotProduct(PointOf(vertices_[0]));
  double high = low;
  for (int k = 1; k < n; ++k)
  {
    double const value = plane.normal.DotProduct(PointOf(vertices_[k]));
    low = std::fmin(low, value);
    high = std::fmax(high, value);
  }
  // Touching counts: with node values from 1 to 4, an offset of 4 intersects and one of 5 does
  // not.
  return low <= plane.offset && plane.offset <= high;
}

Vector3D CMeshCell::Compute_Centroid() const
{
  int const n = WalkedCount(*this);
  if (n == 0)
  {
    // NaN keeps an empty record distinct from a cell really centred on the origin.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    return Vector3D(nan, nan, nan);
  }
  Vector3D sum(0.0, 0.0, 0.0);
  for (int k = 0; k < n; ++k)
    sum += PointOf(vertices_[k]);
  sum *= 1.0 / n;
  return sum;
}

double CMeshCell::Compute_Volume() const
{
  if (type_ == E::Tet4 && vertices_)
    return Tetrahedron::Compute_Volume(PointOf(vertices_[0]), PointOf(vertices_[1]), PointOf(vertices_[2]),
                                       PointOf(vertices_[3]));
  // Other types are summed as tetrahedra, one for each triangle in the type's table, with the mean
  // of all the nodes as the common apex.
  CMeshCellTriangle const* triangles = nullptr;
  int count = 0;
  CMeshCellTriangle::CMeshCell_Inquire_Triangles(type_, &triangles, &count);
  // This leaves before the centroid is computed, so its NaN for an empty record never reaches the
  // sum.
  if (count == 0 || !vertices_)
    return 0.0;
  Vector3D const c = Compute_Centroid();
  double volume = 0.0;
  for (int t = 0; t < count; ++t)
  {
    // The row holds positions in this cell's node block, not mesh-wide vertex numbers.
    int const* const row = triangles[t].vertices_;
    volume += Tetrahedron::Compute_Volume(c, PointOf(vertices_[row[0]]), PointOf(vertices_[row[1]]),
                                          PointOf(vertices_[row[2]]));
  }
  return volume;
}

Vector3D CMeshCell::Compute_ParametricCentroid() const
{
  // Types of higher order share the reference domain of their linear equivalent, so four cases are
  // enough.
  switch (CMeshElement::Type_Inquire_LinearEquivalent(type_))
  {
  case E::Tet4:
    return Vector3D(0.25, 0.25, 0.25);
  case E::Pyra5:
    // This is the mean of the five corners: the base square sums to (2, 2, 0) and the apex adds
    // (0, 0, 1), giving (2, 2, 1) / 5. The centre of volume would be (0.375, 0.375, 0.25).
    return Vector3D(0.4, 0.4, 0.2);
  case E::Prism6:
    return Vector3D(1.0 / 3.0, 1.0 / 3.0, 0.5);
  case E::Hex8:
    return Vector3D(0.5, 0.5, 0.5);
  default:
    LogNotSupported("CMeshCell::Compute_ParametricCentroid:  %s not supported!\n", type_);
    return Vector3D(0.0, 0.0, 0.0);
  }
}

bool CMeshCell::Contains_Parameter(Vector3D const& uvw) const
{
  // The tolerance widens the domain, so a parameter that rounding puts just outside a face still
  // counts as contained.
  double const t = Tolerance::Convergence;
  double const u = uvw.X(), v = uvw.Y(), w = uvw.Z();
  switch (CMeshElement::Type_Inquire_LinearEquivalent(type_))
  {
  case E::Tet4:
    // The last test is u + v + w <= 1 + t rearranged: (0.5, 0.5, 0.1) fails, since 0.5 exceeds 0.4
    // + t.
    return u >= -t && v >= -t && w >= -t && u <= 1.0 + t - v - w;
  case E::Pyra5:
    // The square section shrinks towards the apex: at w = 0.25, u and v may reach 0.75 + t.
    return u >= -t && v >= -t && w >= -t && u <= 1.0 + t - w && v <= 1.0 + t - w && w <= 1.0 + t;
  case E::Prism6:
    return u >= -t && v >= -t && u <= 1.0 + t - v && w >= -t && w <= 1.0 + t;
  case E::Hex8:
    return u >= -t && u <= 1.0 + t && v >= -t && v <= 1.0 + t && w >= -t && w <= 1.0 + t;
  default:
    LogNotSupported("CMeshCell::Contains_Parameter:  %s not supported!\n", type_);
    return false;
  }
}

Vector3D CMeshCell::Evaluate(Vector3D const& uvw) const
{
  Vector3D point(0.0, 0.0, 0.0);
  int n = 0;
  CMeshElementBasis const* const basis = RecordBasis(*this, &n);
  if (basis == nullptr)
    return point;
  double const param[3] = {uvw.X(), uvw.Y(), uvw.Z()};
  double values[CMeshElementBasis::maxShapeFunctions];
  basis->Evaluate(param, values);
  // The map leads from a shape function to its node in this cell. The two orders may differ, so
  // values[k] must not be paired with vertices_[k] directly; entries outside the node block add
  // nothing.
  Array<int> const& map = basis->Inquire_LagVertices();
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (map[k] >= 0 && map[k] < n)
    {
      Vector3D p = PointOf(vertices_[map[k]]);
      p *= values[k];
      point += p;
    }
  return point;
}

void CMeshCell::Evaluate_Partials(Vector3D const& uvw, Vector3D* partials) const
{
  // Clearing comes first so that a record without a basis returns zeros. The caller provides room
  // for three vectors, one for each of u, v and w.
  for (int j = 0; j < 3; ++j)
    partials[j] = Vector3D(0.0, 0.0, 0.0);
  int n = 0;
  CMeshElementBasis const* const basis = RecordBasis(*this, &n);
  if (basis == nullptr)
    return;
  double const param[3] = {uvw.X(), uvw.Y(), uvw.Z()};
  double derivatives[CMeshElementBasis::maxShapeFunctions][3];
  basis->Evaluate_Partials(param, derivatives);
  Array<int> const& map = basis->Inquire_LagVertices();
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (map[k] >= 0 && map[k] < n)
      for (int j = 0; j < 3; ++j)
      {
        Vector3D p = PointOf(vertices_[map[k]]);
        p *= derivatives[k][j];
        partials[j] += p;
      }
}

Error CMeshCell::Adjust_VertexTypes(MeshRegion* region) const
{
  int const n = WalkedCount(*this);
  if (n == 0)
    return Error::No_errors;
  CMeshElement::NonLinearType kinds[CMeshElement::maxNumVertices];
  // One kind is filled in for each node, in the order of the node block, so kinds[k] belongs to
  // vertices_[k].
  CMeshElement::Type_Inquire_NonLinearVertices(type_, kinds);
  for (int k = 0; k < n; ++k)
  {
    MeshVertex* const vertex = vertices_[k];
    if (vertex == nullptr)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  CMeshCell::Adjust_VertexTypes:  MeshVertex is NULL!\n");
      return Error::Invalid_topology;
    }
    // The cast carries the number over unchanged, so the two enumerations must keep matching
    // values.
    Error error = vertex->Assign_NonLinearType(static_cast<MeshVertex::NonLinearType>(kinds[k]));
    // No region to own the vertex: it keeps its owner (the owner query cannot classify
    // a missing topology).
    if (error == Error::No_errors && region != nullptr)
      error = vertex->Low_ConditionallyAssign_OwningTopology(region);
    // Stopping here undoes nothing: vertices already visited keep their new type and owner.
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace RQ
