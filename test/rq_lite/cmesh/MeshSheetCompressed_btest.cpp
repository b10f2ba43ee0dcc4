// The compressed paths of mesh sheets and models: compressing and expanding a sheet (a
// second compression and the expansion of a plain sheet change nothing, the form stays as
// a cache after expansion until flushed and is reused by the next compression), the
// inquiries and the parent detach of a compressed sheet answered by its form, the model's
// compression and expansion round trip with the compressed-state inquiries of models and
// regions, the file round trip of a model holding a compressed sheet, and the teardown of
// compressed sheets and copies of models holding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/mesh/MeshTestChecks.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;

namespace
{

typedef std::vector<Vertex const*> Ring;

// The square sheet of four quadrilaterals between four boundary strings, with the
// compressed-mesh layer's table installed.
struct CompressedSquare : RQTest::MeshSquareSheet
{
  CompressedSquare() { CMeshServices::Install(); }

  int FaceCount() const
  {
    int count = 0;
    sheet->Inquire_Faces(nullptr, &count);
    return count;
  }
};

// The outer ring of each face of the sheet, each rotated to start at its lowest vertex
// address (so that a face made again through the same vertices in the same turning
// sense compares equal, wherever its loop starts).
std::multiset<Ring> Rings(Sheet const* sheet)
{
  std::multiset<Ring> rings;
  EntityList<Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
  {
    EntityList<Loop> loops;
    faces[f]->Inquire_Loops(&loops, nullptr);
    EntityList<Coedge> coedges;
    loops[0]->Inquire_Coedges(&coedges, nullptr);
    Ring ring;
    for (int c = 0; c < coedges.Size(); c++)
      ring.push_back(coedges[c]->Inquire_StartVertex());
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
    rings.insert(ring);
  }
  return rings;
}

template<class T>
std::set<void const*> Addresses(EntityList<T> const& list)
{
  std::set<void const*> addresses;
  for (int i = 0; i < list.Size(); i++)
    addresses.insert(list[i]);
  return addresses;
}

// The sorted vertices of each string of the model, in model order.
std::vector<std::vector<Vertex const*>> StringVertices(MeshModel const* model)
{
  std::vector<std::vector<Vertex const*>> result;
  EntityList<String> strings;
  model->Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    EntityList<Vertex> vertices;
    strings[i]->Inquire_SortedVertices(&vertices, nullptr);
    result.emplace_back();
    for (int k = 0; k < vertices.Size(); k++)
      result.back().push_back(vertices[k]);
  }
  return result;
}

void Expect_CheckPasses(MeshModel const* model, std::string const& when)
{
  SCOPED_TRACE(when);
  RQTest::RecordingErrorHandler messages;
  Array<EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::No_errors);
  for (std::string const& text : messages.Texts("error"))
    ADD_FAILURE() << text;
}

// Writes the model and reads it back with the compressed forms' readers (null on
// failure, which the failed check reports).
void Write_AndReadBack(MeshModel const* model, std::string const& path, bool ascii, MeshModel** read)
{
  *read = nullptr;
  EntityList<Entity> written(model);
  ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);
  RQTest::FileStream in(path, ascii, false);
  RQTest::MeshFileReader reader(in.Get());
  ASSERT_EQ(reader.Register_EntityReader("CMeshSheet", &CMeshSheet::Read_Native), Error::No_errors);
  ASSERT_EQ(reader.Register_EntityReader("CMeshString", &CMeshString::Read_Native), Error::No_errors);
  EntityList<Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  for (int i = 0; i < result.Size() && !*read; i++)
    *read = MeshModel::Downcast(result[i]);
  ASSERT_NE(*read, nullptr);
}

} // namespace

// Compressing a compressed sheet and expanding a plain one answer 0 and leave the sheet as
// it was; the compression itself leaves the string edges and all vertices.
TEST(MeshSheetCompressed, SecondCompressAndPlainExpandChangeNothing)
{
  CompressedSquare square;
  MeshSheet* const sheet = square.sheet;
  std::multiset<Ring> const rings = Rings(sheet);
  EXPECT_EQ(sheet->Expand(), Error::No_errors);
  EXPECT_FALSE(sheet->Inquire_Compressed());
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_EQ(Rings(sheet), rings);

  ASSERT_EQ(sheet->Compress(), Error::No_errors);
  ASSERT_TRUE(sheet->Inquire_Compressed());
  CMeshSheet* const form = sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Inquire_MeshSheet(), sheet);
  EXPECT_EQ(form->Inquire_NumCMeshSheetFaces(), 4);
  EXPECT_EQ(square.FaceCount(), 0);
  EntityList<Entity> support;
  ASSERT_EQ(EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(sheet, EntitySupportScanner::Relation_All,
                                                                          support),
            Error::No_errors);
  EXPECT_GE(support.IndexOf(form), 0);
  int edges = 0;
  int vertices = 0;
  square.model->Inquire_Edges(nullptr, &edges);
  square.model->Inquire_Vertices(nullptr, &vertices);
  EXPECT_EQ(edges, 8);
  EXPECT_EQ(vertices, 9);

  EXPECT_EQ(sheet->Compress(), Error::No_errors);
  EXPECT_TRUE(sheet->Inquire_Compressed());
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);
  EXPECT_EQ(form->Inquire_NumCMeshSheetFaces(), 4);
  EXPECT_EQ(square.FaceCount(), 0);
  int edgesAfter = 0;
  int verticesAfter = 0;
  square.model->Inquire_Edges(nullptr, &edgesAfter);
  square.model->Inquire_Vertices(nullptr, &verticesAfter);
  EXPECT_EQ(edgesAfter, edges);
  EXPECT_EQ(verticesAfter, vertices);
}

// Expansion makes the faces again and keeps the form as a cache, out of the strings'
// lists; the next compression reuses it; a flush deletes it only while the sheet is
// expanded.
TEST(MeshSheetCompressed, ExpandKeepsTheFormUntilFlushed)
{
  CompressedSquare square;
  MeshSheet* const sheet = square.sheet;
  std::multiset<Ring> const rings = Rings(sheet);
  ASSERT_EQ(sheet->Compress(), Error::No_errors);
  CMeshSheet* const form = sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  for (MeshString const* string : square.strings)
    EXPECT_EQ(Addresses(string->Inquire_AdjacentCMeshSheets()), std::set<void const*>{form});

  sheet->Flush_CachedCMeshSheet();
  EXPECT_TRUE(sheet->Inquire_Compressed());
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);

  ASSERT_EQ(sheet->Expand(), Error::No_errors);
  EXPECT_FALSE(sheet->Inquire_Compressed());
  EXPECT_FALSE(sheet->Inquire_Expanding());
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);
  EXPECT_EQ(Rings(sheet), rings);
  for (MeshString const* string : square.strings)
    EXPECT_EQ(string->Inquire_AdjacentCMeshSheets().Size(), 0);
  RQTest::Expect_Sound(square.model, "expanded");

  // The cached form is taken again, not rebuilt, and registers with the strings again.
  ASSERT_EQ(sheet->Compress(), Error::No_errors);
  EXPECT_TRUE(sheet->Inquire_Compressed());
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);
  EXPECT_EQ(square.FaceCount(), 0);
  for (MeshString const* string : square.strings)
    EXPECT_EQ(Addresses(string->Inquire_AdjacentCMeshSheets()), std::set<void const*>{form});

  ASSERT_EQ(sheet->Expand(), Error::No_errors);
  sheet->Flush_CachedCMeshSheet();
  EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_FALSE(sheet->Inquire_Compressed());
  EXPECT_EQ(Rings(sheet), rings);
  RQTest::Expect_Sound(square.model, "flushed");
}

// A compressed sheet has no faces: its vertices, strings and surface vertices come from its
// form and are those the sheet had before.
TEST(MeshSheetCompressed, InquiriesOfACompressedSheetAnswerFromItsForm)
{
  CompressedSquare square;
  MeshSheet* const sheet = square.sheet;
  struct Inquiry
  {
    char const* name;
    std::function<std::set<void const*>(int* count)> answer;
  };
  std::vector<Inquiry> const inquiries = {
    {"vertices",
     [sheet](int* count) {
       EntityList<Vertex> list;
       sheet->Inquire_Vertices(&list, nullptr);
       sheet->Inquire_Vertices(nullptr, count);
       return Addresses(list);
     }},
    {"strings",
     [sheet](int* count) {
       EntityList<String> list;
       sheet->Inquire_Strings(&list, nullptr);
       sheet->Inquire_Strings(nullptr, count);
       return Addresses(list);
     }},
    {"surface vertices",
     [sheet](int* count) {
       EntityList<SurfaceVertex> list;
       sheet->Inquire_SurfaceVertices(&list);
       *count = list.Size();
       return Addresses(list);
     }},
  };
  std::vector<std::set<void const*>> before;
  for (Inquiry const& inquiry : inquiries)
  {
    int count = -1;
    before.push_back(inquiry.answer(&count));
    EXPECT_EQ(count, static_cast<int>(before.back().size())) << inquiry.name;
  }
  EXPECT_EQ(before[0].size(), 9u);
  EXPECT_EQ(before[1].size(), 4u);
  EXPECT_EQ(before[2].size(), 9u);

  ASSERT_EQ(sheet->Compress(), Error::No_errors);
  ASSERT_EQ(square.FaceCount(), 0);
  for (std::size_t i = 0; i < inquiries.size(); i++)
  {
    SCOPED_TRACE(inquiries[i].name);
    int count = -1;
    EXPECT_EQ(inquiries[i].answer(&count), before[i]);
    EXPECT_EQ(count, static_cast<int>(before[i].size()));
  }
}

// Detaching the parent of a compressed sheet clears the parents of the surface vertices
// its form holds, unless only the sheet's own parent is asked to go.
TEST(MeshSheetCompressed, DetachReachesTheFormsSurfaceVertices)
{
  for (bool selfOnly : {false, true})
  {
    SCOPED_TRACE(selfOnly ? "self only" : "with surface vertices");
    CompressedSquare square;
    MeshSheet* const sheet = square.sheet;
    MeshModel* parent = nullptr;
    ASSERT_EQ(MeshModel::Op_Create(&parent), Error::No_errors);
    ASSERT_EQ(sheet->Attach_MeshParent(parent), Error::No_errors);
    EntityList<SurfaceVertex> surfaceVertices;
    sheet->Inquire_SurfaceVertices(&surfaceVertices);
    ASSERT_EQ(surfaceVertices.Size(), 9);
    for (int i = 0; i < surfaceVertices.Size(); i++)
      surfaceVertices[i]->Assign_MeshParent(parent);
    ASSERT_EQ(sheet->Compress(), Error::No_errors);

    EXPECT_EQ(sheet->Detach_MeshParent(selfOnly), Error::No_errors);
    EXPECT_EQ(sheet->Inquire_MeshParent(), nullptr);
    for (int i = 0; i < surfaceVertices.Size(); i++)
      EXPECT_EQ(surfaceVertices[i]->Inquire_MeshParent(), selfOnly ? parent : nullptr) << i;
    parent->Delete();
  }
}

// One compressed sheet makes its region and the model compressed in the sheets' sense
// only: a region's or model's own compressed state is not the sheets'.
TEST(MeshSheetCompressed, RegionsAndModelsTellCompressedSheets)
{
  CompressedSquare square;
  EntityList<Region> regions;
  square.model->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 1);
  MeshRegion const* const region = MeshRegion::Downcast(regions[0]);
  ASSERT_NE(region, nullptr);
  struct State
  {
    bool compressed;
    bool regionWithSheets;
    bool modelSheetsAndStrings;
  };
  for (State const& state : {State{false, false, false}, State{true, true, true}})
  {
    SCOPED_TRACE(state.compressed ? "compressed" : "plain");
    if (state.compressed)
    {
      ASSERT_EQ(square.sheet->Compress(), Error::No_errors);
    }
    EXPECT_EQ(region->Inquire_Compressed(true), state.regionWithSheets);
    EXPECT_FALSE(region->Inquire_Compressed(false));
    EXPECT_EQ(square.model->Inquire_Compressed(false, true), state.modelSheetsAndStrings);
    EXPECT_EQ(square.model->Inquire_Compressed(true, true), state.modelSheetsAndStrings);
    EXPECT_FALSE(square.model->Inquire_Compressed(true, false));
    EXPECT_FALSE(square.model->Inquire_Compressed(false, false));
  }
}

// The model compresses its sheets and then its strings, and expands them back into the
// same faces and string chains, sound at each step.
TEST(MeshSheetCompressed, ModelCompressAndExpandRestoreTheModel)
{
  CompressedSquare square;
  std::multiset<Ring> const rings = Rings(square.sheet);
  std::vector<std::vector<Vertex const*>> const chains = StringVertices(square.model);
  ASSERT_EQ(chains.size(), 4u);

  ASSERT_EQ(square.model->Compress(), Error::No_errors);
  EXPECT_TRUE(square.sheet->Inquire_Compressed());
  for (MeshString const* string : square.strings)
    EXPECT_TRUE(string->Inquire_Compressed());
  EXPECT_EQ(square.FaceCount(), 0);
  int edges = -1;
  square.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 0);
  EXPECT_EQ(StringVertices(square.model), chains);
  Expect_CheckPasses(square.model, "compressed");

  ASSERT_EQ(square.model->Expand(), Error::No_errors);
  EXPECT_FALSE(square.model->Inquire_Compressed(true, true));
  EXPECT_EQ(Rings(square.sheet), rings);
  EXPECT_EQ(StringVertices(square.model), chains);
  square.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 12);
  Expect_CheckPasses(square.model, "expanded");
  RQTest::Expect_Sound(square.model, "expanded");
}

// Expanding a sheet between compressed strings expands the strings first, so that the
// faces are made along their edges again.
TEST(MeshSheetCompressed, ExpandingASheetExpandsItsStringsFirst)
{
  CompressedSquare square;
  std::multiset<Ring> const rings = Rings(square.sheet);
  std::vector<std::vector<Vertex const*>> const chains = StringVertices(square.model);
  ASSERT_EQ(square.model->Compress(), Error::No_errors);
  for (MeshString const* string : square.strings)
    ASSERT_TRUE(string->Inquire_Compressed());

  ASSERT_EQ(square.sheet->Expand(), Error::No_errors);
  for (MeshString const* string : square.strings)
  {
    EXPECT_FALSE(string->Inquire_Compressed());
    int edges = 0;
    string->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, 2);
  }
  EXPECT_FALSE(square.sheet->Inquire_Compressed());
  EXPECT_EQ(Rings(square.sheet), rings);
  EXPECT_EQ(StringVertices(square.model), chains);
  RQTest::Expect_Sound(square.model, "sheet expanded");
}

// A model holding a compressed sheet is written and read back in both encodings: the sheet
// reads back compressed with its form mapped to it, and expands into the faces it had.
TEST(MeshSheetCompressed, FileRoundTripKeepsTheSheetCompressed)
{
  varntest::ScratchFolder const folder("rq_mesh_sheet_compressed");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CompressedSquare square;
    ASSERT_EQ(square.sheet->Compress(), Error::No_errors);
    MeshModel* read = nullptr;
    Write_AndReadBack(square.model, folder.file(ascii ? "square.xml" : "square.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);

    MeshSheet* const sheet = MeshSheet::Downcast(read->Inquire_AnySheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->Inquire_Compressed());
    CMeshSheet* const form = sheet->Inquire_CachedCMeshSheet();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Inquire_MeshSheet(), sheet);
    EXPECT_EQ(form->Inquire_NumCMeshSheetFaces(), 4);
    int count = 0;
    sheet->Inquire_Vertices(nullptr, &count);
    EXPECT_EQ(count, 9);
    // The form's list of strings is rebuilt from the strings' lists after reading.
    EntityList<String> strings;
    sheet->Inquire_Strings(&strings, nullptr);
    EXPECT_EQ(strings.Size(), 4);
    for (int i = 0; i < strings.Size(); i++)
    {
      MeshString const* const string = MeshString::Downcast(strings[i]);
      ASSERT_NE(string, nullptr);
      EXPECT_EQ(string->Inquire_AdjacentCMeshSheets().IndexOf(form), 0) << i;
    }
    Expect_CheckPasses(read, "read");

    ASSERT_EQ(sheet->Expand(), Error::No_errors);
    int faces = 0;
    sheet->Inquire_Faces(nullptr, &faces);
    EXPECT_EQ(faces, 4);
    EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);
    RQTest::Expect_Sound(read, "read and expanded");
    read->Delete();
  }
}

// A compressed sheet's form goes with the sheet: killing the sheet takes the form out of
// its strings' lists, and a model with compressed sheets and strings is torn down whole.
TEST(MeshSheetCompressed, CompressedSheetsGoWithTheirForms)
{
  CompressedSquare square;
  ASSERT_EQ(square.sheet->Compress(), Error::No_errors);
  CMeshSheet const* const form = square.sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(square.strings[0]->Inquire_AdjacentCMeshSheets().Size(), 1);
  {
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(square.sheet->Op_Kill(), Error::No_errors);
    EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{});
  }
  for (MeshString const* string : square.strings)
    EXPECT_EQ(string->Inquire_AdjacentCMeshSheets().Size(), 0);

  RQTest::RecordingErrorHandler messages;
  {
    CompressedSquare whole;
    ASSERT_EQ(whole.model->Compress(), Error::No_errors);
  }
  EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{});
}

// A copy of a model holding a compressed sheet has a compressed sheet of its own, whose
// form is a copy belonging to it; the copy expands into its own faces and both models go
// on their own.
TEST(MeshSheetCompressed, CopiesHaveFormsOfTheirOwn)
{
  CompressedSquare square;
  ASSERT_EQ(square.sheet->Compress(), Error::No_errors);
  CMeshSheet* const form = square.sheet->Inquire_CachedCMeshSheet();
  MeshModel* const copy = MeshModel::Downcast(square.model->Copy(false));
  ASSERT_NE(copy, nullptr);
  MeshSheet* const sheet = MeshSheet::Downcast(copy->Inquire_AnySheet());
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet, square.sheet);
  EXPECT_TRUE(sheet->Inquire_Compressed());
  CMeshSheet* const copied = sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, form);
  EXPECT_EQ(copied->Inquire_MeshSheet(), sheet);
  EXPECT_EQ(form->Inquire_MeshSheet(), square.sheet);
  Expect_CheckPasses(copy, "copied");
  ASSERT_EQ(sheet->Expand(), Error::No_errors);
  int faces = 0;
  sheet->Inquire_Faces(nullptr, &faces);
  EXPECT_EQ(faces, 4);
  EXPECT_EQ(square.FaceCount(), 0);
  RQTest::Expect_Sound(copy, "copy expanded");
  copy->Delete();
  EXPECT_TRUE(square.sheet->Inquire_Compressed());
  EXPECT_EQ(square.sheet->Inquire_CachedCMeshSheet(), form);
}

namespace
{

// A sheet of the model with one pentagon of plain vertices, which no element type fits.
MeshSheet* PentagonSheet(RQTest::MeshTestModel& scene)
{
  MeshSheet* const sheet = scene.OpenSheet();
  EntityList<MeshVertex> ring;
  for (int k = 0; k < 5; k++)
    ring.Append(scene.Vertex(Vector3D(std::cos(1.25 * k), std::sin(1.25 * k), 1.0)));
  scene.Face(sheet, ring);
  return sheet;
}

} // namespace

// A sheet that cannot be compressed answers the compressed sheet's code and stays as it
// was; the model goes on with the sheets after it and then leaves its strings alone.
TEST(MeshSheetCompressed, FailedCompressionsLeaveSheetsAndStringsAsTheyWere)
{
  RQTest::MeshTestModel scene(false);
  CMeshServices::Install();
  MeshSheet* const pentagon = PentagonSheet(scene);
  MeshSheet* const quad = scene.OpenSheet();
  EntityList<MeshVertex> ring;
  for (Vector3D const& point : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)})
    ring.Append(scene.Vertex(point));
  EntityList<MeshCoedge> coedges;
  scene.Face(quad, ring, &coedges);
  EntityList<MeshEdge> edges;
  edges.Append(MeshEdge::Downcast(coedges[0]->Inquire_Edge()));
  MeshString* string = nullptr;
  ASSERT_EQ(MeshString::Op_Create(scene.model, edges, &string), Error::No_errors);
  EntityList<Sheet> sheets;
  scene.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 2);
  ASSERT_EQ(sheets[0], pentagon);
  std::multiset<Ring> const rings = Rings(pentagon);
  RQTest::RecordingErrorHandler messages;

  EXPECT_EQ(pentagon->Compress(), Error::Incompressible_meshface);
  EXPECT_FALSE(pentagon->Inquire_Compressed());
  EXPECT_FALSE(pentagon->Inquire_Compressing());
  EXPECT_EQ(pentagon->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_EQ(Rings(pentagon), rings);

  EXPECT_EQ(scene.model->Compress(), Error::Incompressible_meshface);
  EXPECT_FALSE(pentagon->Inquire_Compressed());
  EXPECT_EQ(Rings(pentagon), rings);
  EXPECT_TRUE(quad->Inquire_Compressed());
  EXPECT_FALSE(string->Inquire_Compressed());
  EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{});
  Expect_CheckPasses(scene.model, "partly compressed");
}
