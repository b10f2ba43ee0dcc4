// Tests of the mesh containers: the records of the sheet, string, shell, region and model
// (written and read back with their mesh parents, the string's list of adjacent
// compressed sheets and its refusal of a corrupt count), and the mesh parents (attaching
// keeps, drops or moves the one reference; the parent's deletion detaches its children
// with a change event; copies refer to the same parent; the model's detach reaches every
// container and surface vertex).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ParentReference.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Entity;
using RQ::Error;
using RQ::MeshModel;
using RQ::MeshRegion;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::Vector3D;
using RQTest::FiniteRegion;
using RQTest::MeshCube;

// The number of mesh-child observers on an entity.
int MeshChildren(Entity const* parent)
{
  int count = 0;
  parent->InquireByClassID_Attributes(RQ::ChildReferenceAttribute::Static_ClassID(), nullptr, &count);
  return count;
}

// A string of the cube's first edge.
MeshString* EdgeString(MeshCube& cube)
{
  RQ::EntityList<RQ::MeshEdge> edges(RQ::MeshEdge::Downcast(cube.coedges[0][0]->Inquire_Edge()));
  MeshString* string = nullptr;
  EXPECT_EQ(MeshString::Op_Create(cube.model, edges, &string), Error::No_errors);
  return string;
}

// The cube with a string and parents inside the model (the sheet supported by the finite
// region, the string by the sheet, the finite region by the infinite one), written and read
// back in both encodings: the five classes come back with their descriptions, the parents
// map to the read entities, the flags are clear and the read model passes the checks.
TEST(MeshContainers, RecordsReadBackWithTheirParents)
{
  varntest::ScratchFolder const folder("rq_mesh_containers");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    MeshCube cube;
    MeshString* const string = EdgeString(cube);
    ASSERT_NE(string, nullptr);
    MeshRegion* const finite = FiniteRegion(cube.model);
    ASSERT_NE(finite, nullptr);
    RQ::EntityList<RQ::Region> regions;
    cube.model->Inquire_Regions(&regions, nullptr);
    ASSERT_EQ(cube.sheet->Attach_MeshParent(finite), Error::No_errors);
    ASSERT_EQ(string->Attach_MeshParent(cube.sheet), Error::No_errors);
    ASSERT_EQ(finite->Attach_MeshParent(regions[0]), Error::No_errors);

    MeshModel* read = nullptr;
    RQTest::Write_AndReadBack(cube.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->Inquire_Description(), "Mesh Model");
    EXPECT_EQ(read->Inquire_MeshParent(), nullptr);

    RQ::EntityList<RQ::Region> readRegions;
    read->Inquire_Regions(&readRegions, nullptr);
    ASSERT_EQ(readRegions.Size(), 2);
    MeshRegion* const readInfinite = MeshRegion::Downcast(readRegions[0]);
    MeshRegion* const readFinite = MeshRegion::Downcast(readRegions[1]);
    ASSERT_NE(readInfinite, nullptr);
    ASSERT_NE(readFinite, nullptr);
    EXPECT_STREQ(readFinite->Inquire_Description(), "Mesh Region");
    EXPECT_EQ(readFinite->Inquire_MeshParent(), readInfinite);
    EXPECT_EQ(readInfinite->Inquire_MeshParent(), nullptr);
    EXPECT_FALSE(readFinite->Inquire_Compressed(true));

    RQ::EntityList<RQ::Shell> shells;
    read->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 2);
    for (int i = 0; i < shells.Size(); i++)
    {
      ASSERT_NE(RQ::MeshShell::Downcast(shells[i]), nullptr);
      EXPECT_STREQ(shells[i]->Inquire_Description(), "Mesh Shell");
    }

    MeshSheet* const readSheet = MeshSheet::Downcast(read->Inquire_AnySheet());
    ASSERT_NE(readSheet, nullptr);
    EXPECT_STREQ(readSheet->Inquire_Description(), "Mesh Sheet");
    EXPECT_EQ(readSheet->Inquire_MeshParent(), readFinite);
    EXPECT_FALSE(readSheet->Inquire_Compressed());
    EXPECT_EQ(readSheet->Inquire_CachedCMeshSheet(), nullptr);

    MeshString* const readString = MeshString::Downcast(read->Inquire_AnyString());
    ASSERT_NE(readString, nullptr);
    EXPECT_STREQ(readString->Inquire_Description(), "Mesh String");
    EXPECT_EQ(readString->Inquire_MeshParent(), readSheet);
    EXPECT_EQ(readString->Inquire_AdjacentCMeshSheets().Size(), 0);
    int edges = 0;
    readString->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, 1);

    // The read parents are held as the originals are: one observer each.
    EXPECT_EQ(MeshChildren(readFinite), 1);
    EXPECT_EQ(MeshChildren(readSheet), 1);
    EXPECT_FALSE(read->Inquire_Compressed(true, true));
    EXPECT_EQ(read->Check_Integrity(0, nullptr), Error::No_errors);
    read->Delete();
  }
}

// The own fields of the container records, read from the XML text: after the base part a
// sheet and a region hold the parent's UID, the compressed form's UID (0) and the flag; a
// string first the count 0 of adjacent compressed sheets; a model only the parent's UID.
TEST(MeshContainers, RecordsEndWithTheirOwnFields)
{
  varntest::ScratchFolder const folder("rq_mesh_container_fields");
  MeshCube cube;
  MeshString* const string = EdgeString(cube);
  ASSERT_NE(string, nullptr);
  ASSERT_EQ(string->Attach_MeshParent(cube.sheet), Error::No_errors);
  std::string const path = folder.file("cube.xml");
  RQ::EntityList<Entity> written(cube.model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
  std::string const text = RQTest::File_Contents(path);

  // The fields of the one record `name` and its UID text.
  auto record = [&text](std::string const& name, std::string* uid) {
    std::string const open = "<" + name + " UID=\"";
    std::size_t const at = text.find(open);
    EXPECT_NE(at, std::string::npos) << name;
    std::vector<std::string> fields;
    if (at == std::string::npos)
      return fields;
    std::size_t const uidStart = at + open.size();
    *uid = text.substr(uidStart, text.find('"', uidStart) - uidStart);
    std::size_t const body = text.find('>', at) + 1;
    std::istringstream in(text.substr(body, text.find("</" + name + ">", body) - body));
    for (std::string field; in >> field;)
      fields.push_back(field);
    return fields;
  };
  std::string sheetUID, stringUID, modelUID, regionUID;
  std::vector<std::string> const sheet = record("MeshSheet", &sheetUID);
  std::vector<std::string> const str = record("MeshString", &stringUID);
  std::vector<std::string> const model = record("MeshModel", &modelUID);
  std::vector<std::string> const region = record("MeshRegion", &regionUID);
  ASSERT_GE(sheet.size(), 3u);
  ASSERT_GE(str.size(), 4u);
  ASSERT_GE(region.size(), 3u);
  ASSERT_GE(model.size(), 1u);
  // The flag reads as written for false, whatever its spelling.
  std::string const no = sheet.back();
  EXPECT_EQ(sheet[sheet.size() - 3], "0");
  EXPECT_EQ(sheet[sheet.size() - 2], "0");
  EXPECT_EQ(str[str.size() - 4], "0");
  EXPECT_EQ(str[str.size() - 3], sheetUID);
  EXPECT_EQ(str[str.size() - 2], "0");
  EXPECT_EQ(str.back(), no);
  EXPECT_EQ(region[region.size() - 2], "0");
  EXPECT_EQ(region.back(), no);
  EXPECT_EQ(model.back(), "0");
}

// A string record written by hand, with its list of adjacent compressed sheets: the
// entries are appended as read (their UIDs held until mapping); a negative count is a
// parsing error and a count beyond the record's end fails at the stream, both handing out
// nothing (and freeing the half-read string, which the sanitizer run checks).
TEST(MeshContainers, StringRecordReadsItsAdjacencyListAndRefusesACorruptCount)
{
  varntest::ScratchFolder const folder("rq_mesh_string_record");
  struct Case
  {
    char const* name;
    int count;
    std::vector<unsigned int> uids;
    bool ok;
    Error error;
  };
  std::vector<Case> const cases = {
      {"two sheets", 2, {7, 9}, true, Error::No_errors},
      {"none", 0, {}, true, Error::No_errors},
      {"negative count", -1, {}, false, Error::Parsing_error},
      {"count beyond the record", 1000, {7, 9}, false, Error::No_errors},
  };
  for (bool ascii : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + (ascii ? " XML" : " binary"));
      std::string const path = folder.file(std::string(ascii ? "x" : "b") + std::to_string(c.count));
      RQTest::Write_CraftedFile(path, ascii, [&c](RQ::DataStream& out) {
        out.WriteObjectHeader("MeshString", 3);
        for (int i = 0; i < 3; i++)
          out.WriteInterval(RQ::Interval(1.0, 0.0));
        for (int i = 0; i < 3; i++)
          out.WriteUID(0);
        out.WriteInt32(c.count);
        for (unsigned int uid : c.uids)
          out.WriteUID(uid);
        if (c.ok)
        {
          out.WriteUID(11);
          out.WriteUID(0);
          out.WriteBoolean(false);
        }
        out.WriteObjectFooter();
      });
      RQTest::FileStream in(path, ascii, false);
      ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get()), Error::No_errors);
      RQTest::MeshFileReader reader(in.Get());
      RQTest::RecordingErrorHandler recorder;
      Entity* entity = reinterpret_cast<Entity*>(std::uintptr_t{1});
      Error const error = MeshString::Read_Native(&reader, &entity);
      if (!c.ok)
      {
        EXPECT_NE(error, Error::No_errors);
        if (c.error != Error::No_errors)
        {
          EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(entity, nullptr);
        continue;
      }
      ASSERT_EQ(error, Error::No_errors);
      MeshString* const string = MeshString::Downcast(entity);
      ASSERT_NE(string, nullptr);
      RQ::EntityList<RQ::CMeshSheet> const& adjacent = string->Inquire_AdjacentCMeshSheets();
      ASSERT_EQ(adjacent.Size(), static_cast<int>(c.uids.size()));
      for (int i = 0; i < adjacent.Size(); i++)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(adjacent[i]), c.uids[i]);
      EXPECT_FALSE(string->Inquire_Compressed());
      string->Delete();
    }
}

// Attaching a parent: the same parent again keeps the one observer; another parent takes
// that observer over; null drops it. Neither dropping nor moving deletes a parent. The
// same for the sheet, the string, the region and the model.
TEST(MeshContainers, AttachMeshParentKeepsDropsOrMovesTheReference)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const first = curved.Face({0, 1, 2, 3});
  RQ::CurvedFace* const second = curved.Face({0, 3, 2, 1});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Entity* const p = first->Inquire_Sheet();
  Entity* const q = second->Inquire_Sheet();
  // A curved model is kept only by what binds it: a second one, owned by the test.
  RQ::CurvedModel* other = nullptr;
  ASSERT_EQ(RQ::CurvedModel::Op_Create(&other), Error::No_errors);

  MeshCube cube;
  MeshString* const string = EdgeString(cube);
  ASSERT_NE(string, nullptr);
  struct Case
  {
    char const* name;
    std::function<Error(Entity const*)> attach;
    std::function<Entity*()> parent;
    Entity* p;
    Entity* q;
  };
  MeshRegion* const region = FiniteRegion(cube.model);
  std::vector<Case> const cases = {
      {"sheet", [&](Entity const* e) { return cube.sheet->Attach_MeshParent(e); },
       [&] { return cube.sheet->Inquire_MeshParent(); }, p, q},
      {"string", [&](Entity const* e) { return string->Attach_MeshParent(e); },
       [&] { return string->Inquire_MeshParent(); }, p, q},
      {"region", [&](Entity const* e) { return region->Attach_MeshParent(e); },
       [&] { return region->Inquire_MeshParent(); }, p, q},
      {"model", [&](Entity const* e) { return cube.model->Attach_MeshParent(e); },
       [&] { return cube.model->Inquire_MeshParent(); }, curved.model, other},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.parent(), nullptr);
    ASSERT_EQ(c.attach(c.p), Error::No_errors);
    EXPECT_EQ(c.parent(), c.p);
    ASSERT_EQ(MeshChildren(c.p), 1);
    RQ::Attribute* const observer = c.p->InquireByClassID_FirstAttribute(RQ::ChildReferenceAttribute::Static_ClassID());

    ASSERT_EQ(c.attach(c.p), Error::No_errors);
    EXPECT_EQ(MeshChildren(c.p), 1);
    EXPECT_EQ(c.p->InquireByClassID_FirstAttribute(RQ::ChildReferenceAttribute::Static_ClassID()), observer);

    ASSERT_EQ(c.attach(c.q), Error::No_errors);
    EXPECT_EQ(c.parent(), c.q);
    EXPECT_EQ(MeshChildren(c.p), 0);
    EXPECT_EQ(MeshChildren(c.q), 1);
    EXPECT_EQ(c.q->InquireByClassID_FirstAttribute(RQ::ChildReferenceAttribute::Static_ClassID()), observer);

    ASSERT_EQ(c.attach(nullptr), Error::No_errors);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(MeshChildren(c.q), 0);
  }
  // Both curved models outlived their last mesh child's reference.
  int sheets = 0;
  curved.model->Inquire_Sheets(nullptr, &sheets);
  EXPECT_EQ(sheets, 2);
  EXPECT_EQ(other->Delete(), Error::No_errors);
}

// Killing the curved sheet that supports the mesh sheet: the mesh sheet and its surface
// vertices lose their parent, and the mesh sheet hears one change event.
TEST(MeshContainers, DeletingTheSupportingCurvedSheetDetachesTheMeshSheet)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const face = curved.Face({0, 1, 2, 3});
  ASSERT_NE(face, nullptr);
  RQ::Sheet* const support = face->Inquire_Sheet();
  RQ::Sheet* const bystander = curved.Face({0, 3, 2, 1})->Inquire_Sheet();

  MeshCube cube;
  MeshCube other;
  ASSERT_EQ(cube.sheet->Attach_MeshParent(support), Error::No_errors);
  ASSERT_EQ(other.sheet->Attach_MeshParent(bystander), Error::No_errors);
  RQ::EntityList<RQ::SurfaceVertex> surfaceVertices;
  cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
  ASSERT_EQ(surfaceVertices.Size(), 8);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    surfaceVertices[i]->Assign_MeshParent(face);
  RQTest::EventCounter heard(cube.sheet);
  RQTest::EventCounter unconcerned(other.sheet);

  ASSERT_EQ(support->Op_Kill(), Error::No_errors);
  EXPECT_EQ(cube.sheet->Inquire_MeshParent(), nullptr);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    EXPECT_EQ(surfaceVertices[i]->Inquire_MeshParent(), nullptr) << i;
  EXPECT_EQ(heard.changes, 1);
  EXPECT_EQ(other.sheet->Inquire_MeshParent(), bystander);
  EXPECT_EQ(unconcerned.changes, 0);
}

// The supporting curved model's deletion event reaches the mesh model, which detaches
// itself and every string, sheet (with its surface vertices) and region, with one change
// event for the model; the curved model and its sheet stay.
TEST(MeshContainers, DeletionOfTheSupportingModelDetachesTheWholeMeshModel)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  Entity* const sheet = curved.Face({0, 1, 2, 3})->Inquire_Sheet();
  MeshCube cube;
  MeshString* const string = EdgeString(cube);
  ASSERT_NE(string, nullptr);
  MeshRegion* const region = FiniteRegion(cube.model);
  ASSERT_EQ(cube.model->Attach_MeshParent(curved.model), Error::No_errors);
  ASSERT_EQ(cube.sheet->Attach_MeshParent(sheet), Error::No_errors);
  ASSERT_EQ(string->Attach_MeshParent(sheet), Error::No_errors);
  ASSERT_EQ(region->Attach_MeshParent(sheet), Error::No_errors);
  RQ::EntityList<RQ::SurfaceVertex> surfaceVertices;
  cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    surfaceVertices[i]->Assign_MeshParent(sheet);
  RQTest::EventCounter heard(cube.model);

  EXPECT_EQ(RQ::DeleteEvent(curved.model).Broadcast(), Error::No_errors);
  EXPECT_EQ(cube.model->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(cube.sheet->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(string->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(region->Inquire_MeshParent(), nullptr);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    EXPECT_EQ(surfaceVertices[i]->Inquire_MeshParent(), nullptr) << i;
  EXPECT_EQ(heard.changes, 1);
  EXPECT_EQ(MeshChildren(sheet), 0);
  int sheets = 0;
  curved.model->Inquire_Sheets(nullptr, &sheets);
  EXPECT_EQ(sheets, 1);
}

// Replacing the supporting sheet: the reference follows the replacement either way; a
// replacement that is not derived leaves the surface vertices alone with a warning naming
// the mesh sheet, a derived one is a change of the mesh sheet.
TEST(MeshContainers, ReplacingTheParentMovesTheReference)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  Entity* const p = curved.Face({0, 1, 2, 3})->Inquire_Sheet();
  Entity* const q = curved.Face({0, 3, 2, 1})->Inquire_Sheet();
  for (bool derived : {false, true})
  {
    SCOPED_TRACE(derived ? "derived" : "not derived");
    MeshCube cube;
    ASSERT_EQ(cube.sheet->Attach_MeshParent(p), Error::No_errors);
    RQ::EntityList<RQ::SurfaceVertex> surfaceVertices;
    cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
    ASSERT_GT(surfaceVertices.Size(), 0);
    surfaceVertices[0]->Assign_MeshParent(p);
    RQTest::EventCounter heard(cube.sheet);
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(RQ::ReplaceEvent(p, q, derived).Broadcast(), Error::No_errors);
    EXPECT_EQ(cube.sheet->Inquire_MeshParent(), q);
    EXPECT_EQ(surfaceVertices[0]->Inquire_MeshParent(), p);
    std::vector<std::string> const warnings = recorder.Texts("warning");
    if (derived)
    {
      EXPECT_TRUE(warnings.empty());
      EXPECT_EQ(heard.changes, 1);
    }
    else
    {
      char expected[200];
      std::snprintf(expected, sizeof expected,
                    "MeshSheet::Handle_ReplaceEvent:  SurfaceVertices on Mesh Sheet (%p) not updated to reflect "
                    "ReplaceEvents!\n",
                    static_cast<void*>(cube.sheet));
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], expected);
      EXPECT_EQ(heard.changes, 0);
    }
    ASSERT_EQ(cube.sheet->Attach_MeshParent(nullptr), Error::No_errors);
  }
}

// The surface vertices of a sheet: each coedge's start surface vertex once, in face and
// loop order; the cube has one per corner.
TEST(MeshContainers, SheetListsTheDistinctSurfaceVerticesOfItsCoedges)
{
  MeshCube cube;
  RQ::EntityList<RQ::SurfaceVertex> surfaceVertices;
  surfaceVertices.Append(nullptr);
  cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
  ASSERT_EQ(surfaceVertices.Size(), 8);
  // Face 0 runs through corners 0, 3, 2, 1, face 1 through 4, 5, 6, 7.
  int const order[8] = {0, 3, 2, 1, 4, 5, 6, 7};
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(surfaceVertices[i]->Inquire_MeshVertex(), cube.vertices[order[i]]) << i;
}

// A sharing copy of the model refers to the same parents (an observer of its own each); the
// model's detach clears the strings, sheets, surface vertices and regions, and with them
// the parent of a string edge, which a curved coedge gave as its curved edge.
TEST(MeshContainers, CopiesShareTheParentAndTheModelDetachReachesEverything)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const face = curved.Face({0, 1, 2, 3});
  ASSERT_NE(face, nullptr);
  RQ::CurvedCoedge* const coedge = RQ::CurvedCoedge::Downcast(face->Inquire_FirstLoop()->Inquire_FirstCoedge());
  ASSERT_NE(coedge, nullptr);
  Entity* const sheet = face->Inquire_Sheet();

  MeshCube cube;
  MeshString* const string = EdgeString(cube);
  ASSERT_NE(string, nullptr);
  RQ::MeshEdge* const edge = RQ::MeshEdge::Downcast(cube.coedges[0][0]->Inquire_Edge());
  ASSERT_EQ(cube.model->Attach_MeshParent(curved.model), Error::No_errors);
  ASSERT_EQ(cube.sheet->Attach_MeshParent(sheet), Error::No_errors);
  ASSERT_EQ(string->Attach_MeshParent(coedge->Inquire_Edge()), Error::No_errors);
  ASSERT_EQ(FiniteRegion(cube.model)->Attach_MeshParent(sheet), Error::No_errors);
  RQ::EntityList<RQ::SurfaceVertex> surfaceVertices;
  cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    surfaceVertices[i]->Assign_MeshParent(coedge);
  EXPECT_EQ(edge->Inquire_MeshParent(), coedge->Inquire_Edge());

  MeshModel* const copy = MeshModel::Downcast(cube.model->Copy(true));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Inquire_MeshParent(), curved.model);
  MeshSheet* const copiedSheet = MeshSheet::Downcast(copy->Inquire_AnySheet());
  ASSERT_NE(copiedSheet, nullptr);
  EXPECT_EQ(copiedSheet->Inquire_MeshParent(), sheet);
  EXPECT_EQ(MeshChildren(sheet), 4);
  EXPECT_EQ(MeshChildren(curved.model), 2);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
  EXPECT_EQ(MeshChildren(sheet), 2);
  EXPECT_EQ(MeshChildren(curved.model), 1);

  EXPECT_EQ(cube.model->Detach_MeshParent(false), Error::No_errors);
  EXPECT_EQ(cube.model->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(cube.sheet->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(string->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(FiniteRegion(cube.model)->Inquire_MeshParent(), nullptr);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    EXPECT_EQ(surfaceVertices[i]->Inquire_MeshParent(), nullptr) << i;
  EXPECT_EQ(edge->Inquire_MeshParent(), nullptr);
  EXPECT_EQ(MeshChildren(sheet), 0);
  EXPECT_EQ(MeshChildren(curved.model), 0);
}

// Creating a string from edges: the string takes the edges and owns their inner vertices;
// the split form hands back every connected part.
TEST(MeshContainers, StringsFromEdgesSplitIntoConnectedParts)
{
  MeshCube cube;
  // Two edges of the bottom face that meet at corner 3, and the opposite top edge.
  RQ::EntityList<RQ::MeshEdge> edges;
  edges.Append(RQ::MeshEdge::Downcast(cube.coedges[0][0]->Inquire_Edge()));
  edges.Append(RQ::MeshEdge::Downcast(cube.coedges[0][1]->Inquire_Edge()));
  edges.Append(RQ::MeshEdge::Downcast(cube.coedges[1][2]->Inquire_Edge()));
  RQ::EntityList<MeshString> strings;
  ASSERT_EQ(MeshString::Op_Create(cube.model, edges, strings), Error::No_errors);
  ASSERT_EQ(strings.Size(), 2);
  int counts[2] = {0, 0};
  for (int i = 0; i < 2; i++)
    strings[i]->Inquire_Edges(nullptr, &counts[i]);
  EXPECT_EQ(counts[0] + counts[1], 3);
  EXPECT_TRUE((counts[0] == 1 && counts[1] == 2) || (counts[0] == 2 && counts[1] == 1));
  // The corner between the two joined edges belongs to their string.
  MeshString* const joined = counts[0] == 2 ? strings[0] : strings[1];
  EXPECT_EQ(cube.vertices[3]->Inquire_OwningTopology(), joined);
  EXPECT_EQ(cube.model->Check_Integrity(0, nullptr), Error::No_errors);
}

// Strings made of edges that lie in a string already (here the model's temporary string,
// where a single face parks its free boundary): the string they leave is cut only where
// the new string leaves it, an emptied string goes, and the new string owns its inner
// vertices, whether it takes the whole closed boundary or a part of it.
TEST(MeshContainers, StringsFromStringEdgesTakeTheirInnerVerticesAndLeaveNoEmptyStrings)
{
  struct Case
  {
    char const* name;
    int taken;            // the first `taken` edges of the face's boundary
    bool split;           // the form that hands back the connected parts
    int strings;          // strings in the model afterwards
    int independent;      // vertices that own themselves afterwards
  };
  Case const cases[] = {
    {"the whole boundary, one string", 4, false, 1, 0},
    {"the whole boundary, connected parts", 4, true, 1, 0},
    {"two of the four edges, one string", 2, false, 2, 2},
    {"two of the four edges, connected parts", 2, true, 2, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A lone face with the outside on both sides.
    RQTest::MeshTestModel scene(false);
    MeshModel* const model = scene.model;
    MeshSheet* const sheet = scene.OpenSheet();
    RQ::EntityList<RQ::MeshVertex> ring;
    for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)})
      ring.Append(scene.Vertex(p));
    RQ::EntityList<RQ::MeshCoedge> coedges;
    RQ::MeshFace* const face = scene.Face(sheet, ring, &coedges);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(coedges.Size(), 4);
    RQ::EntityList<RQ::MeshEdge> edges;
    for (int i = 0; i < c.taken; i++)
      edges.Append(RQ::MeshEdge::Downcast(coedges[i]->Inquire_Edge()));
    RQTest::RecordingErrorHandler log;
    MeshString* made = nullptr;
    if (c.split)
    {
      RQ::EntityList<MeshString> parts;
      ASSERT_EQ(MeshString::Op_Create(model, edges, parts), Error::No_errors);
      ASSERT_EQ(parts.Size(), 1);
      made = parts[0];
    }
    else
    {
      ASSERT_EQ(MeshString::Op_Create(model, edges, &made), Error::No_errors);
    }
    int count = 0;
    made->Inquire_Edges(nullptr, &count);
    EXPECT_EQ(count, c.taken);
    RQ::EntityList<RQ::Edge> sorted;
    made->Inquire_SortedEdges(&sorted, nullptr);
    EXPECT_EQ(sorted.Size(), c.taken);
    // Every string left has edges and sorts.
    RQ::EntityList<RQ::String> strings;
    model->Inquire_Strings(&strings, nullptr);
    EXPECT_EQ(strings.Size(), c.strings);
    for (int i = 0; i < strings.Size(); i++)
    {
      strings[i]->Inquire_Edges(nullptr, &count);
      EXPECT_GT(count, 0);
    }
    // The inner vertices of the taken chain belong to the new string.
    for (int i = 1; i < c.taken; i++)
      EXPECT_EQ(ring[i]->Inquire_OwningTopology(), made);
    int independent = 0;
    for (int i = 0; i < ring.Size(); i++)
      independent += ring[i]->Inquire_IndependentBoundary() ? 1 : 0;
    EXPECT_EQ(independent, c.independent);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("warning").empty());
  }
}

} // namespace
