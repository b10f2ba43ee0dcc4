// A mesh test sheet: the square [0, 2] x [0, 2] in the plane z = 0, made of four unit
// squares facing +z, in a model of its own; each side of the square is a string of two
// edges. Both sides of the sheet lie on one shell of the model's infinite region. Vertex (i, j) sits at (i, j, 0); face (i, j) runs
// (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1), so coedge 0 of face (i, j) starts at
// vertex (i, j) and runs along +x. The interior edges are the four that meet at the
// centre vertex (1, 1).
#ifndef TEST_RQ_LITE_MESH_MESHSQUARETESTSHEET_H
#define TEST_RQ_LITE_MESH_MESHSQUARETESTSHEET_H

#include "rq_lite/mesh/MeshCubeTestModel.h"

namespace RQTest
{

struct MeshSquareSheet
{
  RQ::MeshModel* model = nullptr;
  RQ::MeshSheet* sheet = nullptr;
  // The sides y = 0, x = 2, y = 2 and x = 0, each a string of two edges.
  RQ::MeshString* strings[4] = {};
  RQ::MeshVertex* vertices[3][3] = {};
  RQ::MeshFace* faces[2][2] = {};
  RQ::EntityList<RQ::MeshCoedge> coedges[2][2];

  MeshSquareSheet()
  {
    EXPECT_EQ(RQ::MeshModel::Op_Create(&model), RQ::Error::No_errors);
    RQ::EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    RQ::MeshShell* outside = nullptr;
    EXPECT_EQ(RQ::MeshShell::Op_Create(RQ::MeshRegion::Downcast(regions[0]), RQ::Shell::SIGN_NEGATIVE, &outside),
              RQ::Error::No_errors);
    RQ::MeshShell* shells[2] = {outside, outside};
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, shells), RQ::Error::No_errors);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_EQ(RQ::MeshVertex::Op_Create(model, RQ::Vector3D(i, j, 0.0), &vertices[i][j]), RQ::Error::No_errors);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
      {
        RQ::EntityList<RQ::MeshVertex> ring;
        ring.Append(vertices[i][j]);
        ring.Append(vertices[i + 1][j]);
        ring.Append(vertices[i + 1][j + 1]);
        ring.Append(vertices[i][j + 1]);
        EXPECT_EQ(RQ::MeshFace::Op_Create(sheet, &ring, nullptr, &faces[i][j], &coedges[i][j]), RQ::Error::No_errors);
      }
    // The boundary walked counter-clockwise from (0, 0), two steps per side.
    static constexpr int walk[9][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    for (int side = 0; side < 4; side++)
    {
      RQ::EntityList<RQ::MeshEdge> edges;
      for (int k = 2 * side; k < 2 * side + 2; k++)
        edges.Append(Joining(vertices[walk[k][0]][walk[k][1]], vertices[walk[k + 1][0]][walk[k + 1][1]]));
      EXPECT_EQ(RQ::MeshString::Op_Create(model, edges, &strings[side]), RQ::Error::No_errors);
      // The middle of a side is the string's (a vertex that was its own owner before the
      // string is handed back to it).
      RQ::MeshVertex* const middle = vertices[walk[2 * side + 1][0]][walk[2 * side + 1][1]];
      if (middle->Inquire_IndependentBoundary())
      {
        EXPECT_EQ(middle->Unassign_IndependentBoundary(), RQ::Error::No_errors);
      }
      EXPECT_EQ(middle->Inquire_OwningTopologyDimension(), 1);
    }
  }
  ~MeshSquareSheet() { model->Delete(); }
  MeshSquareSheet(MeshSquareSheet const&) = delete;
  MeshSquareSheet& operator=(MeshSquareSheet const&) = delete;

  RQ::MeshVertex* Centre() const { return vertices[1][1]; }

  // The edge joining two vertices, or null.
  static RQ::MeshEdge* Joining(RQ::Vertex const* a, RQ::Vertex const* b)
  {
    RQ::EntityList<RQ::Edge> edges;
    a->Inquire_OrientedEdges(&edges, nullptr, nullptr);
    for (int i = 0; i < edges.Size(); i++)
      if ((edges[i]->Inquire_StartVertex() == a && edges[i]->Inquire_EndVertex() == b) ||
          (edges[i]->Inquire_StartVertex() == b && edges[i]->Inquire_EndVertex() == a))
        return RQ::MeshEdge::Downcast(edges[i]);
    return nullptr;
  }
};

} // namespace RQTest

#endif
