// Closed polyhedral surfaces for the topology tests, built the way a realisation builds
// them: test vertices at given points, one test edge per polygon side (made with
// Edge::Op_Create, so wire edges until a loop uses them) and, for every polygon, a face of
// a given sheet whose outer loop Loop::Op_Create runs through the polygon's vertices in
// order. Polygons are listed counter-clockwise seen from outside, so each face's front
// normal (the loop's direction) points out of the solid.
//
// The scene's model is a TestScene's: its infinite region with the scene's shell
// (`outside`, sign unknown), and a finite region with the shell `inside` (sign unknown).
// Sheet(front, back) puts a sheet between two shells with the sheet's own creation. The
// scene takes everything apart at the end: the coedges and loops the loops made, the
// sheets and the shells it holds, then the TestScene the rest.
#ifndef TEST_RQ_LITE_TOPOLOGY_SOLIDTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_SOLIDTESTSCENE_H

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq/object/EntitySet.h"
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
public:
  TestScene topology;
  TestModel* const model = topology.model;
  TestShell* const outside = topology.shell;
  TestRegion* const region = NewRegion();
  TestShell* const inside = NewShell(region);

  SolidScene() = default;
  SolidScene(SolidScene const&) = delete;
  SolidScene& operator=(SolidScene const&) = delete;

  // A sheet placed by its own creation between the two shells (null: the first shell of
  // the model's first region).
  TestSheet* Sheet(RQ::Shell* front, RQ::Shell* back)
  {
    TestSheet* const sheet = new TestSheet();
    RQ::Shell* shells[2] = {front, back};
    EXPECT_EQ(sheet->Test_Create(model, shells[0], shells[1]), RQ::Error::No_errors);
    return sheet;
  }

  // The polygons (indices into `points`) as faces of `sheet`.
  Polyhedron Build(RQ::Sheet* sheet, std::vector<RQ::Vector3D> const& points,
                   std::vector<std::vector<int>> const& polygons)
  {
    Polyhedron made;
    for (RQ::Vector3D const& p : points)
    {
      made.vertices.push_back(topology.Vertex());
      made.vertices.back()->point = p;
    }
    std::map<std::pair<int, int>, TestEdge*> sides;
    for (std::vector<int> const& polygon : polygons)
    {
      RQ::EntityList<RQ::Edge> edges;
      RQ::Array<unsigned char> senses;
      for (size_t i = 0; i < polygon.size(); i++)
      {
        int const a = polygon[i];
        int const b = polygon[(i + 1) % polygon.size()];
        auto found = sides.find({b, a});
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
      TestFace* const face = topology.Face(sheet);
      TestLoop* const loop = new TestLoop();
      RQ::EntityList<RQ::Coedge> created;
      EXPECT_EQ(loop->Test_Create(face, true, &edges, &senses, nullptr, &created, nullptr, nullptr),
                RQ::Error::No_errors);
      for (int i = 0; i < created.Size(); i++)
        coedges_.push_back(created[i]);
      loops_.push_back(loop);
      made.faces.push_back(face);
      made.loops.push_back(loop);
    }
    return made;
  }

  // The unit cube scaled by `size` ([0, size] on each axis).
  Polyhedron Cube(RQ::Sheet* sheet, double size)
  {
    std::vector<RQ::Vector3D> points;
    for (int k : {0, 1})
      for (auto const& xy : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        points.emplace_back(size * xy.first, size * xy.second, size * k);
    return Build(sheet, points, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}});
  }

  // The tetrahedron of the origin and the three unit points, scaled by `size`.
  Polyhedron Tetrahedron(RQ::Sheet* sheet, double size)
  {
    return Build(sheet, {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}},
                 {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  }

  ~SolidScene()
  {
    // Coedges and loops first; the edges then forget their coedges, so that the
    // TestScene sees them as it made them.
    for (RQ::Coedge* coedge : coedges_)
      static_cast<TestEdge*>(coedge->Inquire_Edge())->Test_FirstSlot() = nullptr;
    for (RQ::Coedge* coedge : coedges_)
      coedge->Delete();
    for (TestLoop* loop : loops_)
      loop->Delete();
    RQ::EntityList<RQ::Shell> shells;
    model->Inquire_Shells(&shells, nullptr);
    std::vector<RQ::Entity*> doomed;
    {
      RQ::EntitySet<RQ::Sheet> seen;
      for (int i = 0; i < shells.Size(); i++)
      {
        RQ::EntityList<RQ::Sheet> sheets;
        shells[i]->Inquire_Sheets(&sheets, nullptr);
        for (int k = 0; k < sheets.Size(); k++)
          if (seen.Insert(sheets[k]))
            doomed.push_back(sheets[k]);
      }
    }
    for (int i = 0; i < shells.Size(); i++)
      if (shells[i] != outside)
        doomed.push_back(shells[i]);
    for (RQ::Entity* entity : doomed)
      entity->Delete();
  }

private:
  std::vector<RQ::Coedge*> coedges_;
  std::vector<TestLoop*> loops_;

  TestRegion* NewRegion()
  {
    TestRegion* const made = new TestRegion();
    model->Test_AddRegion(made);
    return made;
  }
  TestShell* NewShell(RQ::Region* in)
  {
    TestShell* const shell = new TestShell();
    EXPECT_EQ(shell->Test_Create(in, RQ::Shell::SIGN_UNKNOWN), RQ::Error::No_errors);
    return shell;
  }
};

} // namespace RQTest

#endif
