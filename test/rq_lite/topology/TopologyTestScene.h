// A small boundary model for the topology tests, built on the test realisations: vertices
// and edges made by their creation operations, strings in the model, sheets on a shell of
// the model's infinite region, and faces linked into their sheets whose loops run through
// given edges with given senses. The scene owns everything it made and takes it apart at
// the end; entities that a test kills are handed back with Forget.
#ifndef TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTSCENE_H

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "rq/topology/TopologyParentInquirer.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

namespace RQTest
{

class TestScene
{
public:
  TestModel* const model;
  TestRegion* const region = new TestRegion(true);
  TestShell* const shell = new TestShell();

  // The scene's model is a TestModel, or the given one (made with new).
  explicit TestScene(TestModel* made = nullptr) : model(made ? made : new TestModel())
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
    Registered().insert(vertex);
    return vertex;
  }
  TestEdge* Edge(RQ::Vertex* start, RQ::Vertex* end, RQ::String* string = nullptr)
  {
    TestEdge* const edge = new TestEdge();
    EXPECT_EQ(edge->Test_Create(string, start, end), RQ::Error::No_errors);
    edges_.push_back(edge);
    Registered().insert(edge);
    return edge;
  }
  TestString* String()
  {
    TestString* const string = new TestString();
    model->Test_AddString(string);
    return string;
  }
  // A sheet with the scene's shell on both sides, or with the given shells.
  TestSheet* Sheet(RQ::Shell* front = nullptr, RQ::Shell* back = nullptr)
  {
    TestSheet* const sheet = new TestSheet();
    EXPECT_EQ(sheet->Test_Create(model, front ? front : shell, back ? back : shell), RQ::Error::No_errors);
    sheets_.push_back(sheet);
    return sheet;
  }
  // A further shell of the scene's region, with its sign cached.
  TestShell* Shell(RQ::Shell::Sign sign)
  {
    TestShell* const made = new TestShell();
    EXPECT_EQ(made->Test_Create(region, sign), RQ::Error::No_errors);
    return made;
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
    Registered().insert(coedge);
    return coedge;
  }
  // A loop of the face through the edges with their senses, in order.
  TestLoop* Loop(RQ::Face* face, std::vector<std::pair<TestEdge*, unsigned char>> const& uses)
  {
    TestLoop* const loop = new TestLoop();
    Link(face, loop);
    loops_.push_back(loop);
    Registered().insert(loop);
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
  // A loop without coedges, in the face when one is given (a loop of its own otherwise).
  TestLoop* EmptyLoop(RQ::Face* face = nullptr)
  {
    TestLoop* const loop = new TestLoop();
    Link(face, loop);
    loops_.push_back(loop);
    Registered().insert(loop);
    return loop;
  }
  // A sheet that an operation made from the scene's: taken apart with them.
  void Adopt(RQ::Sheet* sheet) { Add(sheets_, sheet); }
  // The entity is gone (killed by the test).
  void Forget(RQ::Entity const* entity)
  {
    Registered().erase(entity);
    Drop(vertices_, entity);
    Drop(edges_, entity);
    Drop(coedges_, entity);
    Drop(loops_, entity);
    Drop(faces_, entity);
  }

  // Takes apart everything the scene made and everything that operations made from it:
  // the faces of its sheets, their loops and coedges, and the edges and vertices of the
  // scene's model that those reach.
  // Hands the model, and everything linked into it, to the test: the scene takes nothing
  // apart at the end (the test deletes the model, which tears its contents down).
  void Release()
  {
    for (RQ::Entity* entity : Gather().entities)
      Registered().erase(entity);
    released_ = true;
  }
  bool Released() const { return released_; }

  ~TestScene()
  {
    if (released_)
      return;
    Gathered const all = Gather();
    for (TestVertex* vertex : all.vertices)
    {
      while (RQ::Wire* const head = vertex->Test_SingularLoopHead())
        WireRing::Low_Ring_Remove(vertex->Test_SingularLoopHead(), head,
                                  static_cast<TestLoop*>(head->Inquire_Entity())->Test_WireSlot());
      if (vertex->Test_Wire())
        WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), static_cast<RQ::Wire*>(vertex->Test_Slot()),
                                  vertex->Test_WireSlot());
    }
    for (TestEdge* edge : all.edges)
      if (edge->Test_Wire())
        edge->Test_RemoveWire();
    // Loops leave their faces first: one of them may sit in a face of another scene, which
    // goes later.
    for (TestLoop* loop : all.loops)
      loop->Test_RemoveFromFace();
    for (RQ::Entity* entity : all.entities)
    {
      Registered().erase(entity);
      entity->Delete();
    }
    // The region's shells, the scene's own among them (a merge may have killed some).
    RQ::EntityList<RQ::Shell> shells;
    region->Inquire_Shells(&shells, nullptr);
    for (int i = 0; i < shells.Size(); i++)
      shells[i]->Delete();
    model->Test_DeleteAll();
  }

private:
  // Every entity that a live scene made through its helpers.
  static std::set<RQ::Entity const*>& Registered()
  {
    static std::set<RQ::Entity const*> registered;
    return registered;
  }
  // The face's first loop is its outer loop, later ones are inner loops.
  static void Link(RQ::Face* face, TestLoop* loop)
  {
    if (face)
      static_cast<TestFace*>(face)->Test_AddLoop(loop, !face->Inquire_FirstLoop());
  }

  std::vector<TestVertex*> vertices_;
  std::vector<TestEdge*> edges_;
  std::vector<TestCoedge*> coedges_;
  std::vector<TestLoop*> loops_;
  std::vector<TestFace*> faces_;
  std::vector<TestSheet*> sheets_;
  bool released_ = false;

  template<class T>
  static void Drop(std::vector<T*>& list, RQ::Entity const* entity)
  {
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
  }
  template<class T, class U>
  static void Add(std::vector<T*>& list, U* entity)
  {
    if (entity && std::find(list.begin(), list.end(), entity) == list.end())
      list.push_back(static_cast<T*>(entity));
  }

  struct Gathered
  {
    std::vector<TestVertex*> vertices;
    std::vector<TestEdge*> edges;
    std::vector<TestLoop*> loops;
    std::vector<RQ::Entity*> entities;
  };
  Gathered Gather() const
  {
    std::vector<TestFace*> faces = faces_;
    for (TestSheet* sheet : sheets_)
      for (RQ::Face* f = sheet->Inquire_FirstFace(); f; f = f->Inquire_NextInSheet())
      {
        Add(faces, f);
        if (f->Inquire_NextInSheet() == sheet->Inquire_FirstFace())
          break;
      }
    std::vector<TestLoop*> loops = loops_;
    for (TestFace* face : faces)
    {
      RQ::EntityList<RQ::Loop> of;
      face->Inquire_Loops(&of, nullptr);
      for (int i = 0; i < of.Size(); i++)
        Add(loops, of[i]);
    }
    std::vector<TestCoedge*> coedges = coedges_;
    Gathered g;
    g.vertices = vertices_;
    g.edges = edges_;
    // Edges and vertices made by another scene (reached through a shared edge or vertex)
    // are that scene's to take apart; those that operations made are the scene's that
    // reaches them.
    auto ours = [](RQ::Entity const* entity) { return entity && !Registered().count(entity); };
    for (TestLoop* loop : loops)
    {
      RQ::EntityList<RQ::Coedge> of;
      loop->Inquire_Coedges(&of, nullptr);
      for (int i = 0; i < of.Size(); i++)
        Add(coedges, of[i]);
      RQ::Vertex* const singular = loop->Inquire_Singular() ? loop->Inquire_FirstVertex() : nullptr;
      if (ours(singular))
        Add(g.vertices, singular);
    }
    for (TestCoedge* c : coedges)
      if (ours(c->Inquire_Edge()))
        Add(g.edges, c->Inquire_Edge());
    for (std::size_t i = 0; i < g.edges.size(); i++)
      for (RQ::Vertex* v : {g.edges[i]->Inquire_StartVertex(), g.edges[i]->Inquire_EndVertex()})
        if (ours(v))
          Add(g.vertices, v);
    g.loops = loops;
    g.entities.insert(g.entities.end(), coedges.begin(), coedges.end());
    g.entities.insert(g.entities.end(), loops.begin(), loops.end());
    g.entities.insert(g.entities.end(), faces.begin(), faces.end());
    g.entities.insert(g.entities.end(), sheets_.begin(), sheets_.end());
    g.entities.insert(g.entities.end(), g.edges.begin(), g.edges.end());
    g.entities.insert(g.entities.end(), g.vertices.begin(), g.vertices.end());
    return g;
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
