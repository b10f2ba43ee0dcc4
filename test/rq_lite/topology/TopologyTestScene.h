// A small boundary model for the topology tests, built on the test realisations: vertices
// and edges made by their creation operations, strings in the model, sheets on a shell of
// the model's infinite region, and faces linked into their sheets whose loops run through
// given edges with given senses. The scene owns everything it made and takes it apart at
// the end; entities that a test kills are handed back with Forget.
#ifndef TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTSCENE_H

#include <algorithm>
#include <utility>
#include <vector>

#include "rq/topology/TopologyParentInquirer.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

namespace RQTest
{

class TestScene
{
public:
  TestModel* const model = new TestModel();
  TestRegion* const region = new TestRegion(true);
  TestShell* const shell = new TestShell();

  TestScene()
  {
    model->Test_AddRegion(region);
    EXPECT_EQ(shell->Test_Create(region, RQ::Shell::SIGN_UNKNOWN), RQ::Error::No_errors);
  }
  TestScene(TestScene const&) = delete;
  TestScene& operator=(TestScene const&) = delete;

  TestVertex* Vertex()
  {
    TestVertex* const vertex = new TestVertex();
    EXPECT_EQ(vertex->Test_Create(model), RQ::Error::No_errors);
    vertices_.push_back(vertex);
    return vertex;
  }
  TestEdge* Edge(RQ::Vertex* start, RQ::Vertex* end, RQ::String* string = nullptr)
  {
    TestEdge* const edge = new TestEdge();
    EXPECT_EQ(edge->Test_Create(string, start, end), RQ::Error::No_errors);
    edges_.push_back(edge);
    return edge;
  }
  TestString* String()
  {
    TestString* const string = new TestString();
    model->Test_AddString(string);
    return string;
  }
  // A sheet with the scene's shell on both sides.
  TestSheet* Sheet()
  {
    SceneSheet* const sheet = new SceneSheet();
    sheet->Place(shell);
    sheets_.push_back(sheet);
    return sheet;
  }
  TestFace* Face(RQ::Sheet* sheet)
  {
    TestFace* const face = new TestFace();
    EXPECT_EQ(face->Test_Create(sheet), RQ::Error::No_errors);
    faces_.push_back(face);
    return face;
  }
  // A coedge on the edge (after its first coedge), taking away the edge's wire first.
  TestCoedge* Coedge(TestEdge* edge, unsigned char sense)
  {
    if (edge->Test_Wire())
    {
      EXPECT_TRUE(edge->Test_RemoveWire());
    }
    TestCoedge* const coedge = new TestCoedge();
    edge->Test_AddCoedge(coedge, edge->Inquire_FirstCoedge(), sense);
    coedges_.push_back(coedge);
    return coedge;
  }
  // A loop of the face through the edges with their senses, in order.
  TestLoop* Loop(RQ::Face* face, std::vector<std::pair<TestEdge*, unsigned char>> const& uses)
  {
    TestLoop* const loop = new TestLoop();
    loop->Test_AssignFace(face);
    loops_.push_back(loop);
    RQ::Coedge* first = nullptr;
    for (auto const& use : uses)
    {
      TestCoedge* const coedge = Coedge(use.first, use.second);
      coedge->Test_InsertIntoLoop(loop, first);
      if (!first)
        first = coedge;
    }
    return loop;
  }
  // A loop of its own for a bare test (no coedges, no face).
  TestLoop* EmptyLoop(RQ::Face* face = nullptr)
  {
    TestLoop* const loop = new TestLoop();
    loop->Test_AssignFace(face);
    loops_.push_back(loop);
    return loop;
  }
  // The entity is gone (killed by the test).
  void Forget(RQ::Entity const* entity)
  {
    Drop(vertices_, entity);
    Drop(edges_, entity);
    Drop(coedges_, entity);
  }

  ~TestScene()
  {
    for (TestVertex* vertex : vertices_)
    {
      while (RQ::Wire* const head = vertex->Test_SingularLoopHead())
        WireRing::Low_Ring_Remove(vertex->Test_SingularLoopHead(), head,
                                  static_cast<TestLoop*>(head->Inquire_Entity())->Test_WireSlot());
      if (vertex->Test_Wire())
        WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), static_cast<RQ::Wire*>(vertex->Test_Slot()),
                                  vertex->Test_WireSlot());
    }
    for (TestEdge* edge : edges_)
      if (edge->Test_Wire())
        edge->Test_RemoveWire();
    for (RQ::Entity* entity : Entities())
      entity->Delete();
    shell->Delete();
    model->Test_DeleteAll();
  }

private:
  // Stands between the scene's shell on both sides, without the shell's sheet ring.
  struct SceneSheet : TestSheet
  {
    void Place(RQ::Shell* both)
    {
      sts_p_[0] = both;
      sts_p_[1] = both;
    }
  };

  std::vector<TestVertex*> vertices_;
  std::vector<TestEdge*> edges_;
  std::vector<TestCoedge*> coedges_;
  std::vector<TestLoop*> loops_;
  std::vector<TestFace*> faces_;
  std::vector<TestSheet*> sheets_;

  template<class T>
  static void Drop(std::vector<T*>& list, RQ::Entity const* entity)
  {
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
  }
  std::vector<RQ::Entity*> Entities() const
  {
    std::vector<RQ::Entity*> all;
    all.insert(all.end(), coedges_.begin(), coedges_.end());
    all.insert(all.end(), loops_.begin(), loops_.end());
    all.insert(all.end(), faces_.begin(), faces_.end());
    all.insert(all.end(), sheets_.begin(), sheets_.end());
    all.insert(all.end(), edges_.begin(), edges_.end());
    all.insert(all.end(), vertices_.begin(), vertices_.end());
    return all;
  }
};

// Three triangles around a hub vertex, a closed fan: spokes hub->a, hub->b, hub->c (each
// used by two faces in opposite senses) and rim edges a->b, b->c, c->a (each used once).
// The faces lie in `sheets[i]` (one sheet for all when the three are the same); the
// vertices are given the owners they compute.
struct Fan
{
  TestVertex* hub;
  TestVertex* rim[3];
  TestEdge* spokes[3];
  TestEdge* rimEdges[3];
  TestFace* faces[3];
  TestLoop* loops[3];

  Fan(TestScene& scene, RQ::Sheet* const (&sheets)[3], RQ::String* rimString = nullptr)
  {
    hub = scene.Vertex();
    for (TestVertex*& v : rim)
      v = scene.Vertex();
    for (int i = 0; i < 3; i++)
      spokes[i] = scene.Edge(hub, rim[i]);
    for (int i = 0; i < 3; i++)
      rimEdges[i] = scene.Edge(rim[i], rim[(i + 1) % 3], rimString);
    for (int i = 0; i < 3; i++)
    {
      faces[i] = scene.Face(sheets[i]);
      loops[i] = scene.Loop(faces[i], {{spokes[i], 0}, {rimEdges[i], 0}, {spokes[(i + 1) % 3], 1}});
    }
    // The vertices take the owners they compute, as the building operations leave them.
    for (TestVertex* v : {hub, rim[0], rim[1], rim[2]})
      EXPECT_EQ(RQ::TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(v, true, false),
                RQ::Error::No_errors);
  }
};

} // namespace RQTest

#endif
