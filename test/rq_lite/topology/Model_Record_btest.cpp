// Tests of the model's record and its rebuild after a read: a cube model with a closed
// string on its bottom face, an open string of wire edges and a wire vertex is written,
// read, mapped and rebuilt, then every ring is checked and the inquiries are compared with
// the original's; truncated and ring-broken files fail cleanly; deleting a model tears
// down everything it holds (both clean under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestFileModel;

namespace
{

// The cube of SolidScene in a model that writes the model's own record, handed to the test.
struct CubeModel
{
  RQTest::SolidScene scene{new TestFileModel()};
  RQTest::Polyhedron cube;
  TestFileModel* model = static_cast<TestFileModel*>(scene.model);

  CubeModel()
  {
    cube = scene.Cube({scene.Sheet(scene.outside, scene.inside)}, 2.0);
    // The bottom face's edges form a closed string.
    RQTest::TestString* const ring = scene.topology.String();
    RQ::EntityList<RQ::Edge> bottom;
    cube.faces[0]->Inquire_Edges(&bottom, nullptr);
    for (int i = 0; i < bottom.Size(); i++)
      static_cast<TestEdge*>(bottom[i])->Test_AssignOwner(ring);
    // An open string of two wire edges, and a wire vertex.
    RQTest::TestString* const open = scene.topology.String();
    RQTest::TestVertex* const a = scene.topology.Vertex();
    RQTest::TestVertex* const b = scene.topology.Vertex();
    RQTest::TestVertex* const c = scene.topology.Vertex();
    scene.topology.Edge(a, b, open);
    scene.topology.Edge(b, c, open);
    for (RQTest::TestVertex* end : {a, c})
      EXPECT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    scene.topology.Vertex();
    scene.Release();
  }
};

// What the inquiries tell of a model, independent of addresses.
struct Summary
{
  std::vector<int> counts;
  std::multiset<std::pair<int, int>> vertices;  // (edges at the vertex, owner dimension)
  std::multiset<std::pair<int, int>> edges;     // (coedges, type)
  std::multiset<std::pair<int, bool>> strings;  // (sorted vertices, closed)
  int type = -1;

  bool operator==(Summary const& o) const
  {
    return counts == o.counts && vertices == o.vertices && edges == o.edges && strings == o.strings &&
           type == o.type;
  }
};

Summary Summarise(RQ::Model const* model)
{
  Summary s;
  auto count = [&](auto inquire) {
    int n = 0;
    (model->*inquire)(nullptr, &n);
    s.counts.push_back(n);
  };
  count(&RQ::Model::Inquire_Regions);
  count(&RQ::Model::Inquire_Shells);
  count(&RQ::Model::Inquire_Sheets);
  count(&RQ::Model::Inquire_Faces);
  count(&RQ::Model::Inquire_Loops);
  count(&RQ::Model::Inquire_Coedges);
  count(&RQ::Model::Inquire_Strings);
  count(&RQ::Model::Inquire_WireEdges);
  count(&RQ::Model::Inquire_WireVertices);
  RQ::EntityList<RQ::Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  s.counts.push_back(vertices.Size());
  for (int i = 0; i < vertices.Size(); i++)
  {
    int edges = 0;
    vertices[i]->Inquire_OrientedEdges(nullptr, nullptr, &edges);
    s.vertices.insert({edges, vertices[i]->Inquire_OwningTopologyDimension()});
  }
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  s.counts.push_back(edges.Size());
  for (int i = 0; i < edges.Size(); i++)
  {
    int coedges = 0;
    edges[i]->Inquire_Coedges(nullptr, &coedges);
    RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
    edges[i]->Inquire_TopologicalType(&type);
    s.edges.insert({coedges, type});
  }
  RQ::EntityList<RQ::String> strings;
  model->Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    RQ::EntityList<RQ::Vertex> sorted;
    strings[i]->Inquire_SortedVertices(&sorted, nullptr);
    s.strings.insert({sorted.Size(), sorted.Size() > 1 && sorted[0] == sorted[sorted.Size() - 1]});
  }
  RQ::Model::TopolType type = RQ::Model::TopolType_Wire;
  model->Inquire_TopologicalType(&type);
  s.type = type;
  return s;
}

// Every previous link is the inverse of the next link, every edge sits once in each of
// its vertices' rings, every string's ring holds exactly the edges that name it.
void ExpectRings(RQ::Model const* model)
{
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
    EXPECT_EQ(static_cast<RQTest::TestRegion*>(regions[i]->Inquire_NextInModel())->Test_Previous(), regions[i]);
  RQ::EntityList<RQ::Shell> shells;
  model->Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
  {
    EXPECT_EQ(static_cast<RQTest::TestShell*>(shells[i]->Inquire_NextInRegion())->Test_Previous(), shells[i]);
    RQ::EntityList<RQ::Sheet> sheets;
    shells[i]->Inquire_Sheets(&sheets, nullptr);
    for (int k = 0; k < sheets.Size(); k++)
    {
      auto* const sheet = static_cast<RQTest::TestSheet*>(sheets[k]);
      bool const front = sheet->Inquire_Shell(true) == shells[i];
      auto* const next = static_cast<RQTest::TestSheet*>(sheet->Test_Next(front));
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->Test_Prev(next->Inquire_Shell(true) == shells[i]), sheet);
    }
  }
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
    EXPECT_EQ(faces[i]->Inquire_NextInSheet()->Inquire_PrevInSheet(), faces[i]);
  RQ::EntityList<RQ::Loop> loops;
  model->Inquire_Loops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
    EXPECT_EQ(loops[i]->Inquire_NextInFace()->Inquire_PrevInFace(), loops[i]);
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    EXPECT_EQ(coedges[i]->Inquire_NextInLoop()->Inquire_PrevInLoop(), coedges[i]);
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  std::map<RQ::String*, std::set<RQ::Edge*>> named;
  for (int i = 0; i < edges.Size(); i++)
  {
    auto* const edge = static_cast<TestEdge*>(edges[i]);
    if (edge->Inquire_String())
      named[edge->Inquire_String()].insert(edge);
    for (RQ::Vertex* v : {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()})
    {
      RQ::EntityList<RQ::Edge> ring;
      v->Inquire_OrientedEdges(&ring, nullptr, nullptr);
      EXPECT_EQ(std::count(&ring[0], &ring[0] + ring.Size(), edge), 1);
      bool const start = v == edge->Inquire_StartVertex();
      auto* const next = static_cast<TestEdge*>(start ? edge->Test_StartNext() : edge->Test_EndNext());
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->Inquire_StartVertex() == v ? next->Test_StartPrev() : next->Test_EndPrev(), edge);
    }
  }
  RQ::EntityList<RQ::String> strings;
  model->Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    auto* const string = static_cast<RQTest::TestString*>(strings[i]);
    EXPECT_EQ(static_cast<RQTest::TestString*>(string->Test_Next())->Test_Previous(), string);
    RQ::EntityList<RQ::Edge> ring;
    string->Inquire_Edges(&ring, nullptr);
    std::set<RQ::Edge*> inRing;
    for (int k = 0; k < ring.Size(); k++)
    {
      auto* const edge = static_cast<TestEdge*>(ring[k]);
      EXPECT_TRUE(inRing.insert(edge).second);
      EXPECT_EQ(static_cast<TestEdge*>(edge->Test_StringNext())->Test_StringPrev(), edge);
    }
    EXPECT_EQ(inRing, named[string]);
  }
  for (RQ::Wire* head : {static_cast<RQTest::TestModel const*>(model)->Test_FirstWireEdge(),
                         static_cast<RQTest::TestModel const*>(model)->Test_FirstWireVertex()})
    for (RQ::Wire* w = head; w; w = w->Inquire_NextWire())
    {
      EXPECT_EQ(w->Inquire_NextWire()->Inquire_PreviousWire(), w);
      if (w->Inquire_NextWire() == head)
        break;
    }
}

std::string Write(RQ::Model* model, std::string const& path, bool ascii)
{
  RQ::EntityList<RQ::Entity> written(model);
  EXPECT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);
  return path;
}

// Deletes what a failed read left: edges first (they leave the strings they were relinked
// into), the model last (one awaiting its rebuild takes apart nothing else).
void Delete_Read(RQTest::TopologyFileReader const& reader)
{
  std::vector<RQ::Entity*> edges, others;
  RQ::Entity* model = nullptr;
  for (unsigned long uid = 1;; uid++)
  {
    RQ::Entity* const entity = reader.UID_Inquire_Entity(uid);
    if (!entity)
      break;
    if (RQ::Model::Downcast(entity))
      model = entity;
    else
      (RQ::Edge::Downcast(entity) ? edges : others).push_back(entity);
  }
  for (RQ::Entity* entity : edges)
    entity->Delete();
  for (RQ::Entity* entity : others)
    entity->Delete();
  if (model)
    model->Delete();
}

} // namespace

TEST(ModelRecord, CubeReadsBackWithEveryRingRebuilt)
{
  varntest::ScratchFolder const folder("rq_topology_model");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CubeModel original;
    // The cube's box; the wire edges and vertices of the test family have none (2090).
    RQ::IntervalVector3D box;
    EXPECT_EQ(original.model->Inquire_ExtentBox(box), Error::No_extents);
    EXPECT_TRUE(box.Valid());
    RQTest::RecordingErrorHandler log;
    Summary const before = Summarise(original.model);
    EXPECT_EQ(before.counts[0], 2);   // regions
    EXPECT_EQ(before.counts[3], 6);   // faces
    EXPECT_EQ(before.counts[6], 2);   // strings
    EXPECT_EQ(before.counts[7], 2);   // wire edges
    EXPECT_EQ(before.counts[8], 1);   // wire vertex
    EXPECT_EQ(before.counts[9], 12);  // vertices
    EXPECT_EQ(before.counts[10], 14);  // edges
    std::string const path = Write(original.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii);
    EXPECT_EQ(original.model->Delete(), Error::No_errors);

    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
    ASSERT_EQ(result.Size(), 1);
    auto* const read = static_cast<TestFileModel*>(RQ::Model::Downcast(result[0]));
    ASSERT_NE(read, nullptr);
    ExpectRings(read);
    EXPECT_TRUE(Summarise(read) == before);
    // The strings' boxes were never computed: they are computed on first inquiry.
    RQ::EntityList<RQ::String> strings;
    read->Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size(); i++)
    {
      auto* const string = static_cast<RQTest::TestString*>(strings[i]);
      EXPECT_EQ(string->Test_CachedBox(), nullptr);
      RQ::IntervalVector3D stringBox;
      string->Inquire_ExtentBox(stringBox);
      EXPECT_NE(string->Test_CachedBox(), nullptr);
    }
    // The box computed before writing comes back cached.
    ASSERT_NE(read->Test_CachedBox(), nullptr);
    for (int axis = 0; axis < 3; axis++)
    {
      EXPECT_EQ(read->Test_CachedBox()->box[axis].Min(), box[axis].Min());
      EXPECT_EQ(read->Test_CachedBox()->box[axis].Max(), box[axis].Max());
    }
    EXPECT_EQ(read->Delete(), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{});
  }
}

TEST(ModelRecord, CutFileFailsCleanly)
{
  varntest::ScratchFolder const folder("rq_topology_model");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string whole;
    {
      CubeModel original;
      std::string const path = Write(original.model, folder.file(ascii ? "whole.xml" : "whole.bin"), ascii);
      original.model->Delete();
      std::ifstream file(path, std::ios::binary);
      whole.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (double fraction : {0.3, 0.6, 0.9})
    {
      SCOPED_TRACE(fraction);
      std::string const path = folder.file(ascii ? "cut.xml" : "cut.bin");
      {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(whole.data(), static_cast<std::streamsize>(whole.size() * fraction));
      }
      RQTest::RecordingErrorHandler log;
      RQTest::FileStream in(path, ascii, false);
      RQTest::TopologyFileReader reader(in.Get());
      RQ::EntityList<RQ::Entity> result;
      EXPECT_NE(reader.ReadDataStream(&result), Error::No_errors);
      EXPECT_EQ(result.Size(), 0);
      Delete_Read(reader);
    }
  }
}

// The XML file of a cube model with one coedge's loop link rewritten: to a coedge of
// another loop, to no coedge, or to the coedge itself (a coedge that is not its loop's
// first, so that the walk from the first never comes back).
TEST(ModelRecord, RingBrokenFileFailsWithItsMessage)
{
  varntest::ScratchFolder const folder("rq_topology_model");
  std::vector<std::string> lines;
  {
    CubeModel original;
    std::string const path = Write(original.model, folder.file("cube.xml"), true);
    original.model->Delete();
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
      lines.push_back(line);
  }
  // Each record's UID and the line of its first field.
  struct Record
  {
    std::string uid;
    std::size_t first;
  };
  std::vector<Record> coedges, loops;
  for (std::size_t i = 0; i < lines.size(); i++)
    for (auto kind : {std::make_pair("<TestCoedge UID=\"", &coedges), std::make_pair("<TestLoop UID=\"", &loops)})
      if (lines[i].rfind(kind.first, 0) == 0)
      {
        std::string const rest = lines[i].substr(std::string(kind.first).size());
        kind.second->push_back({rest.substr(0, rest.find('"')), i + 1});
      }
  ASSERT_EQ(coedges.size(), 24u);
  std::set<std::string> firsts;
  for (Record const& loop : loops)
    firsts.insert(lines[loop.first + 2]);  // the loop's lc_p_
  Record const* broken = nullptr;
  for (Record const& c : coedges)
    if (!firsts.count(c.uid))
    {
      broken = &c;
      break;
    }
  ASSERT_NE(broken, nullptr);
  Record const* foreign = nullptr;
  for (Record const& c : coedges)
    if (lines[c.first] != lines[broken->first])  // another loop
    {
      foreign = &c;
      break;
    }
  ASSERT_NE(foreign, nullptr);
  struct Case
  {
    char const* name;
    std::string next;
  };
  Case const cases[] = {
    {"a coedge of another loop", foreign->uid},
    {"a null link", "0"},
    {"a ring that does not close", broken->uid},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string const path = folder.file("broken.xml");
    {
      std::ofstream file(path, std::ios::trunc);
      for (std::size_t i = 0; i < lines.size(); i++)
        file << (i == broken->first + 1 ? c.next : lines[i]) << "\n";
    }
    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, true, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), Error::Invalid_topology);
    EXPECT_EQ(result.Size(), 0);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Model::Update_PostNativeRead:  Face ring of Test Sheet ", 0), 0u) << errors[0];
    Delete_Read(reader);
  }
}

// The whole-model inquiries of a closed cube between the infinite region and a finite one.
TEST(ModelInquiries, CubeIsManifoldWithItsVolumeAndItsOwners)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 2.0);
  RQ::Model const* const model = scene.model;
  RQ::Model::TopolType type = RQ::Model::TopolType_Wire;
  EXPECT_EQ(model->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Model::TopolType_Manifold);
  // The first region's shell, its sheet, the sheet's first face and its first loop's
  // first coedge; no string; no wire edge, so the vertex comes from that loop.
  EXPECT_EQ(model->Inquire_AnyShell(), scene.outside);
  EXPECT_EQ(model->Inquire_AnySheet(), sheet);
  EXPECT_EQ(model->Inquire_AnyFace(), sheet->Inquire_FirstFace());
  EXPECT_EQ(model->Inquire_AnyString(), nullptr);
  RQ::Coedge* const first = sheet->Inquire_FirstFace()->Inquire_FirstLoop()->Inquire_FirstCoedge();
  EXPECT_EQ(model->Inquire_AnyEdge(), first->Inquire_Edge());
  EXPECT_EQ(model->Inquire_AnyVertex(), first->Inquire_StartVertex());
  // Edges of faces first (each once), no wire edges; vertices of the sheet.
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  EXPECT_EQ(edges.Size(), 12);
  RQ::EntityList<RQ::Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  EXPECT_EQ(vertices.Size(), 8);
  // Two regions: the finite one's volume (the infinite one contributes nothing).
  RQ::MassProperties properties;
  EXPECT_EQ(model->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 1e-3, false, &properties),
            Error::No_errors);
  EXPECT_NEAR(properties.volume, 8.0, 1e-12);
  // Every vertex lies in the sheet: its owner is the sheet.
  for (RQ::Vertex* v : cube.vertices)
    static_cast<RQTest::TestVertex*>(v)->Test_AssignOwnerClass(RQ::Model::Static_ClassID());
  EXPECT_EQ(scene.model->Low_ComputeAndAssign_VertexOwners(true, true), Error::No_errors);
  for (RQ::Vertex* v : cube.vertices)
    EXPECT_EQ(v->Inquire_OwningTopologyDimension(), 2);
}

TEST(ModelInquiries, PrintedSummaryNamesRegionsShellsAndNeighbours)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 2.0);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.model->Print_Regions(), Error::No_errors);
  std::vector<std::string> const infos = log.Texts("info");
  ASSERT_EQ(infos.size(), 1u);
  // Line by line, with the addresses cut out.
  std::vector<std::string> lines;
  std::string const& text = infos[0];
  for (std::size_t at = 0; at < text.size();)
  {
    std::size_t const end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    for (std::size_t p = line.find("0x"); p != std::string::npos; p = line.find("0x"))
      line.erase(p, line.find_first_of(",\n", p) == std::string::npos ? std::string::npos : line.find_first_of(",", p) - p);
    lines.push_back(line);
    at = end + 1;
  }
  std::vector<std::string> const expected = {
    std::string(43, '-'),
    "Test Model , # Regions = 2",
    "  Test Region , # Shells = 1, infinite",
    "    Test Shell , # neighboring Shells = 1, negative",
    "      Test Shell ",
    "  Test Region , # Shells = 1, finite",
    "    Test Shell , # neighboring Shells = 1, positive",
    "      Test Shell ",
    "",
  };
  EXPECT_EQ(lines, expected);
}
