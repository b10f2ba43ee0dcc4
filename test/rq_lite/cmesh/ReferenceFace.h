// Helper of the face table tests (lines, triangles): the reference parameters of a face
// type's nodes from its process-wide basis, the signed area of three nodes, and the side
// of the reference triangle or square that a node lies on.
#ifndef TEST_RQ_LITE_CMESH_REFERENCEFACE_H
#define TEST_RQ_LITE_CMESH_REFERENCEFACE_H

#include <cmath>
#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"

namespace RQTest
{

struct ReferenceFace
{
  RQ::CMeshElementBasis const* basis;
  bool quad;

  explicit ReferenceFace(RQ::CMeshElement::Type type)
    : basis(RQ::CMeshElementBasisMapper::Singleton().Inquire_Basis(type)),
      quad(RQ::CMeshElement::Type_Inquire_LinearEquivalent(type) == RQ::CMeshElement::Quad4)
  {
  }
  RQ::Vector2D Node(int i) const
  {
    RQ::Vector2D p;
    basis->VertexIndex_Inquire_Parameter(i, p);
    return p;
  }
  double Area(int const* nodes) const
  {
    RQ::Vector2D const a = Node(nodes[0]), b = Node(nodes[1]), c = Node(nodes[2]);
    return 0.5 * ((b.U() - a.U()) * (c.V() - a.V()) - (c.U() - a.U()) * (b.V() - a.V()));
  }
  // The sides of the reference domain the node lies on, one bit each: v = 0, u = 0,
  // u + v = 1 (triangles) or u = 1, v = 1 (squares).
  unsigned Sides(int i) const
  {
    RQ::Vector2D const p = Node(i);
    auto on = [](double x) { return std::fabs(x) < 1e-12; };
    unsigned sides = (on(p.V()) ? 1u : 0u) | (on(p.U()) ? 2u : 0u);
    if (quad)
      sides |= (on(p.U() - 1) ? 4u : 0u) | (on(p.V() - 1) ? 8u : 0u);
    else
      sides |= on(p.U() + p.V() - 1) ? 4u : 0u;
    return sides;
  }
  bool OnBoundary(int i) const { return Sides(i) != 0; }
  // Both nodes on one side: the straight line between them lies on the boundary.
  bool BoundaryLine(int a, int b) const { return (Sides(a) & Sides(b)) != 0; }
};

// The ten face types.
inline std::vector<RQ::CMeshElement::Type> FaceTypes()
{
  typedef RQ::CMeshElement E;
  return {E::Tri3, E::Tri6, E::Tri7, E::Tri9, E::Tri13, E::Quad4, E::Quad8, E::Quad9, E::Quad12, E::Quad16};
}

} // namespace RQTest

#endif
