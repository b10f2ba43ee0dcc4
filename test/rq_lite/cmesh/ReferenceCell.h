// Helper of the cell table tests (cell faces, cell triangles): the reference nodes of a
// cell type from its process-wide basis, their mean, and the signed volume of the
// tetrahedron from that mean to three nodes, which is positive when the three nodes in
// order face out of the cell.
#ifndef TEST_RQ_LITE_CMESH_REFERENCECELL_H
#define TEST_RQ_LITE_CMESH_REFERENCECELL_H

#include "rq/base/Tetrahedron.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"

namespace RQTest
{

struct ReferenceCell
{
  RQ::CMeshElementBasis const* basis;
  RQ::Vector3D mean;

  explicit ReferenceCell(RQ::CMeshElement::Type type)
    : basis(RQ::CMeshElementBasisMapper::Singleton().Inquire_Basis(type))
  {
    mean = RQ::Vector3D(0.0);
    for (int i = 0; i < basis->Inquire_NumVertices(); ++i)
      mean += Node(i);
    mean /= basis->Inquire_NumVertices();
  }
  RQ::Vector3D Node(int i) const
  {
    RQ::Vector3D p;
    basis->VertexIndex_Inquire_Parameter(i, p);
    return p;
  }
  // ((a - p) x (b - p)) . (c - p) / 6 with p the mean of the nodes and a, b, c the first
  // three of the given nodes.
  double Volume(int const* corners) const
  {
    return RQ::Tetrahedron::Compute_Volume(mean, Node(corners[0]), Node(corners[1]), Node(corners[2]));
  }
};

} // namespace RQTest

#endif
