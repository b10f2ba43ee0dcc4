// Helper of the tests of face elements made from mesh faces: a mesh model with one sheet in
// which faces are made through rings of new vertices at given points, each vertex linear
// or mid-edge, optionally with singular loops at further new vertices. Mesh and
// compressed-mesh tests both build on it.
#ifndef TEST_RQ_LITE_CMESH_MESHFACESCENE_H
#define TEST_RQ_LITE_CMESH_MESHFACESCENE_H

#include <vector>

#include "rq/mesh/MeshLoop.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"

namespace RQTest
{

// One vertex of a ring: its point and whether it is a mid-edge vertex.
struct RingNode
{
  RQ::Vector3D point;
  bool midEdge;
};

struct MeshFaceScene : MeshTestModel
{
  RQ::MeshSheet* sheet = nullptr;

  MeshFaceScene() { sheet = Sheet(); }

  RQ::MeshVertex* Node(RingNode const& node)
  {
    RQ::MeshVertex* const vertex = Vertex(node.point);
    if (node.midEdge)
    {
      EXPECT_EQ(vertex->Assign_NonLinearType(RQ::MeshVertex::NonLinear_Edge), RQ::Error::No_errors);
    }
    return vertex;
  }
  // A face through new vertices at the ring's nodes, its loop starting at ring[start], with
  // one singular loop at each of the `singular` points; the ring's vertices in `made` (in
  // ring order, not rotated) when given.
  RQ::MeshFace* Face(std::vector<RingNode> const& ring, int start = 0,
                     std::vector<RQ::Vector3D> const& singular = {},
                     std::vector<RQ::MeshVertex*>* made = nullptr)
  {
    std::vector<RQ::MeshVertex*> vertices;
    for (RingNode const& node : ring)
      vertices.push_back(Node(node));
    RQ::EntityList<RQ::MeshVertex> rotated;
    for (std::size_t k = 0; k < vertices.size(); ++k)
      rotated.Append(vertices[(k + start) % vertices.size()]);
    RQ::MeshFace* const face = MeshTestModel::Face(sheet, rotated);
    for (RQ::Vector3D const& point : singular)
    {
      RQ::MeshLoop* loop = nullptr;
      EXPECT_EQ(RQ::MeshLoop::Op_CreateSingular(face, Vertex(point), &loop), RQ::Error::No_errors);
    }
    if (made != nullptr)
      *made = vertices;
    return face;
  }
};

// The nodes of a flat quadratic triangle with a bulging first edge, in loop order: corner
// a (0, 0, 0), mid-edge (1, -0.5, 0), corner b (2, 0, 0), mid-edge (1, 1, 0), corner c
// (0, 2, 0), mid-edge (0, 1, 0).
inline std::vector<RingNode> QuadraticTriangle()
{
  return {{RQ::Vector3D(0, 0, 0), false}, {RQ::Vector3D(1, -0.5, 0), true}, {RQ::Vector3D(2, 0, 0), false},
          {RQ::Vector3D(1, 1, 0), true},  {RQ::Vector3D(0, 2, 0), false},   {RQ::Vector3D(0, 1, 0), true}};
}

} // namespace RQTest

#endif
