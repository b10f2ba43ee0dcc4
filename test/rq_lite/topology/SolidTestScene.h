// Closed polyhedral surfaces for the topology tests, built the way a realisation builds
// them: test vertices at given points, one test edge per polygon side (made with
// Edge::Op_Create, so wire edges until a loop uses them) and, for every polygon, a face of
// a given sheet whose outer loop Loop::Op_Create runs through the polygon's vertices in
// order. Polygons are listed counter-clockwise seen from outside, so each face's front
// normal (the loop's direction) points out of the solid.
//
// The scene's model is a TestScene's: its infinite region with the scene's shell
// (`outside`, sign unknown), and a finite region with the shell `inside` (sign unknown).
// Region, Shell(region, sign) and Sheet(front, back) add regions, shells and sheets (the
// sheet placed by its own creation). At the end the TestScene takes apart the vertices,
// edges, faces, loops and coedges and the shells of its region, then the sheets and the
// other shells linked into the model are deleted.
#ifndef TEST_RQ_LITE_TOPOLOGY_SOLIDTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_SOLIDTESTSCENE_H

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq_lite/topology/ModelTestParts.h"
#include "rq_lite/topology/TopologyTestScene.h"

namespace RQTest
{

struct Polyhedron
{
  std::vector<TestVertex*> vertices;
  std::vector<TestEdge*> edges;
  std::vector<TestFace*> faces;
  std::vector<TestLoop*> loops;
};

class SolidScene
{
  // Deletes the sheets and shells handed to it once the TestScene below is gone (that one
  // reads its faces' sheets while it takes them apart).
  struct Late
  {
    std::vector<RQ::Entity*> entities;
    ~Late()
    {
      for (RQ::Entity* entity : entities)
        entity->Delete();
    }
  } late_;

public:
  TestScene topology;
  TestModel* const model = topology.model;
  TestShell* const outside = topology.shell;
  TestRegion* const region = Region();
  TestShell* const inside = Shell(region);

  SolidScene() = default;
  // A scene on the given model (made with new), e.g. one that writes the model's record.
  explicit SolidScene(TestModel* made) : topology(made) {}
  SolidScene(SolidScene const&) = delete;
  SolidScene& operator=(SolidScene const&) = delete;

  // A further finite region of the model, and a shell of a region with a cached sign
  // (none for SIGN_UNKNOWN).
  TestRegion* Region() { return Add_Region(model, false); }
  TestShell* Shell(RQ::Region* in, RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN) { return Create_Shell(in, sign); }
  // A sheet placed by its own creation between the two shells (null: the first shell of
  // the model's first region).
  TestSheet* Sheet(RQ::Shell* front, RQ::Shell* back) { return Create_Sheet(model, front, back); }

  // The polygons (indices into `points`) as faces of `sheets[i]` (of `sheets[0]` when
  // only one sheet is given).
  Polyhedron Build(std::vector<RQ::Sheet*> const& sheets, std::vector<RQ::Vector3D> const& points,
                   std::vector<std::vector<int>> const& polygons)
  {
    Polyhedron made;
    for (RQ::Vector3D const& p : points)
    {
      made.vertices.push_back(topology.Vertex());
      made.vertices.back()->point = p;
    }
    std::map<std::pair<int, int>, TestEdge*> sides;
    for (std::size_t f = 0; f < polygons.size(); f++)
    {
      std::vector<int> const& polygon = polygons[f];
      RQ::EntityList<RQ::Edge> edges;
      RQ::Array<unsigned char> senses;
      for (std::size_t i = 0; i < polygon.size(); i++)
      {
        int const a = polygon[i];
        int const b = polygon[(i + 1) % polygon.size()];
        auto const found = sides.find({b, a});
        if (found != sides.end())
        {
          edges.Append(found->second);
          senses.Append(1);
          continue;
        }
        TestEdge* const edge = topology.Edge(made.vertices[a], made.vertices[b]);
        sides[{a, b}] = edge;
        made.edges.push_back(edge);
        edges.Append(edge);
        senses.Append(0);
      }
      TestFace* const face = topology.Face(sheets.size() == 1 ? sheets[0] : sheets[f]);
      TestLoop* const loop = new TestLoop();
      EXPECT_EQ(loop->Test_Create(face, true, &edges, &senses, nullptr, nullptr, nullptr, nullptr),
                RQ::Error::No_errors);
      made.faces.push_back(face);
      made.loops.push_back(loop);
    }
    return made;
  }

  // The cube [0, size]^3; faces: bottom, top, y = 0, y = size, x = 0, x = size.
  Polyhedron Cube(std::vector<RQ::Sheet*> const& sheets, double size)
  {
    return Cube(sheets, size, RQ::Vector3D(0.0, 0.0, 0.0));
  }
  // The same cube moved to `corner`.
  Polyhedron Cube(std::vector<RQ::Sheet*> const& sheets, double size, RQ::Vector3D const& corner)
  {
    std::vector<RQ::Vector3D> points;
    for (int k : {0, 1})
      for (auto const& xy : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        points.emplace_back(corner[0] + size * xy.first, corner[1] + size * xy.second, corner[2] + size * k);
    return Build(sheets, points, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}});
  }

  // The tetrahedron of the origin and the three axis points at `size`.
  Polyhedron Tetrahedron(std::vector<RQ::Sheet*> const& sheets, double size)
  {
    return Build(sheets, {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}},
                 {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  }

  // Hands the model and all it holds to the test (see TestScene::Release).
  void Release() { topology.Release(); }

  ~SolidScene()
  {
    if (topology.Released())
      return;
    RQ::EntityList<RQ::Shell> shells;
    model->Inquire_Shells(&shells, nullptr);
    late_.entities = Sheets_OfShells(shells);
    // The TestScene deletes the shells of its own region.
    for (int i = 0; i < shells.Size(); i++)
      if (shells[i]->Inquire_Region() != topology.region)
        late_.entities.push_back(shells[i]);
  }
};

} // namespace RQTest

#endif
