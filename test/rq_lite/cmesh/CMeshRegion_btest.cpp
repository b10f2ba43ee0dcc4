// Tests of the compressed region and of the mesh region's compressed paths: the cell
// filters, lowering Tet10 cells (region nodes killed, corners and sheet nodes kept), the
// extent box without mesh region, the file record (UIDs until mapping, half-read regions
// deleted), the ownership rule of destruction (a copy kills nothing), and a mesh region
// holding a compressed form (compressed, degree, check, lowering, interior kill).
#include "rq/cmesh/CMeshRegion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CMeshCell;
using RQ::CMeshElement;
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

// A compressed region whose file record the tests write.
class LooseCMeshRegion : public CMeshRegion
{
public:
  explicit LooseCMeshRegion(MeshRegion const* meshRegion = nullptr) : CMeshRegion(meshRegion) {}
  using CMeshRegion::Write_Native;
};

int ModelVertexCount(RQ::MeshModel const* model)
{
  int count = 0;
  model->Inquire_Vertices(nullptr, &count);
  return count;
}

bool InModel(RQ::MeshModel const* model, MeshVertex const* vertex)
{
  EntityList<RQ::Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  return vertices.IndexOf(const_cast<MeshVertex*>(vertex)) >= 0;
}

std::vector<MeshVertex*> Nodes(CMeshCell const& cell)
{
  return std::vector<MeshVertex*>(cell.vertices_.get(), cell.vertices_.get() + cell.Inquire_NumVertices());
}

// Two Tet10 cells sharing the face of corners 0, 1, 2 (and its three edge nodes), in a
// model of its own; every node is a new model vertex, except that `sheetNode` (when
// given) stands for the edge node between corners 0 and 1.
struct TwoTet10
{
  MeshVertex* corner[5] = {};
  std::vector<MeshVertex*> first;
  std::vector<MeshVertex*> second;

  TwoTet10(RQTest::MeshTestModel& scene, MeshVertex* sheetNode = nullptr)
  {
    Vector3D const points[5] = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, 0, 1),
                                Vector3D(0, 0, -1)};
    for (int k = 0; k < 5; k++)
      corner[k] = scene.Vertex(points[k]);
    auto mid = [&](int a, int b) {
      Vector3D p = points[a];
      p += points[b];
      p *= 0.5;
      return scene.Vertex(p);
    };
    MeshVertex* const m01 = sheetNode ? sheetNode : mid(0, 1);
    MeshVertex* const m12 = mid(1, 2);
    MeshVertex* const m02 = mid(0, 2);
    // Tet10 edge nodes: 0-1, 1-2, 2-0, 0-3, 1-3, 2-3.
    first = {corner[0], corner[1], corner[2], corner[3], m01, m12, m02, mid(0, 3), mid(1, 3), mid(2, 3)};
    second = {corner[0], corner[2], corner[1], corner[4], m02, m12, m01, mid(0, 4), mid(2, 4), mid(1, 4)};
  }
};

// Appends a record of the type over the nodes with vertex-type adjustment.
Error Create(CMeshRegion* region, CMeshElement::Type type, std::vector<MeshVertex*> const& nodes)
{
  EntityList<MeshVertex> list;
  for (MeshVertex* node : nodes)
    list.Append(node);
  CMeshCell* stored = nullptr;
  return region->Create_CMeshCell(&list, type, &stored);
}

} // namespace

// The filters select by family or by exact type and hand out the records in cell order;
// the plane query lists the crossed cells in ascending order.
TEST(CMeshRegion, CellInquiriesFilterByFamilyOrType)
{
  RQTest::MeshTestModel scene;
  CMeshRegion* const region = CMeshRegion::Create(nullptr);
  std::vector<MeshVertex*> nodes;
  for (int k = 0; k < 20; k++)
    nodes.push_back(scene.Vertex(Vector3D(k, 0, 0)));
  // Prism15 over x 0-14, Hex8 over x 10-17, Prism15 over x 5-19.
  ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Prism15, nodes.data()), false), 0);
  ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Hex8, nodes.data() + 10), false), 1);
  ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Prism15, nodes.data() + 5), false), 2);

  struct Case
  {
    CMeshElement::Type type;
    std::vector<int> cells;
  };
  std::vector<Case> const cases = {
    {CMeshElement::AnyPrism, {0, 2}}, {CMeshElement::Hex8, {1}},      {CMeshElement::AnyHex, {1}},
    {CMeshElement::Prism15, {0, 2}},  {CMeshElement::AnyTet, {}},     {CMeshElement::AnyCell, {0, 1, 2}},
    {CMeshElement::AnyElement, {0, 1, 2}}, {CMeshElement::NoType, {}}, {CMeshElement::Prism6, {}},
  };
  for (Case const& c : cases)
  {
    // The type code, not its description: describing NoType logs an error.
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(region->Inquire_CMeshCells(c.type, nullptr), static_cast<int>(c.cells.size()));
    RQ::Array<CMeshCell*> found;
    found.Append(nullptr);
    ASSERT_EQ(region->Inquire_CMeshCells(c.type, &found), static_cast<int>(c.cells.size()));
    ASSERT_EQ(found.Size(), static_cast<int>(c.cells.size()));
    for (int i = 0; i < found.Size(); i++)
      EXPECT_EQ(found[i], &(*region)[c.cells[i]]);
  }

  struct PlaneCase
  {
    double x;
    std::vector<int> cells;
  };
  for (PlaneCase const& c : std::vector<PlaneCase>{{4.0, {0}}, {14.0, {0, 1, 2}}, {17.5, {2}}, {25.0, {}}})
  {
    SCOPED_TRACE(c.x);
    RQ::UnparameterizedPlane const plane(Vector3D(1, 0, 0), c.x);
    RQ::Array<int> crossed;
    crossed.Append(7);
    region->Compute_CMeshCellsIntersectingPlane(plane, &crossed);
    EXPECT_EQ(std::vector<int>(crossed.begin(), crossed.end()), c.cells);
  }
  region->Delete();
}

// Without a mesh region there is no box: every interval is empty and the answer is 2090.
TEST(CMeshRegion, ExtentBoxNeedsAMeshRegion)
{
  CMeshRegion* const region = CMeshRegion::Create(nullptr);
  RecordingErrorHandler log;
  RQ::IntervalVector3D box;
  EXPECT_EQ(region->Inquire_ExtentBox(box), Error::No_extents);
  for (int axis = 0; axis < 3; axis++)
  {
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  EXPECT_EQ(log.Texts("error"),
            Texts{"CMeshRegion::Inquire_ExtentBox:  Compressed MeshRegion not attached to a Vertex\n"});
  EXPECT_EQ(region->Inquire_Degree(), 0);
  region->Delete();
}

// Lowering Tet10 cells keeps their corners as Tet4 cells and kills the edge nodes that
// belong to the region; an edge node that belongs to a sheet stays. Subdivision is refused
// without a change, and a linear region is left alone silently.
TEST(CMeshRegion, LinearizeKeepsCornersAndSheetNodes)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube scene;
  MeshRegion* const meshRegion = FiniteRegion(scene.model);
  ASSERT_NE(meshRegion, nullptr);
  MeshVertex* const sheetNode = scene.vertices[6];
  TwoTet10 cells(scene, sheetNode);
  CMeshRegion* const region = CMeshRegion::Create(meshRegion);
  ASSERT_EQ(meshRegion->Inquire_CachedCMeshRegion(), region);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.second), Error::No_errors);
  EXPECT_EQ(region->Inquire_Degree(), 2);
  EntityList<MeshVertex> owned;
  region->Inquire_OwnedVertices(&owned);
  // 5 corners and 8 of the 9 edge nodes are the region's; the sheet's node is not.
  EXPECT_EQ(owned.Size(), 13);
  EXPECT_LT(owned.IndexOf(sheetNode), 0);

  int const before = ModelVertexCount(scene.model);
  {
    RecordingErrorHandler log;
    EXPECT_EQ(region->Linearize(true), Error::Not_implemented);
    EXPECT_EQ(log.Texts("error"), Texts{"CMeshRegion::Linearize:  Subdivision of CMeshCells not supported!\n"});
    EXPECT_EQ(region->Inquire_Degree(), 2);
    EXPECT_EQ(Nodes(region->Inquire_CMeshCell(0)), cells.first);
  }
  {
    RecordingErrorHandler log;
    EXPECT_EQ(region->Linearize(false), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
  }
  EXPECT_EQ(region->Inquire_Degree(), 1);
  ASSERT_EQ(region->Inquire_NumCMeshCells(), 2);
  EXPECT_EQ(region->Inquire_CMeshCell(0).type_, CMeshElement::Tet4);
  EXPECT_EQ(Nodes(region->Inquire_CMeshCell(0)), std::vector<MeshVertex*>(cells.first.begin(), cells.first.begin() + 4));
  EXPECT_EQ(Nodes(region->Inquire_CMeshCell(1)),
            std::vector<MeshVertex*>(cells.second.begin(), cells.second.begin() + 4));
  EXPECT_EQ(ModelVertexCount(scene.model), before - 8);
  for (MeshVertex* corner : cells.corner)
    EXPECT_TRUE(InModel(scene.model, corner));
  EXPECT_TRUE(InModel(scene.model, sheetNode));
  {
    RecordingErrorHandler log;
    EXPECT_EQ(region->Linearize(false), Error::No_errors);
    EXPECT_EQ(region->Linearize(true), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
  }
  EXPECT_EQ(ModelVertexCount(scene.model), before - 8);
}

// Only the form registered with its mesh region kills the region's vertices when it goes;
// a copy shares them and kills none. A second form of the region is refused: it would
// outlive the region it points to.
TEST(CMeshRegion, DestroyingACopyLeavesTheOriginalsVerticesIntact)
{
  RQ::CMeshServices::Install();
  RQTest::MeshTestModel scene;
  MeshRegion* const meshRegion = FiniteRegion(scene.model);
  TwoTet10 cells(scene);
  CMeshRegion* const region = CMeshRegion::Create(meshRegion);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.second), Error::No_errors);
  int const before = ModelVertexCount(scene.model);

  {
    RecordingErrorHandler errors;
    EXPECT_EQ(CMeshRegion::Create(meshRegion), nullptr);
    ASSERT_EQ(errors.Texts("error").size(), 1u);
    EXPECT_EQ(errors.Texts("error")[0].rfind("CMeshRegion::Create:  ", 0), 0u) << errors.Texts("error")[0];
  }
  EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), region);
  CMeshRegion* const copy = new CMeshRegion(*region);
  EXPECT_EQ(copy->Inquire_MeshRegion(), meshRegion);
  ASSERT_EQ(copy->Inquire_NumCMeshCells(), 2);
  EXPECT_EQ(Nodes(copy->Inquire_CMeshCell(1)), cells.second);
  // The copy's records have node blocks of their own.
  EXPECT_NE(copy->Inquire_CMeshCell(1).vertices_.get(), region->Inquire_CMeshCell(1).vertices_.get());
  copy->Delete();

  EXPECT_EQ(ModelVertexCount(scene.model), before);
  EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), region);
  EXPECT_TRUE(meshRegion->Inquire_Compressed(false));
  EXPECT_EQ(Nodes(region->Inquire_CMeshCell(0)), cells.first);
  for (MeshVertex* node : cells.first)
    EXPECT_TRUE(InModel(scene.model, node));

  region->Delete();
  EXPECT_EQ(ModelVertexCount(scene.model), before - 14);
  EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), nullptr);
  EXPECT_FALSE(meshRegion->Inquire_Compressed(false));
}

// The record of a written region reads back with the same cells in the same order and the
// writer's UIDs in the slots; mapping the references turns them into the entities again.
// The read region, never registered, kills nothing when it goes.
TEST(CMeshRegion, FileRoundTripHoldsUIDsUntilMapping)
{
  RQ::CMeshServices::Install();
  varntest::ScratchFolder const folder("rq_cmesh_region_round_trip");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    RQTest::MeshTestModel scene;
    MeshRegion* const meshRegion = FiniteRegion(scene.model);
    TwoTet10 cells(scene);
    LooseCMeshRegion* const region = new LooseCMeshRegion(meshRegion);
    ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
    ASSERT_EQ(region->Append_CMeshCell(CMeshCell(), false), 1);
    ASSERT_EQ(Create(region, CMeshElement::Tet4, cells.second), Error::No_errors);
    std::vector<std::vector<MeshVertex*>> const written = {Nodes(region->Inquire_CMeshCell(0)), {},
                                                           Nodes(region->Inquire_CMeshCell(2))};
    std::vector<std::pair<unsigned long, RQ::Entity*>> uids;
    std::string const path = folder.file(ascii ? "region.xml" : "region.bin");
    RQTest::Write_CraftedFile(path, ascii, [&](RQ::DataStream& out) {
      RQ::NativeFileWriter writer(&out, nullptr, 0);
      EntityList<RQ::Entity> queued;
      queued.Append(scene.model);
      ASSERT_EQ(writer.Queue_Entities(&queued), Error::No_errors);
      uids.push_back({writer.Entity_Inquire_UID(meshRegion), meshRegion});
      for (int k = 0; k < 5; k++)
        uids.push_back({writer.Entity_Inquire_UID(cells.corner[k]), cells.corner[k]});
      for (int k = 4; k < 10; k++)
        uids.push_back({writer.Entity_Inquire_UID(cells.first[k]), cells.first[k]});
      EXPECT_EQ(region->Write_Native(&writer), Error::No_errors);
      out.WriteObjectFooter();
    });
    auto uidOf = [&](RQ::Entity const* entity) {
      for (auto const& known : uids)
        if (known.second == entity)
          return known.first;
      return 0ul;
    };
    for (auto const& known : uids)
      ASSERT_NE(known.first, 0u);

    RQTest::FileStream in(path, ascii, false);
    std::string name;
    ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get(), &name), Error::No_errors);
    EXPECT_EQ(name, "CMeshRegion");
    RQTest::MeshFileReader reader(in.Get());
    RQ::Entity* entity = nullptr;
    ASSERT_EQ(CMeshRegion::Read_Native(&reader, &entity), Error::No_errors);
    CMeshRegion* const read = CMeshRegion::Downcast(entity);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read->Inquire_MeshRegion()), uidOf(meshRegion));
    EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), region);
    ASSERT_EQ(read->Inquire_NumCMeshCells(), 3);
    CMeshElement::Type const types[3] = {CMeshElement::Tet10, CMeshElement::NoType, CMeshElement::Tet4};
    for (int i = 0; i < 3; i++)
    {
      SCOPED_TRACE(i);
      EXPECT_EQ(read->Inquire_CMeshCell(i).type_, types[i]);
      std::vector<MeshVertex*> const slots = Nodes(read->Inquire_CMeshCell(i));
      ASSERT_EQ(slots.size(), written[i].size());
      for (size_t k = 0; k < slots.size(); k++)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots[k]), uidOf(written[i][k]));
    }

    RQ::EntityUIDMapper mapper(false);
    for (auto const& known : uids)
      ASSERT_TRUE(mapper.UID_Associate_Entity(known.first, known.second));
    EntityList<RQ::Entity> mapped;
    mapped.Append(read);
    EXPECT_EQ(mapper.Entities_Map_EntityReferences(&mapped), Error::No_errors);
    EXPECT_EQ(read->Inquire_MeshRegion(), meshRegion);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(Nodes(read->Inquire_CMeshCell(i)), written[i]);

    int const before = ModelVertexCount(scene.model);
    read->Delete();
    EXPECT_EQ(ModelVertexCount(scene.model), before);
    EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), region);
  }
}

// A record cut short or with a negative count fails; the half-read region is deleted and
// none is handed out.
TEST(CMeshRegion, FailedReadsHandOutNoRegion)
{
  varntest::ScratchFolder const folder("rq_cmesh_region_bad_record");
  struct Case
  {
    char const* name;
    int count;
    int written;
    Error result;
    Texts errors;
  };
  std::vector<Case> const cases = {
    {"a short record", 2, 1, Error::Parsing_error, {}},
    {"a negative count", -1, 0, Error::Parsing_error, {"CMeshRegion::Read_Native:  Invalid CMeshCell count (-1)!\n"}},
  };
  for (bool ascii : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + (ascii ? " (XML)" : " (binary)"));
      std::string const path = folder.file(ascii ? "region.xml" : "region.bin");
      RQTest::Write_CraftedFile(path, ascii, [&c](RQ::DataStream& out) {
        out.WriteObjectHeader("CMeshRegion", 3);
        out.WriteUID(77);
        out.WriteInt32(c.count);
        for (int i = 0; i < c.written; i++)
        {
          out.WriteUInt8(CMeshElement::Tet4);
          for (unsigned uid = 5; uid < 9; uid++)
            out.WriteUID(uid);
        }
        // A Hex27 record cut off after two of its 27 UIDs.
        if (c.written < c.count)
        {
          out.WriteUInt8(CMeshElement::Hex27);
          out.WriteUID(5);
          out.WriteUID(6);
        }
        out.WriteObjectFooter();
      });
      RQTest::FileStream in(path, ascii, false);
      ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get()), Error::No_errors);
      RQTest::MeshFileReader reader(in.Get());
      RecordingErrorHandler log;
      RQ::Entity* entity = reinterpret_cast<RQ::Entity*>(&reader);
      EXPECT_EQ(CMeshRegion::Read_Native(&reader, &entity), c.result);
      EXPECT_EQ(entity, nullptr);
      EXPECT_EQ(log.Texts("error"), c.errors);
    }
}

// A mesh region holding Tet10 cells in compressed form: it reports itself compressed and
// of degree 2, lists the form's vertices, is checked against its sheet (whose linear edges
// the quadratic cells' edge nodes do not match) and, lowered to degree 1, passes (it
// refuses subdivision with the compressed region's message), and its interior kill
// deletes the form with the vertices the region owns.
TEST(CMeshRegion, MeshRegionAnswersFromItsCompressedForm)
{
  RQ::CMeshServices::Install();
  for (bool subdivide : {false, true})
  {
    SCOPED_TRACE(subdivide ? "subdivide" : "corners only");
    RQTest::MeshCube scene;
    MeshRegion* const meshRegion = FiniteRegion(scene.model);
    // The region's check compares its cells with the compressed forms of its sheets: the
    // cube's sheet keeps its form as a cache (compressed, then expanded), and being
    // expanded it leaves the cells' faces uncovered without a finding.
    ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
    ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
    ASSERT_FALSE(meshRegion->Inquire_Compressed(false));
    EXPECT_FALSE(scene.model->Inquire_Compressed(true, false));
    TwoTet10 cells(scene);
    CMeshRegion* const region = CMeshRegion::Create(meshRegion);
    ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
    ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.second), Error::No_errors);

    EXPECT_TRUE(meshRegion->Inquire_Compressed(false));
    EXPECT_TRUE(scene.model->Inquire_Compressed(true, false));
    EXPECT_FALSE(scene.model->Inquire_Compressed(false, true));
    EXPECT_EQ(meshRegion->Inquire_Degree(), 2);
    int count = 0;
    meshRegion->Inquire_Vertices(nullptr, &count);
    EXPECT_EQ(count, 14);
    EntityList<RQ::Vertex> vertices;
    meshRegion->Inquire_Vertices(&vertices, nullptr);
    ASSERT_EQ(vertices.Size(), 14);
    EXPECT_EQ(vertices[4], cells.first[4]);
    {
      // The check reads the cells with the cube's sheet: nine mid-edge nodes of the
      // quadratic cells against the edges of cells and linear sheet together, which the
      // region statistics report.
      Texts const findings = {"INTERNAL ERROR:  RegionStatistics::Check_Integrity:  Unexpected number of non-linear "
                              "Edge Vertices!\n",
                              "CMeshRegion::Check_Integrity:  Inconsistent Region statistics\n"};
      RecordingErrorHandler log;
      EXPECT_EQ(meshRegion->Check_Integrity(0, nullptr), Error::Invalid_specification);
      EXPECT_EQ(log.Texts("error"), findings);
    }

    RecordingErrorHandler log;
    if (subdivide)
    {
      EXPECT_EQ(meshRegion->Linearize(true), Error::Not_implemented);
      EXPECT_EQ(log.Texts("error"), Texts{"CMeshRegion::Linearize:  Subdivision of CMeshCells not supported!\n"});
      EXPECT_EQ(meshRegion->Inquire_Degree(), 2);
    }
    else
    {
      EXPECT_EQ(meshRegion->Linearize(false), Error::No_errors);
      EXPECT_TRUE(log.Texts("error").empty());
      EXPECT_EQ(meshRegion->Inquire_Degree(), 1);
      EXPECT_EQ(meshRegion->Check_Integrity(0, nullptr), Error::No_errors);
    }

    int const before = ModelVertexCount(scene.model);
    // Lowered, the form keeps the 5 corners; refused, all 14 nodes.
    int const owned = subdivide ? 14 : 5;
    int listed = 0;
    meshRegion->Inquire_Vertices(nullptr, &listed);
    EXPECT_EQ(listed, owned);
    EXPECT_EQ(meshRegion->Op_Kill_Interior(), Error::No_errors);
    EXPECT_EQ(meshRegion->Inquire_CachedCMeshRegion(), nullptr);
    EXPECT_FALSE(meshRegion->Inquire_Compressed(false));
    EXPECT_EQ(ModelVertexCount(scene.model), before - owned);
    // Without the form the degree is that of the region's (linear) cube sheet again.
    EXPECT_EQ(meshRegion->Inquire_Degree(), 1);
  }
}

// The region's check reports a node whose non-linear type does not fit its slot, and
// a compressed form on the infinite region is refused by the mesh region's check.
TEST(CMeshRegion, ChecksFindWrongNodeTypesAndCellsInTheInfiniteRegion)
{
  RQ::CMeshServices::Install();
  RQTest::MeshTestModel scene;
  MeshRegion* const meshRegion = FiniteRegion(scene.model);
  TwoTet10 cells(scene);
  CMeshRegion* const region = CMeshRegion::Create(meshRegion);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
  // A corner and an edge node of the first cell exchanged, appended without adjustment.
  std::vector<MeshVertex*> wrong = cells.first;
  std::swap(wrong[0], wrong[4]);
  ASSERT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet10, wrong.data()), false), 1);
  {
    RecordingErrorHandler log;
    // The two records share their face over corners 1, 2, 3 in one orientation, which the
    // face cache reports first; the region statistics, missing the failed cache's edges,
    // have the last word.
    EXPECT_EQ(meshRegion->Check_Integrity(0, nullptr), Error::Invalid_specification);
    Texts const errors = log.Texts("error");
    ASSERT_GE(errors.size(), 3u);
    EXPECT_EQ(errors[0], "CMeshRegion::Compute_CMeshFaceCache:  CMeshCells share CMeshFace with same orientation!\n");
    EXPECT_EQ(errors[1], "CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (1) - should be 0\n");
    EXPECT_EQ(errors[2], "CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (0) - should be 1\n");
    EXPECT_EQ(errors.back(), "CMeshRegion::Check_Integrity:  Inconsistent Region statistics\n");
  }

  EntityList<RQ::Region> regions;
  scene.model->Inquire_Regions(&regions, nullptr);
  MeshRegion* const infinite = MeshRegion::Downcast(regions[0]);
  CMeshRegion* const outside = CMeshRegion::Create(infinite);
  {
    RecordingErrorHandler log;
    EXPECT_EQ(infinite->Check_Integrity(0, nullptr), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), Texts{"Infinite MeshRegion cannot have CMeshCells!\n"});
  }
  outside->Delete();
  EXPECT_FALSE(infinite->Inquire_Compressed(false));
}

// A mesh model holding a compressed region is written and read back whole: the region
// reads back compressed, its form and the form's mesh region and nodes mapped, its check
// finds what the written model's finds, and the read model is torn down with its form.
TEST(CMeshRegion, ModelWithACompressedRegionReadsBack)
{
  RQ::CMeshServices::Install();
  varntest::ScratchFolder const folder("rq_cmesh_region_model");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    RQTest::MeshCube scene;
    TwoTet10 cells(scene);
    CMeshRegion* const region = CMeshRegion::Create(FiniteRegion(scene.model));
    ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
    ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.second), Error::No_errors);
    std::string const path = folder.file(ascii ? "model.xml" : "model.bin");
    EntityList<RQ::Entity> written(scene.model);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);

    RQTest::FileStream in(path, ascii, false);
    RQTest::MeshFileReader reader(in.Get());
    ASSERT_EQ(reader.Register_EntityReader("CMeshRegion", &CMeshRegion::Read_Native), Error::No_errors);
    EntityList<RQ::Entity> result;
    RecordingErrorHandler log;
    ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
    RQ::MeshModel* read = nullptr;
    for (int i = 0; i < result.Size() && !read; i++)
      read = RQ::MeshModel::Downcast(result[i]);
    ASSERT_NE(read, nullptr);
    MeshRegion* const readRegion = FiniteRegion(read);
    ASSERT_NE(readRegion, nullptr);
    EXPECT_TRUE(readRegion->Inquire_Compressed(false));
    CMeshRegion const* const form = readRegion->Inquire_CachedCMeshRegion();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Inquire_MeshRegion(), readRegion);
    ASSERT_EQ(form->Inquire_NumCMeshCells(), 2);
    EXPECT_EQ(form->Inquire_CMeshCell(1).type_, CMeshElement::Tet10);
    MeshVertex const* const node = form->Inquire_CMeshCell(1).Inquire_Vertex(9);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Inquire_Model(), read);
    Vector3D gap = node->Inquire_Point();
    gap -= cells.second[9]->Inquire_Point();
    EXPECT_EQ(gap.Magnitude(), 0.0);
    EXPECT_EQ(readRegion->Inquire_Degree(), 2);
    EXPECT_EQ(log.Texts("error"), Texts{});
    // The read model's check finds what the written one's finds (the cube's sheet is not
    // held compressed, so the region's caches fail and its statistics miss the cells'
    // edges), no more and no less.
    Error writtenCheck = Error::No_errors;
    Texts writtenFindings;
    {
      RecordingErrorHandler check;
      writtenCheck = scene.model->Check_Integrity(0, nullptr);
      writtenFindings = check.Texts("error");
    }
    EXPECT_NE(writtenCheck, Error::No_errors);
    {
      RecordingErrorHandler check;
      EXPECT_EQ(read->Check_Integrity(0, nullptr), writtenCheck);
      EXPECT_EQ(check.Texts("error"), writtenFindings);
    }
    EXPECT_EQ(ModelVertexCount(read), ModelVertexCount(scene.model));
    read->Delete();
  }
}

// Killing a compressed mesh region takes its form and the vertices the region owns
// through it along; the model keeps the rest.
TEST(CMeshRegion, KillingTheMeshRegionKillsItsFormsVertices)
{
  RQ::CMeshServices::Install();
  RQTest::MeshTestModel scene;
  MeshRegion* const meshRegion = FiniteRegion(scene.model);
  TwoTet10 cells(scene);
  MeshVertex* const stray = scene.Vertex(Vector3D(5, 5, 5));
  CMeshRegion* const region = CMeshRegion::Create(meshRegion);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.first), Error::No_errors);
  ASSERT_EQ(Create(region, CMeshElement::Tet10, cells.second), Error::No_errors);
  int const before = ModelVertexCount(scene.model);
  EXPECT_EQ(meshRegion->Op_Kill(), Error::No_errors);
  EXPECT_EQ(ModelVertexCount(scene.model), before - 14);
  EXPECT_TRUE(InModel(scene.model, stray));
  EXPECT_FALSE(scene.model->Inquire_Compressed(true, false));
}

// A cell refused by the vertex-type adjustment, or given fewer vertices than its type has,
// is not appended: Append_CMeshCell answers -1 and Create_CMeshCell 3074 with no record.
TEST(CMeshRegion, RefusedCellsAreNotAppended)
{
  RQTest::MeshTestModel scene;
  MeshRegion* const meshRegion = FiniteRegion(scene.model);
  CMeshRegion* const region = CMeshRegion::Create(meshRegion);
  std::vector<MeshVertex*> corners;
  for (int k = 0; k < 4; k++)
    corners.push_back(scene.Vertex(Vector3D(k == 1, k == 2, k == 3)));
  EntityList<MeshVertex> good;
  for (MeshVertex* corner : corners)
    good.Append(corner);
  CMeshCell* stored = nullptr;
  ASSERT_EQ(region->Create_CMeshCell(&good, CMeshElement::Tet4, &stored), Error::No_errors);
  EXPECT_EQ(stored, &(*region)[0]);
  MeshVertex* const edgeNode = scene.Vertex(Vector3D(5, 5, 5));
  ASSERT_EQ(edgeNode->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);

  struct Case
  {
    char const* name;
    std::vector<MeshVertex*> nodes;
    Texts errors;
  };
  std::vector<Case> const cases = {
    {"a missing node", {corners[0], corners[1], nullptr, corners[3]},
     {"INTERNAL ERROR:  CMeshCell::Adjust_VertexTypes:  MeshVertex is NULL!\n"}},
    {"an edge node as a corner", {corners[0], edgeNode, corners[2], corners[3]},
     {"MeshVertex::Assign_NonLinearType:  Invalid change from 1 to 0\n"}},
    {"too few vertices", {corners[0], corners[1], corners[2]}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EntityList<MeshVertex> list;
    for (MeshVertex* node : c.nodes)
      list.Append(node);
    RecordingErrorHandler log;
    stored = reinterpret_cast<CMeshCell*>(std::uintptr_t(8));
    EXPECT_EQ(region->Create_CMeshCell(&list, CMeshElement::Tet4, &stored), Error::Invalid_topology);
    EXPECT_EQ(stored, nullptr);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.nodes.size() == 4)
    {
      log.Forget();
      EXPECT_EQ(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, c.nodes.data()), true), -1);
      EXPECT_EQ(log.Texts("error"), c.errors);
    }
    EXPECT_EQ(region->Inquire_NumCMeshCells(), 1);
  }
  // The edge node kept its type.
  EXPECT_EQ(edgeNode->Inquire_NonLinearType(), MeshVertex::NonLinear_Edge);
}
