// ElementXFieldVolumeBase<Topology>: what the geometry elements of full dimension share,
// tetrahedra and hexahedra in three dimensions and pentatopes in four: the per-topology
// constants, physical coordinates, the mapping Jacobian, its determinant scaled by the
// reference volume, the implied metric and the box of the vertices. The elements
// themselves are ElementXField<PhysD3, TopoD3, Tet or Hex> (ElementXFieldVolume.h) and
// ElementXField<PhysD4, TopoD4, Pentatope> (ElementXFieldSpacetime.h).
//
// Contract:
// - The element is an Element whose values are physical points (VectorX): its DOFs are
//   the node coordinates, the vertex DOFs first. It owns them and its scratch arrays;
//   the basis and the cached tables are process-wide and shared.
// - A point is evaluated by one of three routes: free reference coordinates (and points
//   of kind 1) evaluate the basis with the element's face signs into the scratch arrays;
//   a rule point of any other kind reads its cached record in place; a cell-trace point
//   of any other kind reads the record of its canonical trace after renumbering it by its
//   orientation (DeveloperException "invalid orientation = %d" for an orientation that
//   has no map). Operations are const but a free point overwrites the scratch arrays, so
//   one element serves one evaluation at a time. Point operations allocate nothing.
// - The Jacobian is J(i, j) = dX_i/ds_j, each entry summed over the nodes in node order
//   from zero. jacobianDeterminant is det(J) times the reference volume, its sign kept;
//   the implied metric is ((J T)(J T)^T)^-1 for the topology's constant transform T, with
//   the inverse in closed form. No operation tests for degenerate geometry: a singular
//   Jacobian gives zero determinants and infinite or NaN metrics, and nothing is raised.
// - Operations offered without a point evaluate at the reference centroid.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_H

#include <array>

#include "Field/Element/BoundingBox.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementBasis.h"
#include "Field/Element/ElementXField.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/QuadraturePoint.h"

namespace VARN
{

// The constants of each topology: physical dimension, vertex count, reference volume,
// reference vertices in basis order, and the implied-metric transform T (built at load),
// whose T T^T is the inverse of the matrix of dot products of the edge vectors from
// vertex 0 of the unit cube or of the regular simplex with unit edges.
template<class Topology> struct ElementXFieldVolumeTopology;

template<>
struct ElementXFieldVolumeTopology<Tet>
{
  typedef PhysD3 PhysDim;
  static const int NVertex = 4;
  static constexpr Real refVolume = 1.0/6.0;
  static const DLA::VectorS<3, Real> vertices[NVertex];
  static const DLA::MatrixS<3, 3, Real> impliedMetricTransform;
};

template<>
struct ElementXFieldVolumeTopology<Hex>
{
  typedef PhysD3 PhysDim;
  static const int NVertex = 8;
  static constexpr Real refVolume = 1.0;
  static const DLA::VectorS<3, Real> vertices[NVertex];
  static const DLA::MatrixS<3, 3, Real> impliedMetricTransform;
};

template<>
struct ElementXFieldVolumeTopology<Pentatope>
{
  typedef PhysD4 PhysDim;
  static const int NVertex = 5;
  static constexpr Real refVolume = 1.0/24.0;
  static const DLA::VectorS<4, Real> vertices[NVertex];
  static const DLA::MatrixS<4, 4, Real> impliedMetricTransform;
};

template<class Topology>
class ElementXFieldVolumeBase
  : public Element<DLA::VectorS<Topology::TopoDim::D, Real>, typename Topology::TopoDim, Topology>
{
public:
  typedef ElementXFieldVolumeTopology<Topology> TopologyTable;
  typedef typename TopologyTable::PhysDim PhysDim;
  typedef typename Topology::TopoDim TopoDim;
  static const int D = TopoDim::D;

  typedef DLA::VectorS<D, Real> VectorX;
  typedef DLA::VectorS<D, Real> RefCoordType;
  typedef DLA::MatrixSymS<D, Real> TensorSymX;
  typedef DLA::VectorS<D, TensorSymX> TensorSymHessian;
  typedef DLA::MatrixS<D, D, Real> JacobianType;

  typedef Element<VectorX, TopoDim, Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;
  typedef ElementBasis<TopoDim, Topology> ElementBasisType;

  // The element basis of the basis, then nDOF() coordinates (not set).
  explicit ElementXFieldVolumeBase(const BasisType* basis) : BaseType(basis) {}
  ElementXFieldVolumeBase(const ElementXFieldVolumeBase&) = default;
  ElementXFieldVolumeBase& operator=(const ElementXFieldVolumeBase&) = default;
  ~ElementXFieldVolumeBase() = default;

  // X = sum over the nodes of phi_n X_n.
  void coordinates(const QuadraturePoint<TopoDim>& point, VectorX& X) const;
  void coordinates(const QuadratureCellTracePoint<TopoDim>& point, VectorX& X) const;
  void coordinates(const RefCoordType& sRef, VectorX& X) const;

  void jacobian(const QuadraturePoint<TopoDim>& point, JacobianType& J) const;
  void jacobian(const RefCoordType& sRef, JacobianType& J) const;
  void jacobian(JacobianType& J) const;

  // det(J) times the reference volume.
  Real jacobianDeterminant(const JacobianType& J) const;
  Real jacobianDeterminant(const QuadraturePoint<TopoDim>& point) const;
  Real jacobianDeterminant() const;

  // The same value as jacobianDeterminant at the same point.
  Real volume(const QuadraturePoint<TopoDim>& point) const;
  Real volume(const RefCoordType& sRef) const;
  Real volume() const;

  void impliedMetric(const RefCoordType& sRef, TensorSymX& M) const;
  void impliedMetric(TensorSymX& M) const;

protected:
  // First reference derivatives of a basis at a point, one array per reference
  // coordinate, each of the basis's count.
  typedef std::array<const Real*, D> Derivatives;

  // The three routes, applied to any element basis of the topology (the element's own
  // or a field's): free coordinates and kind 1 evaluate into its scratch arrays, other
  // kinds read its tables.
  static Derivatives derivativesOf(const ElementBasisType& basis, const RefCoordType& sRef);
  static Derivatives derivativesOf(const ElementBasisType& basis, const QuadraturePoint<TopoDim>& point);
  static Derivatives derivativesOf(const ElementBasisType& basis, const QuadratureCellTracePoint<TopoDim>& point);

  // The basis values at free coordinates, in the scratch array.
  const Real* valuesAt(const RefCoordType& sRef) const;

  void mappingJacobian(const Derivatives& dphi, JacobianType& J) const;

  // jacobianDeterminant of the Jacobian at a point or at reference coordinates.
  template<class Point>
  Real determinantAt(const Point& point) const
  {
    JacobianType J;
    jacobian(point, J);
    return jacobianDeterminant(J);
  }

  // The box of the vertices: the vertex DOFs, or for a basis without vertex DOFs (modal
  // bases, whose DOFs are no positions) the evaluated reference vertices.
  BoundingBox<PhysDim> vertexBox() const;

  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phi_;
  using BaseType::cellCache_;
  using BaseType::traceCache_;
  using BaseType::faceSign_;
  using BaseType::DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_H
