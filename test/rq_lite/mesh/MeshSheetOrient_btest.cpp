// Mesh sheets whose faces are wound both ways: Sheet::Op_OrientRelatively_Faces turns the
// faces that disagree with the first face of their piece (across the edges that turning
// a face parks in the model's temporary string, which are no string of the sheet's), and
// MeshModel::Op_Finish orients them, on a closed cube of quads and an open grid.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MeshCubeTestModel.h"
#include "rq/mesh/MeshModel.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"

using RQ::EntityList;
using RQ::Error;
using RQ::MeshFace;
using RQ::MeshVertex;
using RQ::Vector3D;

namespace
{

// A grid of n x n quads on each face of the cube [0, 1]^3 (closed), or on its bottom face
// alone (open), in one sheet; the quads whose index is in `turned` wound the other way.
struct WoundGrid : RQTest::MeshTestModel
{
  RQ::MeshSheet* sheet = nullptr;
  std::vector<MeshFace*> faces;

  WoundGrid(int n, bool closed, std::set<int> const& turned) : RQTest::MeshTestModel(closed)
  {
    sheet = closed ? Sheet() : OpenSheet();
    std::map<std::array<int, 3>, MeshVertex*> at;
    auto vertex = [&](std::array<int, 3> const& k) {
      auto found = at.find(k);
      if (found != at.end())
        return found->second;
      MeshVertex* const made = Vertex(Vector3D(double(k[0]) / n, double(k[1]) / n, double(k[2]) / n));
      at[k] = made;
      return made;
    };
    // Each side: the axis it is normal to, its side (0 or n) and two in-plane axes in an
    // order that winds its quads outwards.
    struct Side
    {
      int normal, level, a, b;
    };
    std::vector<Side> const sides = closed ? std::vector<Side>{{2, 0, 1, 0}, {2, 1, 0, 1}, {1, 0, 0, 2},
                                                                {1, 1, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 2}}
                                           : std::vector<Side>{{2, 0, 1, 0}};
    for (Side const& s : sides)
      for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
        {
          std::vector<std::array<int, 2>> const corners = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
          EntityList<MeshVertex> ring;
          for (auto const& c : corners)
          {
            std::array<int, 3> k{};
            k[s.normal] = s.level * n;
            k[s.a] = c[0];
            k[s.b] = c[1];
            ring.Append(vertex(k));
          }
          if (turned.count(static_cast<int>(faces.size())))
          {
            EntityList<MeshVertex> back;
            for (int r = ring.Size() - 1; r >= 0; r--)
              back.Append(ring[r]);
            ring = back;
          }
          faces.push_back(Face(sheet, ring));
        }
  }

  // The edges whose two coedges run the same way (faces that disagree across them).
  int DisagreeingEdges() const
  {
    EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    int n = 0;
    for (int i = 0; i < edges.Size(); i++)
    {
      EntityList<RQ::Coedge> coedges;
      edges[i]->Inquire_Coedges(&coedges, nullptr);
      if (coedges.Size() == 2 && coedges[0]->Inquire_Orientation() == coedges[1]->Inquire_Orientation())
        n++;
    }
    return n;
  }
};

struct WindingCase
{
  char const* name;
  int n;
  bool closed;
  std::set<int> turned;
};

std::vector<WindingCase> WindingCases()
{
  std::set<int> twelve, sixteen, scattered;
  for (int k = 0; k < 12; k++)
    twelve.insert(9 + k);  // the whole top and part of the third side of the 54-quad cube
  for (int k = 0; k < 16; k++)
    sixteen.insert(3 * k + 2);
  for (int k : {4, 10, 11, 15, 19})
    scattered.insert(k);
  return {{"Cube54Twelve", 3, true, twelve},
          {"Cube54Sixteen", 3, true, sixteen},
          {"Cube6One", 1, true, {3}},
          {"Cube6AllButTheFirst", 1, true, {1, 2, 3, 4, 5}},
          {"Grid25Scattered", 5, false, scattered}};
}

class MeshSheetOrient : public testing::TestWithParam<WindingCase>
{
};

TEST_P(MeshSheetOrient, TurnsTheFacesThatDisagree)
{
  WindingCase const& c = GetParam();
  WoundGrid grid(c.n, c.closed, c.turned);
  ASSERT_GT(grid.DisagreeingEdges(), 0);
  int count = 0;
  EXPECT_EQ(grid.sheet->Op_OrientRelatively_Faces(&count), Error::No_errors);
  // The first face is kept: the turned ones are turned back.
  EXPECT_EQ(count, static_cast<int>(c.turned.size()));
  EXPECT_EQ(grid.DisagreeingEdges(), 0);
  for (MeshFace* face : grid.faces)
    EXPECT_EQ(face->Inquire_Sheet(), grid.sheet);
}

TEST_P(MeshSheetOrient, TheFinishOrientsTheFacesAndKeepsTheModel)
{
  WindingCase const& c = GetParam();
  WoundGrid grid(c.n, c.closed, c.turned);
  EntityList<RQ::MeshModel> split;
  bool deleted = true;
  Error const status = grid.model->Op_Finish(0.0, false, false, &split, &deleted);
  ASSERT_FALSE(deleted);
  EXPECT_EQ(status, Error::No_errors);
  EXPECT_EQ(split.Size(), 0);
  EXPECT_EQ(grid.DisagreeingEdges(), 0);
  EXPECT_EQ(grid.model->Check_Integrity(0, nullptr), Error::No_errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshSheetOrient, testing::ValuesIn(WindingCases()),
                         [](testing::TestParamInfo<WindingCase> const& info) { return std::string(info.param.name); });

} // namespace
