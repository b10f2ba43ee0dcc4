// Tests of the compressed region's caches and integrity check: the face cache of cells
// sharing a face (one entry per distinct face, the shared one with a front and a back cell),
// its failures (a face listed twice in one orientation, an uncompressed bounding sheet), the
// edge cache of cells, bounding sheets and strings, cells appended after the caches were
// built, the findings of the check (uncovered boundary faces, a wrongly marked corner), a
// region without mesh region, and the topology statistics of compressed regions and models.
#include "rq/cmesh/CMeshRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/RegionStatistics.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Array;
using RQ::CMeshCell;
using RQ::CMeshEdge;
using RQ::CMeshElement;
using RQ::CMeshFace;
using RQ::CMeshRegion;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshRegion;
using RQ::MeshVertex;
using RQ::Vector3D;
using RQTest::FiniteRegion;
using RQTest::RecordingErrorHandler;

namespace
{

typedef std::vector<std::string> Texts;
typedef std::vector<MeshVertex*> Nodes;

char const* const boundaryText = "CMeshRegion::Check_Integrity:  Boundary CMeshCell does not have corresponding "
                                 "CMeshSheetFace!\n";

int Count(std::vector<std::string> const& texts, std::string const& text)
{
  int n = 0;
  for (std::string const& t : texts)
    n += t == text;
  return n;
}

// Tetrahedra over the corners (0,0,0), (1,0,0), (0,1,0), (0,0,1), (0,0,-1), (1,1,1) of a
// mesh test model: cell "a" is 0-1-2-3, "b" 0-2-1-4 (sharing the face 0-1-2 with a, seen
// from the other side), "b same" 0-1-2-4 (the shared face in a's orientation), "c" 1-2-3-5
// (sharing the face 1-2-3 with a).
struct TetScene : RQTest::MeshTestModel
{
  MeshVertex* corner[6] = {};
  MeshRegion* meshRegion = nullptr;

  TetScene()
  {
    RQ::CMeshServices::Install();
    Vector3D const points[6] = {Vector3D(0, 0, 0), Vector3D(1, 0, 0),  Vector3D(0, 1, 0),
                                Vector3D(0, 0, 1), Vector3D(0, 0, -1), Vector3D(1, 1, 1)};
    for (int k = 0; k < 6; k++)
      corner[k] = Vertex(points[k]);
    meshRegion = FiniteRegion(model);
  }
  Nodes Tet(int a, int b, int c, int d) const { return {corner[a], corner[b], corner[c], corner[d]}; }
  Nodes A() const { return Tet(0, 1, 2, 3); }
  Nodes B() const { return Tet(0, 2, 1, 4); }
  Nodes C() const { return Tet(1, 2, 3, 5); }

  // The outward faces of the cells that no other of them shares, as rings of vertices.
  static std::vector<Nodes> BoundaryFaces(std::vector<Nodes> const& cells)
  {
    RQ::CMeshCellFace const* rows = nullptr;
    int count = 0;
    EXPECT_TRUE(RQ::CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(CMeshElement::Tet4, &rows, &count));
    std::map<std::set<MeshVertex*>, std::vector<Nodes>> faces;
    for (Nodes const& cell : cells)
      for (int j = 0; j < count; j++)
      {
        Nodes ring;
        for (int k = 0; k < 3; k++)
          ring.push_back(cell[rows[j].vertices_[k]]);
        faces[std::set<MeshVertex*>(ring.begin(), ring.end())].push_back(ring);
      }
    std::vector<Nodes> boundary;
    for (auto const& face : faces)
      if (face.second.size() == 1)
        boundary.push_back(face.second[0]);
    return boundary;
  }

  // A sheet of the finite region made of the faces, with a string on the edge from
  // `stringFrom` to `stringTo` when both are given, compressed when asked.
  RQ::MeshSheet* BoundingSheet(std::vector<Nodes> const& faces, bool compress, MeshVertex* stringFrom = nullptr,
                               MeshVertex* stringTo = nullptr, RQ::MeshString** string = nullptr)
  {
    RQ::MeshSheet* const sheet = Sheet();
    for (Nodes const& ring : faces)
    {
      EntityList<MeshVertex> list;
      for (MeshVertex* v : ring)
        list.Append(v);
      Face(sheet, list);
    }
    if (stringFrom && stringTo)
    {
      EntityList<RQ::MeshEdge> edges;
      edges.Append(RQTest::MeshSquareSheet::Joining(stringFrom, stringTo));
      EXPECT_NE(edges[0], nullptr);
      EXPECT_EQ(RQ::MeshString::Op_Create(model, edges, string), Error::No_errors);
    }
    if (compress)
    {
      EXPECT_EQ(sheet->Compress(), Error::No_errors);
    }
    return sheet;
  }

  // A compressed form of the finite region (or of none) holding the cells, appended with
  // vertex-type adjustment.
  CMeshRegion* Region(std::vector<Nodes> const& cells, bool withMeshRegion = true,
                      CMeshElement::Type type = CMeshElement::Tet4)
  {
    CMeshRegion* const region = CMeshRegion::Create(withMeshRegion ? meshRegion : nullptr);
    for (Nodes const& nodes : cells)
      Append(region, nodes, type);
    return region;
  }
  static void Append(CMeshRegion* region, Nodes const& nodes, CMeshElement::Type type = CMeshElement::Tet4)
  {
    EntityList<MeshVertex> list;
    for (MeshVertex* v : nodes)
      list.Append(v);
    CMeshCell* stored = nullptr;
    EXPECT_EQ(region->Create_CMeshCell(&list, type, &stored), Error::No_errors);
  }
};

// The cell's index in the region, -1 for none, -2 for an address outside the cell array.
int CellIndex(CMeshRegion const* region, CMeshCell const* cell)
{
  if (!cell)
    return -1;
  for (int i = 0; i < region->Inquire_NumCMeshCells(); i++)
    if (&region->Inquire_CMeshCell(i) == cell)
      return i;
  return -2;
}

// The face-cache entries as (front cell, back cell, covered by a sheet face) triples, and
// checks that every cell's face index names a face with the key's vertices.
std::multiset<std::vector<int>> FaceEntries(CMeshRegion const* region)
{
  std::multiset<std::vector<int>> entries;
  Array<CMeshFace const*> keys;
  int const count = region->Inquire_CMeshFaces(&keys);
  EXPECT_EQ(keys.Size(), count);
  CMeshRegion::CMeshFaceData const& cache = region->Inquire_CMeshFaceCache();
  for (int i = 0; i < keys.Size(); i++)
  {
    CMeshFace::Neighbors const value = cache.hash_.Value(*keys[i]);
    for (CMeshCell const* cell : {value.frontCell, value.backCell})
      if (cell)
      {
        short const index = cell == value.frontCell ? value.frontFaceIndex : value.backFaceIndex;
        RQ::CMeshCellFace const* rows = nullptr;
        int n = 0;
        EXPECT_TRUE(RQ::CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(cell->type_, &rows, &n));
        EXPECT_TRUE(index >= 0 && index < n);
        if (index >= 0 && index < n)
        {
          std::set<MeshVertex*> face;
          std::set<MeshVertex*> key;
          for (int k = 0; k < 3; k++)
          {
            face.insert(cell->vertices_[rows[index].vertices_[k]]);
            key.insert(keys[i]->vertices_[k]);
          }
          EXPECT_EQ(face, key);
        }
      }
    entries.insert({CellIndex(region, value.frontCell), CellIndex(region, value.backCell), value.sheetFace != nullptr});
  }
  return entries;
}

} // namespace

// Two Tet4 cells sharing one face: seven faces, the shared one with cell a in front (its
// face runs against the key... or behind) and b on the other side, each other face with
// one cell. Nine distinct edges, each with the first cell that has it. Without sheets in
// the region or the model, no face is covered.
TEST(CMeshRegionCaches, TwoTetsSharingAFaceGiveSevenFaces)
{
  for (bool withMeshRegion : {true, false})
  {
    SCOPED_TRACE(withMeshRegion ? "with mesh region" : "without mesh region");
    TetScene scene;
    CMeshRegion* const region = scene.Region({scene.A(), scene.B()}, withMeshRegion);
    RecordingErrorHandler log;
    EXPECT_EQ(region->Inquire_CMeshFaces(nullptr), 7);
    std::multiset<std::vector<int>> const entries = FaceEntries(region);
    // One entry with both cells (in either order), three with a alone, three with b alone.
    int shared = 0;
    std::map<int, int> alone;
    for (std::vector<int> const& e : entries)
    {
      EXPECT_EQ(e[2], 0);
      if (e[0] >= 0 && e[1] >= 0)
      {
        ++shared;
        EXPECT_EQ(std::set<int>({e[0], e[1]}), std::set<int>({0, 1}));
      }
      else
      {
        EXPECT_TRUE((e[0] == -1) != (e[1] == -1));
        ++alone[e[0] >= 0 ? e[0] : e[1]];
      }
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(alone, (std::map<int, int>{{0, 3}, {1, 3}}));

    Array<CMeshEdge const*> edges;
    EXPECT_EQ(region->Inquire_CMeshEdges(&edges), 9);
    ASSERT_EQ(edges.Size(), 9);
    CMeshRegion::CMeshEdgeData const& cache = region->Inquire_CMeshEdgeCache();
    std::set<MeshVertex*> const aNodes(scene.corner, scene.corner + 4);
    for (int i = 0; i < edges.Size(); i++)
    {
      CMeshEdge::NeighborCells const value = cache.hash_.Value(*edges[i]);
      EXPECT_EQ(value.boundaryString, nullptr);
      EXPECT_EQ(value.boundarySheet, nullptr);
      // The edges of a's four corners are a's; the three that reach corner 4 are b's.
      bool const ofA = aNodes.count(edges[i]->vertices_[0]) && aNodes.count(edges[i]->vertices_[1]);
      EXPECT_EQ(CellIndex(region, value.cell), ofA ? 0 : 1);
    }
    EXPECT_TRUE(log.Texts("error").empty());
    // The check reports the six uncovered faces; without a mesh region there are no sheets
    // to cover them, nothing to report about them, and the form belongs to no region.
    EXPECT_EQ(region->Check_Integrity(0, nullptr),
              withMeshRegion ? Error::Invalid_topology : Error::Invalid_specification);
    Texts const errors = log.Texts("error");
    EXPECT_EQ(Count(errors, boundaryText), withMeshRegion ? 6 : 0);
    // Without a mesh region the corners keep the model as their owner, which the node
    // check reports once per node slot.
    EXPECT_EQ(errors.size(), withMeshRegion ? 6u : 8u);
    region->Delete();
  }
}

// The face cache fails with its code and counts as empty: two cells listing their shared
// face in the same orientation (2089), a bounding sheet without compressed form (2088,
// the edge cache likewise).
TEST(CMeshRegionCaches, FailedFaceCacheCountsAsEmpty)
{
  struct Case
  {
    char const* name;
    bool sameOrientation;
    bool uncompressedSheet;
    Error code;
    Texts errors;
    int edges;
  };
  std::vector<Case> const cases = {
    {"same orientation",
     true,
     false,
     Error::Invalid_specification,
     {"CMeshRegion::Compute_CMeshFaceCache:  CMeshCells share CMeshFace with same orientation!\n"},
     9},
    {"uncompressed bounding sheet",
     false,
     true,
     Error::Invalid_entity,
     {"INTERNAL ERROR:  CMeshRegion::CMeshFaceCache_Insert_MeshSheet:  MeshSheet must be compressed!\n",
      "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_MeshSheet:  MeshSheet must be compressed!\n"},
     0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TetScene scene;
    std::vector<Nodes> const cells = {scene.A(), c.sameOrientation ? scene.Tet(0, 1, 2, 4) : scene.B()};
    if (c.uncompressedSheet)
      scene.BoundingSheet(TetScene::BoundaryFaces(cells), false);
    // Appended without adjustment: the cells of the wrong orientation are refused by
    // nothing here, only by the cache.
    CMeshRegion* const region = CMeshRegion::Create(scene.meshRegion);
    for (Nodes const& nodes : cells)
      region->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, nodes.data()), false);
    RecordingErrorHandler log;
    EXPECT_EQ(region->Inquire_CMeshFaceCache().error_, c.code);
    Array<CMeshFace const*> faces;
    faces.Append(nullptr);
    EXPECT_EQ(region->Inquire_CMeshFaces(&faces), 0);
    EXPECT_EQ(faces.Size(), 0);
    EXPECT_EQ(region->Inquire_CMeshFaces(nullptr), 0);
    EXPECT_EQ(region->Inquire_CMeshEdges(nullptr), c.edges);
    EXPECT_EQ(log.Texts("error"), c.errors);
    // The failed cache stands until flushed; the check then reports its code first.
    EXPECT_EQ(region->Inquire_CMeshFaceCache().error_, c.code);
    region->Delete();
  }
}

// An edge that lies on a string of a bounding sheet and on two cells ends with the string
// (and the sheet) and no cell; every edge of the two cells lies on the sheet.
// The string's edges come from its mesh edges, or from its compressed form when it is
// held compressed.
TEST(CMeshRegionCaches, StringEdgeEndsWithTheStringNotTheCells)
{
  for (bool compressString : {false, true})
  {
    SCOPED_TRACE(compressString ? "compressed string" : "mesh string");
    TetScene scene;
    std::vector<Nodes> const cells = {scene.A(), scene.B()};
    RQ::MeshString* string = nullptr;
    RQ::MeshSheet* const sheet =
      scene.BoundingSheet(TetScene::BoundaryFaces(cells), true, scene.corner[0], scene.corner[1], &string);
    ASSERT_NE(string, nullptr);
    ASSERT_TRUE(sheet->Inquire_Compressed());
    if (compressString)
    {
      ASSERT_EQ(string->Compress(), Error::No_errors);
      ASSERT_TRUE(string->Inquire_Compressed());
    }
    CMeshRegion* const region = scene.Region(cells);
    RecordingErrorHandler log;
    Array<CMeshEdge const*> edges;
    ASSERT_EQ(region->Inquire_CMeshEdges(&edges), 9);
    CMeshRegion::CMeshEdgeData const& cache = region->Inquire_CMeshEdgeCache();
    int onString = 0;
    for (int i = 0; i < edges.Size(); i++)
    {
      CMeshEdge::NeighborCells const value = cache.hash_.Value(*edges[i]);
      std::set<MeshVertex*> const ends = {edges[i]->vertices_[0], edges[i]->vertices_[1]};
      bool const stringEdge = ends == std::set<MeshVertex*>{scene.corner[0], scene.corner[1]};
      SCOPED_TRACE(i);
      EXPECT_EQ(value.cell, nullptr);
      EXPECT_EQ(value.boundarySheet, sheet);
      EXPECT_EQ(value.boundaryString, stringEdge ? string : nullptr);
      onString += stringEdge;
    }
    EXPECT_EQ(onString, 1);
    // Every face of the two cells but the shared one is covered by the sheet.
    std::multiset<std::vector<int>> const entries = FaceEntries(region);
    EXPECT_EQ(entries.size(), 7u);
    int covered = 0;
    for (std::vector<int> const& e : entries)
      covered += e[2];
    EXPECT_EQ(covered, 6);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// Entering a sheet needs its compressed form; entering a sheet's edges only where they
// touch the region is not offered.
TEST(CMeshRegionCaches, InsertingASheetNeedsItsCompressedForm)
{
  TetScene scene;
  RQ::MeshSheet* const sheet = scene.BoundingSheet(TetScene::BoundaryFaces({scene.A()}), false);
  struct Case
  {
    char const* name;
    std::function<Error()> insert;
    Error code;
    std::string error;
  };
  RQ::Hash<CMeshFace, CMeshFace::Neighbors> faces(&CMeshFace::Key_Hash);
  RQ::Hash<CMeshEdge, CMeshEdge::NeighborCells> edges(&CMeshEdge::Key_Hash);
  std::vector<Case> const cases = {
    {"faces", [&] { return CMeshRegion::CMeshFaceCache_Insert_MeshSheet(&faces, sheet, false); }, Error::Invalid_entity,
     "INTERNAL ERROR:  CMeshRegion::CMeshFaceCache_Insert_MeshSheet:  MeshSheet must be compressed!\n"},
    {"edges", [&] { return CMeshRegion::CMeshEdgeCache_Insert_MeshSheet(&edges, sheet, false); }, Error::Invalid_entity,
     "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_MeshSheet:  MeshSheet must be compressed!\n"},
    {"edges where touching", [&] { return CMeshRegion::CMeshEdgeCache_Insert_MeshSheet(&edges, sheet, true); },
     Error::Not_implemented,
     "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_MeshSheet:  skipUnlessTouching not implemented!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RecordingErrorHandler log;
    EXPECT_EQ(c.insert(), c.code);
    EXPECT_EQ(log.Texts("error"), Texts{c.error});
    EXPECT_EQ(faces.Size() + edges.Size(), 0);
  }
}

// Cells appended after the caches were built are in them: each append deletes both
// caches, which the next inquiry builds again over the cell array as it is then (the
// array moves as it grows; the check reads every entry's cells).
TEST(CMeshRegionCaches, CellAppendedAfterTheCachesIsInThem)
{
  TetScene scene;
  CMeshRegion* const region = scene.Region({scene.A(), scene.B()});
  EXPECT_EQ(region->Inquire_CMeshFaces(nullptr), 7);
  EXPECT_EQ(region->Inquire_CMeshEdges(nullptr), 9);
  TetScene::Append(region, scene.C());
  EXPECT_EQ(region->Inquire_CMeshFaces(nullptr), 10);
  EXPECT_EQ(region->Inquire_CMeshEdges(nullptr), 12);
  // Forty loose cells, each built on before the next is appended.
  for (int i = 0; i < 40; i++)
  {
    Vector3D const base(3.0 * (i + 1), 0, 0);
    Nodes nodes;
    for (Vector3D const& offset : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, 0, 1)})
    {
      Vector3D point = base;
      point += offset;
      nodes.push_back(scene.Vertex(point));
    }
    TetScene::Append(region, nodes);
    ASSERT_EQ(region->Inquire_CMeshFaces(nullptr), 10 + 4 * (i + 1));
  }
  std::multiset<std::vector<int>> const entries = FaceEntries(region);
  EXPECT_EQ(entries.size(), 170u);
  for (std::vector<int> const& e : entries)
  {
    EXPECT_GE(e[0], -1);
    EXPECT_GE(e[1], -1);
  }
  EXPECT_EQ(region->Inquire_CMeshEdges(nullptr), 12 + 40 * 6);
  RecordingErrorHandler log;
  region->Check_Integrity(0, nullptr);
  // Two shared faces; the other 168 are uncovered boundary faces.
  EXPECT_EQ(Count(log.Texts("error"), boundaryText), 168);
}

// The check compares every cell face with its neighbour and its covering sheet face: a
// region covered by a compressed sheet passes; each uncovered boundary face is reported
// while every bounding sheet is held compressed, and none once some sheet is expanded
// (its faces are no longer the compressed form's to compare).
TEST(CMeshRegionCaches, CheckReportsUncoveredBoundaryFaces)
{
  struct Case
  {
    char const* name;
    int coveredFaces; // -1: no sheet at all
    bool expand;
    int boundaryMessages;
  };
  std::vector<Case> const cases = {
    {"no sheet", -1, false, 4},
    {"all four faces covered", 4, false, 0},
    {"three faces covered", 3, false, 1},
    {"three faces covered, sheet expanded", 3, true, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TetScene scene;
    std::vector<Nodes> const cells = {scene.A()};
    if (c.coveredFaces >= 0)
    {
      std::vector<Nodes> faces = TetScene::BoundaryFaces(cells);
      faces.resize(c.coveredFaces);
      RQ::MeshSheet* const sheet = scene.BoundingSheet(faces, true);
      if (c.expand)
      {
        ASSERT_EQ(sheet->Expand(), Error::No_errors);
        ASSERT_FALSE(sheet->Inquire_Compressed());
        ASSERT_NE(sheet->Inquire_CachedCMeshSheet(), nullptr);
      }
    }
    CMeshRegion* const region = scene.Region(cells);
    RecordingErrorHandler log;
    EXPECT_EQ(region->Check_Integrity(0, nullptr), c.boundaryMessages ? Error::Invalid_topology : Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts(c.boundaryMessages, boundaryText));
  }
}

// A corner slot of a Tet10 cell holding a vertex marked mid-edge is reported with its type
// and the one its slot needs (1, 0), and the check answers 3104 when nothing later
// overwrites it: here the cell lists its first edge node and its first corner swapped, so
// the region's statistics still add up. A corner marked mid-edge on top of the six edge
// nodes is reported alike, but the statistics then miss an edge for the seventh mid-edge
// vertex and their code stands.
TEST(CMeshRegionCaches, CheckReportsACornerMarkedMidEdge)
{
  TetScene scene;
  Nodes nodes = scene.A();
  // Tet10 edge nodes: 0-1, 1-2, 2-0, 0-3, 1-3, 2-3.
  int const ends[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  for (auto const& e : ends)
  {
    Vector3D point = nodes[e[0]]->Inquire_Point();
    point += nodes[e[1]]->Inquire_Point();
    point *= 0.5;
    nodes.push_back(scene.Vertex(point));
  }
  CMeshRegion* const region = scene.Region({nodes}, true, CMeshElement::Tet10);
  {
    RecordingErrorHandler log;
    EXPECT_EQ(region->Check_Integrity(0, nullptr), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), Texts(4, boundaryText));
  }
  std::string const cornerText = "CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (1) - should be 0\n";
  std::string const edgeText = "CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (0) - should be 1\n";
  {
    Nodes swapped = nodes;
    std::swap(swapped[0], swapped[4]);
    region->Empty();
    ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet10, swapped.data()), false), 0);
    RecordingErrorHandler log;
    EXPECT_EQ(region->Check_Integrity(0, nullptr), Error::Invalid_nonlineartype);
    Texts expected(4, boundaryText);
    expected.push_back(cornerText);
    expected.push_back(edgeText);
    EXPECT_EQ(log.Texts("error"), expected);
  }
  region->Empty();
  ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet10, nodes.data()), false), 0);
  ASSERT_EQ(scene.corner[2]->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  RecordingErrorHandler log;
  EXPECT_EQ(region->Check_Integrity(0, nullptr), Error::Invalid_specification);
  Texts const errors = log.Texts("error");
  EXPECT_EQ(Count(errors, cornerText), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "CMeshRegion::Check_Integrity:  Inconsistent Region statistics\n");
}

// The statistics of a compressed region bounded by a compressed sheet count its cell at
// Tet4 and pass at every level; a compressed model is manifold with one finite region,
// one infinite region and two shells, non-manifold with a second finite region.
TEST(CMeshRegionCaches, StatisticsOfCompressedRegionsAndModels)
{
  for (int level : {0, 2, 4, 6})
  {
    SCOPED_TRACE(level);
    TetScene scene;
    std::vector<Nodes> const cells = {scene.A()};
    scene.BoundingSheet(TetScene::BoundaryFaces(cells), true);
    scene.Region(cells);
    RecordingErrorHandler log;
    RQ::RegionStatistics statistics(scene.meshRegion);
    EXPECT_EQ(statistics.Compute_TopologyStatistics(level), Error::No_errors);
    EXPECT_TRUE(statistics.compressed_);
    EXPECT_EQ(statistics.num_cells_, 1);
    EXPECT_EQ(statistics.num_elements_[CMeshElement::Tet4], 1);
    EXPECT_EQ(statistics.num_elements_[CMeshElement::AnyTet], 1);
    EXPECT_EQ(statistics.degree_, 1);
    EXPECT_EQ(statistics.Check_Integrity(), Error::No_errors);
    // The model counts the region's cell once, through the region.
    RQ::ModelStatistics model(scene.model);
    EXPECT_EQ(model.Compute_TopologyStatistics(level), Error::No_errors);
    EXPECT_TRUE(model.compressed_);
    EXPECT_EQ(model.num_cells_, 1);
    EXPECT_EQ(model.num_elements_[CMeshElement::Tet4], 1);
    EXPECT_EQ(log.Texts("error"), Texts{});
  }
  for (bool secondRegion : {false, true})
  {
    SCOPED_TRACE(secondRegion ? "two finite regions" : "one finite region");
    TetScene scene;
    scene.Region({scene.A(), scene.B()});
    if (secondRegion)
    {
      MeshRegion* second = nullptr;
      ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &second), Error::No_errors);
    }
    RQ::ModelStatistics statistics(scene.model);
    statistics.Compute_TopologyStatistics(1);
    EXPECT_TRUE(statistics.compressed_);
    EXPECT_EQ(statistics.topol_type_, secondRegion ? RQ::Model::TopolType_NonManifold : RQ::Model::TopolType_Manifold);
  }
}

// Threads asking at once share one cache of each kind, made once under its own lock.
TEST(CMeshRegionCaches, ConcurrentInquiriesShareOneCache)
{
  TetScene scene;
  CMeshRegion* const region = scene.Region({scene.A(), scene.B(), scene.C()});
  int const threads = 8;
  std::vector<int> faces(threads, -1);
  std::vector<int> edges(threads, -1);
  std::vector<void const*> faceCaches(threads, nullptr);
  std::vector<void const*> edgeCaches(threads, nullptr);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&, t] {
      faces[t] = region->Inquire_CMeshFaces(nullptr);
      edges[t] = region->Inquire_CMeshEdges(nullptr);
      faceCaches[t] = &region->Inquire_CMeshFaceCache();
      edgeCaches[t] = &region->Inquire_CMeshEdgeCache();
    });
  for (std::thread& worker : workers)
    worker.join();
  for (int t = 0; t < threads; t++)
  {
    EXPECT_EQ(faces[t], 10);
    EXPECT_EQ(edges[t], 12);
    EXPECT_EQ(faceCaches[t], faceCaches[0]);
    EXPECT_EQ(edgeCaches[t], edgeCaches[0]);
  }
}

// The node and degree findings of the check, on a Tet4 whose four faces are covered (which
// alone checks clean): a corner taken from another model, and a Tet10 cell after it (the
// region takes its degree from its first cell). Each finding is logged once and the check
// fails.
TEST(CMeshRegionCaches, CheckReportsForeignNodesAndCellDegrees)
{
  struct Case
  {
    char const* name;
    bool foreignCorner;
    bool secondOrderCell;
    std::string prefix;
  };
  std::vector<Case> const cases = {
    {"corner of another model", true, false,
     "CMeshRegion::Check_Integrity:  MeshVertex owned by different MeshModel ("},
    {"cell of another degree than the first", false, true,
     "CMeshRegion::Check_Integrity:  CMeshCell #1 has different degree (2) than that of CMeshRegion "},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TetScene scene;
    RQTest::MeshTestModel elsewhere;
    Nodes cell = scene.A();
    scene.BoundingSheet(TetScene::BoundaryFaces({cell}), true);
    if (c.foreignCorner)
      cell[3] = elsewhere.Vertex(cell[3]->Inquire_Point());
    CMeshRegion* const region = CMeshRegion::Create(scene.meshRegion);
    ASSERT_GE(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, cell.data()), false), 0);
    if (c.secondOrderCell)
    {
      // A Tet10 away from the first cell, its edge nodes marked mid-edge.
      Nodes far;
      for (int k = 0; k < 10; k++)
      {
        far.push_back(scene.Vertex(Vector3D(5.0 + k, 0, 0)));
        if (k >= 4)
        {
          ASSERT_EQ(far.back()->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
        }
      }
      ASSERT_GE(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet10, far.data()), false), 0);
    }
    RecordingErrorHandler log;
    EXPECT_NE(region->Check_Integrity(0, nullptr), Error::No_errors);
    int found = 0;
    for (std::string const& text : log.Texts("error"))
      found += text.rfind(c.prefix, 0) == 0;
    EXPECT_EQ(found, 1) << ::testing::PrintToString(log.Texts("error"));
    // The other model goes first: the region must not hold its vertex then.
    region->Empty();
  }
}
