// Helper of the compressed-mesh tests that build mesh edges: a mesh model with one string
// in which chains of mesh edges are made between vertices at given points, some of them
// marked as mid-edge vertices, and records at made-up vertex addresses for the key tests
// (never dereferenced).
#ifndef TEST_RQ_LITE_CMESH_MESHCHAINSCENE_H
#define TEST_RQ_LITE_CMESH_MESHCHAINSCENE_H

#include <cstdint>
#include <vector>

#include "rq/cmesh/CMeshEdge.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"

namespace RQTest
{

struct MeshChainScene : MeshTestModel
{
  RQ::MeshString* string = nullptr;

  MeshChainScene() { EXPECT_EQ(RQ::MeshString::Op_Create(model, &string), RQ::Error::No_errors); }

  RQ::MeshVertex* Node(RQ::Vector3D const& point, bool midEdge = false)
  {
    RQ::MeshVertex* const vertex = Vertex(point);
    if (midEdge)
    {
      EXPECT_EQ(vertex->Assign_NonLinearType(RQ::MeshVertex::NonLinear_Edge), RQ::Error::No_errors);
    }
    return vertex;
  }
  RQ::MeshEdge* Piece(RQ::MeshVertex* start, RQ::MeshVertex* end)
  {
    RQ::MeshEdge* edge = nullptr;
    EXPECT_EQ(RQ::MeshEdge::Op_Create(string, start, end, &edge), RQ::Error::No_errors);
    return edge;
  }
  // Pieces v0-v1, v1-v2, ... of the string, in that direction.
  std::vector<RQ::MeshEdge*> Chain(std::vector<RQ::MeshVertex*> const& vertices)
  {
    std::vector<RQ::MeshEdge*> pieces;
    for (std::size_t k = 1; k < vertices.size(); ++k)
      pieces.push_back(Piece(vertices[k - 1], vertices[k]));
    return pieces;
  }
};

// A vertex pointer at a made-up address.
inline RQ::MeshVertex* At(std::uintptr_t address)
{
  return reinterpret_cast<RQ::MeshVertex*>(address);
}

inline RQ::CMeshEdge EdgeRecord(RQ::CMeshElement::Type type, std::vector<std::uintptr_t> const& addresses)
{
  RQ::CMeshEdge edge;
  edge.type_ = type;
  for (std::size_t k = 0; k < addresses.size() && k < 4; ++k)
    edge.vertices_[k] = At(addresses[k]);
  return edge;
}

inline std::vector<std::uintptr_t> Addresses(RQ::CMeshEdge const& edge, int count)
{
  std::vector<std::uintptr_t> addresses;
  for (int k = 0; k < count; ++k)
    addresses.push_back(reinterpret_cast<std::uintptr_t>(edge.vertices_[k]));
  return addresses;
}

} // namespace RQTest

#endif
