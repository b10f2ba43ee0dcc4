// Tests of the mesh string's compressed paths: compression after the sheets it bounds (and
// the failure of one of them), reuse of the cached compressed string, the sheets of a
// string beside a compressed sheet, the adjacency of strings and compressed sheets through
// XML and binary files and its integrity check, the refusal to link a compressed string,
// the deletion of adjacent compressed sheets with the string, the compressed string's
// records in a compressed sheet's edge cache, and the lists of the strings of a copied
// model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CMeshEdge;
using RQ::CMeshSheet;
using RQ::CMeshString;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshEdge;
using RQ::MeshModel;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

// Two unit squares side by side in sheets of their own, A on [0, 1] x [0, 1] and B on
// [1, 2] x [0, 1] (or, with `pentagon`, a five-sided face that no element fits, its fifth
// corner at (1.5, 1.5)), meeting along the string `shared` from (1, 0) to (1, 1); the
// rest of each sheet's boundary is one string, `outerA` and `outerB`.
struct TwoSheetScene : RQTest::MeshTestModel
{
  MeshSheet* a = nullptr;
  MeshSheet* b = nullptr;
  MeshVertex* v[7] = {};
  MeshString* shared = nullptr;
  MeshString* outerA = nullptr;
  MeshString* outerB = nullptr;

  explicit TwoSheetScene(bool pentagon = false) : MeshTestModel(false)
  {
    RQ::CMeshServices::Install();
    // 0 (0, 0), 1 (1, 0), 2 (2, 0), 3 (0, 1), 4 (1, 1), 5 (2, 1), 6 (1.5, 1.5).
    static constexpr double xy[7][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1.5, 1.5}};
    for (int k = 0; k < 7; k++)
      v[k] = Vertex(Vector3D(xy[k][0], xy[k][1], 0));
    a = OpenSheet();
    b = OpenSheet();
    Face(a, Ring({0, 1, 4, 3}));
    Face(b, pentagon ? Ring({1, 2, 5, 6, 4}) : Ring({1, 2, 5, 4}));
    shared = Chain({1, 4});
    outerA = Chain({4, 3, 0, 1});
    outerB = pentagon ? Chain({1, 2, 5, 6, 4}) : Chain({1, 2, 5, 4});
  }

  EntityList<MeshVertex> Ring(std::vector<int> const& corners) const
  {
    EntityList<MeshVertex> ring;
    for (int k : corners)
      ring.Append(v[k]);
    return ring;
  }
  // The string of the edges joining the listed vertices in order.
  MeshString* Chain(std::vector<int> const& corners)
  {
    EntityList<MeshEdge> edges;
    for (std::size_t k = 1; k < corners.size(); k++)
      edges.Append(RQTest::MeshSquareSheet::Joining(v[corners[k - 1]], v[corners[k]]));
    MeshString* string = nullptr;
    EXPECT_EQ(MeshString::Op_Create(model, edges, &string), Error::No_errors);
    return string;
  }
};

int EdgeCount(MeshString const* string)
{
  int count = 0;
  string->Inquire_Edges(nullptr, &count);
  return count;
}

std::vector<RQ::Sheet*> Sheets(MeshString const* string)
{
  EntityList<RQ::Sheet> sheets;
  string->Inquire_Sheets(&sheets, nullptr);
  return std::vector<RQ::Sheet*>(sheets.begin(), sheets.end());
}

std::vector<CMeshSheet*> Adjacent(MeshString const* string)
{
  EntityList<CMeshSheet> const& list = string->Inquire_AdjacentCMeshSheets();
  return std::vector<CMeshSheet*>(list.begin(), list.end());
}

std::vector<MeshString*> Strings(CMeshSheet const* sheet)
{
  EntityList<MeshString> strings;
  sheet->Inquire_Strings(&strings, nullptr);
  return std::vector<MeshString*>(strings.begin(), strings.end());
}

} // namespace

// Compressing the shared string compresses both sheets first, then the string: no edges
// are left, the sorted edges are none and the vertices come from the compressed string;
// the string lists the compressed sheets in the order they were compressed, which is the
// order of its sheets. Expanding brings the edge back and keeps the cached form, which
// the next compression takes up again instead of building another.
TEST(MeshStringCompressed, CompressesAfterItsSheetsAndReusesTheCachedString)
{
  TwoSheetScene scene;
  std::vector<RQ::Sheet*> const order = Sheets(scene.shared);
  ASSERT_EQ(order.size(), 2u);
  ASSERT_EQ(scene.shared->Compress(), Error::No_errors);
  EXPECT_TRUE(scene.a->Inquire_Compressed());
  EXPECT_TRUE(scene.b->Inquire_Compressed());
  ASSERT_TRUE(scene.shared->Inquire_Compressed());
  EXPECT_FALSE(scene.outerA->Inquire_Compressed());
  CMeshString* const cached = scene.shared->Inquire_CachedCMeshString();
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(EdgeCount(scene.shared), 0);
  EntityList<RQ::Edge> sorted;
  sorted.Append(nullptr);
  scene.shared->Inquire_SortedEdges(&sorted, nullptr);
  EXPECT_EQ(sorted.Size(), 0);
  int count = -1;
  scene.shared->Inquire_SortedEdges(nullptr, &count);
  EXPECT_EQ(count, 0);
  EntityList<RQ::Vertex> vertices;
  scene.shared->Inquire_SortedVertices(&vertices, nullptr);
  EXPECT_EQ(std::vector<RQ::Vertex*>(vertices.begin(), vertices.end()),
            (std::vector<RQ::Vertex*>{scene.v[1], scene.v[4]}));
  // The string lists both compressed sheets, and each of them the string.
  std::vector<CMeshSheet*> forms;
  for (RQ::Sheet* sheet : order)
    forms.push_back(MeshSheet::Downcast(sheet)->Inquire_CachedCMeshSheet());
  EXPECT_EQ(Adjacent(scene.shared), forms);
  for (CMeshSheet* form : forms)
  {
    ASSERT_NE(form, nullptr);
    std::vector<MeshString*> const strings = Strings(form);
    EXPECT_EQ(std::count(strings.begin(), strings.end(), scene.shared), 1);
  }
  EXPECT_EQ(Sheets(scene.shared), order);

  ASSERT_EQ(scene.shared->Expand(), Error::No_errors);
  EXPECT_FALSE(scene.shared->Inquire_Compressed());
  EXPECT_EQ(scene.shared->Inquire_CachedCMeshString(), cached);
  EXPECT_EQ(EdgeCount(scene.shared), 1);

  ASSERT_EQ(scene.shared->Compress(), Error::No_errors);
  EXPECT_TRUE(scene.shared->Inquire_Compressed());
  EXPECT_EQ(scene.shared->Inquire_CachedCMeshString(), cached);
  EXPECT_EQ(EdgeCount(scene.shared), 0);
}

// Sheet B's pentagon cannot be compressed: the string's compression answers that failure
// and leaves the string as it was, with its edge and without a compressed form; a sheet
// compressed before B was tried stays compressed, one after B is not tried.
TEST(MeshStringCompressed, ASheetThatFailsLeavesTheStringUncompressed)
{
  TwoSheetScene scene(true);
  std::vector<RQ::Sheet*> const order = Sheets(scene.shared);
  ASSERT_EQ(order.size(), 2u);
  ASSERT_EQ(std::count(order.begin(), order.end(), scene.b), 1);
  Error const error = scene.shared->Compress();
  EXPECT_NE(error, Error::No_errors);
  EXPECT_FALSE(scene.shared->Inquire_Compressed());
  EXPECT_FALSE(scene.shared->Inquire_Compressing());
  EXPECT_EQ(scene.shared->Inquire_CachedCMeshString(), nullptr);
  EXPECT_EQ(EdgeCount(scene.shared), 1);
  EXPECT_TRUE(Adjacent(scene.shared).size() <= 1u);
  bool const aFirst = order[0] == scene.a;
  EXPECT_EQ(scene.a->Inquire_Compressed(), aFirst);
  EXPECT_FALSE(scene.b->Inquire_Compressed());
  EXPECT_EQ(scene.b->Inquire_CachedCMeshSheet(), nullptr);
}

// With B compressed, the shared string reaches A through its coedges and B (which has no
// faces left) through its adjacent compressed sheet: each once, A first; the count mode
// counts the same.
TEST(MeshStringCompressed, SheetsBesideACompressedSheetAreListedOnceInOrder)
{
  TwoSheetScene scene;
  ASSERT_EQ(scene.b->Compress(), Error::No_errors);
  ASSERT_TRUE(scene.b->Inquire_Compressed());
  EXPECT_EQ(Adjacent(scene.shared), std::vector<CMeshSheet*>{scene.b->Inquire_CachedCMeshSheet()});
  EXPECT_EQ(Sheets(scene.shared), (std::vector<RQ::Sheet*>{scene.a, scene.b}));
  int count = 0;
  scene.shared->Inquire_Sheets(nullptr, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Sheets(scene.outerB), std::vector<RQ::Sheet*>{scene.b});
  EXPECT_EQ(Sheets(scene.outerA), std::vector<RQ::Sheet*>{scene.a});
}

// Linking a compressed string is refused with its message; neither the string's list nor
// the compressed sheets' lists change.
TEST(MeshStringCompressed, UpdateOnACompressedStringLogsAndChangesNothing)
{
  TwoSheetScene scene;
  ASSERT_EQ(scene.shared->Compress(), Error::No_errors);
  CMeshSheet* const ca = scene.a->Inquire_CachedCMeshSheet();
  CMeshSheet* const cb = scene.b->Inquire_CachedCMeshSheet();
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  std::vector<CMeshSheet*> const adjacent = Adjacent(scene.shared);
  std::vector<MeshString*> const ofA = Strings(ca);
  std::vector<MeshString*> const ofB = Strings(cb);
  RecordingErrorHandler log;
  scene.shared->Update_AdjacentCMeshSheets();
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "MeshString::Update_AdjacentCMeshSheets:  MUST call while MeshSheet is not compressed!\n"});
  EXPECT_EQ(Adjacent(scene.shared), adjacent);
  EXPECT_EQ(Strings(ca), ofA);
  EXPECT_EQ(Strings(cb), ofB);
}

// A string made beside a sheet after the sheet's compressed form registered with its
// strings is linked by Update_AdjacentCMeshSheets, both ways and once: a second call
// changes nothing and logs nothing; its sheets list the sheet once. (The compressed form is made for the sheet without
// compressing it, so the sheet keeps its faces and the string reaches it through them.)
TEST(MeshStringCompressed, UpdateLinksAStringWithItsCompressedSheetOnce)
{
  RQTest::MeshSquareSheet square;
  RQ::CMeshServices::Install();
  CMeshSheet* const form = CMeshSheet::Create(square.sheet);
  ASSERT_TRUE(square.sheet->Inquire_Compressed());
  EntityList<MeshEdge> inner(RQTest::MeshSquareSheet::Joining(square.Centre(), square.vertices[1][0]));
  MeshString* made = nullptr;
  ASSERT_EQ(MeshString::Op_Create(square.model, inner, &made), Error::No_errors);
  EXPECT_TRUE(Adjacent(made).empty());
  RecordingErrorHandler log;
  for (int round = 0; round < 2; round++)
  {
    SCOPED_TRACE(round);
    made->Update_AdjacentCMeshSheets();
    EXPECT_EQ(Adjacent(made), std::vector<CMeshSheet*>{form});
    std::vector<MeshString*> const strings = Strings(form);
    ASSERT_EQ(strings.size(), 5u);
    EXPECT_EQ(strings.back(), made);
    // The sheet, reached both through the faces and through its form, is listed once.
    EXPECT_EQ(Sheets(made), std::vector<RQ::Sheet*>{square.sheet});
  }
  EXPECT_TRUE(log.Texts("error").empty());
  form->Delete();
  EXPECT_TRUE(Adjacent(made).empty());
  EXPECT_FALSE(square.sheet->Inquire_Compressed());
}

// Deleting a string deletes the compressed sheets it lists: the square sheet loses its
// compressed form (and its flag) and the sheet's other strings their entries.
TEST(MeshStringCompressed, DeletingAStringDeletesItsAdjacentCompressedSheets)
{
  RQTest::MeshSquareSheet square;
  RQ::CMeshServices::Install();
  CMeshSheet* const form = CMeshSheet::Create(square.sheet);
  ASSERT_EQ(square.sheet->Inquire_CachedCMeshSheet(), form);
  for (MeshString* string : square.strings)
    ASSERT_EQ(Adjacent(string), std::vector<CMeshSheet*>{form});
  ASSERT_EQ(square.strings[0]->Op_Kill(true), Error::No_errors);
  EXPECT_EQ(square.sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_FALSE(square.sheet->Inquire_Compressed());
  for (int i = 1; i < 4; i++)
    EXPECT_TRUE(Adjacent(square.strings[i]).empty());
}

namespace
{

// The reader of the mesh records and of the compressed forms.
class CompressedFileReader : public RQTest::MeshFileReader
{
public:
  explicit CompressedFileReader(RQ::DataStream* stream) : MeshFileReader(stream)
  {
    Register_EntityReader("CMeshSheet", &CMeshSheet::Read_Native);
    Register_EntityReader("CMeshString", &CMeshString::Read_Native);
  }
};

// One record of an XML text: its UID and the positions and texts of its fields.
struct XmlRecord
{
  std::string uid;
  std::vector<std::size_t> at;
  std::vector<std::string> fields;
};

std::vector<XmlRecord> XmlRecords(std::string const& text, std::string const& name)
{
  std::vector<XmlRecord> records;
  std::string const open = "<" + name + " UID=\"";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
  {
    XmlRecord record;
    std::size_t const uidStart = at + open.size();
    record.uid = text.substr(uidStart, text.find('"', uidStart) - uidStart);
    std::size_t const end = text.find("</" + name + ">", at);
    for (std::size_t k = text.find('>', at) + 1; k < end;)
    {
      while (k < end && std::isspace(static_cast<unsigned char>(text[k])))
        k++;
      std::size_t const start = k;
      while (k < end && !std::isspace(static_cast<unsigned char>(text[k])))
        k++;
      if (k > start)
      {
        record.at.push_back(start);
        record.fields.push_back(text.substr(start, k - start));
      }
    }
    records.push_back(record);
  }
  return records;
}

// The record of the given UID among `records`, or null.
XmlRecord const* WithUID(std::vector<XmlRecord> const& records, std::string const& uid)
{
  for (XmlRecord const& record : records)
    if (record.uid == uid)
      return &record;
  return nullptr;
}

// The read string that lists two compressed sheets, or null.
MeshString* SharedString(MeshModel const* model)
{
  EntityList<RQ::String> strings;
  model->Inquire_Strings(&strings, nullptr);
  for (RQ::String* s : strings)
    if (MeshString* const string = MeshString::Downcast(s))
      if (string->Inquire_AdjacentCMeshSheets().Size() == 2)
        return string;
  return nullptr;
}

bool HasVertexAt(CMeshSheet const* sheet, Vector3D const& point)
{
  EntityList<MeshVertex> vertices;
  sheet->Inquire_Vertices(&vertices, nullptr);
  for (MeshVertex* vertex : vertices)
    if (vertex->Inquire_Point().Is_Equal(point, 1e-12))
      return true;
  return false;
}

// Reads the file back; the model read, or null.
MeshModel* ReadBack(std::string const& path, bool ascii)
{
  RQTest::FileStream in(path, ascii, false);
  CompressedFileReader reader(in.Get());
  EntityList<RQ::Entity> result;
  EXPECT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  for (RQ::Entity* entity : result)
    if (MeshModel* const model = MeshModel::Downcast(entity))
      return model;
  return nullptr;
}

} // namespace

// Both sheets compressed, the shared string is written with its two compressed sheets:
// Int32 2 and their UIDs (of the two compressed-sheet records, A's first) right before the
// parent's UID. Read back from XML and from binary, the read string lists the two read
// compressed sheets in that order, each of which lists the read string after the model's
// post-read step, and the outer strings list one each.
TEST(MeshStringCompressed, AdjacencyListsComeBackFromXmlAndBinaryFiles)
{
  varntest::ScratchFolder const folder("rq_mesh_string_adjacency");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    TwoSheetScene scene;
    ASSERT_EQ(scene.a->Compress(), Error::No_errors);
    ASSERT_EQ(scene.b->Compress(), Error::No_errors);
    ASSERT_EQ(Adjacent(scene.shared).size(), 2u);
    std::string const path = folder.file(ascii ? "two.xml" : "two.bin");
    EntityList<RQ::Entity> written(scene.model);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);
    if (ascii)
    {
      std::string const text = RQTest::File_Contents(path);
      std::vector<XmlRecord> const strings = XmlRecords(text, "MeshString");
      std::vector<XmlRecord> const forms = XmlRecords(text, "CMeshSheet");
      std::vector<XmlRecord> const sheets = XmlRecords(text, "MeshSheet");
      ASSERT_EQ(forms.size(), 2u);
      XmlRecord const* shared = nullptr;
      for (XmlRecord const& record : strings)
        if (record.fields.size() >= 6 && record.fields[record.fields.size() - 6] == "2")
          shared = &record;
      ASSERT_NE(shared, nullptr);
      std::size_t const n = shared->fields.size();
      EXPECT_EQ(shared->fields[n - 3], "0"); // no mesh parent
      XmlRecord const* first = WithUID(forms, shared->fields[n - 5]);
      XmlRecord const* second = WithUID(forms, shared->fields[n - 4]);
      ASSERT_NE(first, nullptr);
      ASSERT_NE(second, nullptr);
      ASSERT_FALSE(first->fields.empty());
      ASSERT_FALSE(second->fields.empty());
      // Each compressed sheet names its mesh sheet first: A, then B.
      XmlRecord const* sheetOfFirst = WithUID(sheets, first->fields[0]);
      XmlRecord const* sheetOfSecond = WithUID(sheets, second->fields[0]);
      ASSERT_NE(sheetOfFirst, nullptr);
      ASSERT_NE(sheetOfSecond, nullptr);
      EXPECT_NE(sheetOfFirst, sheetOfSecond);
      EXPECT_LT(text.find("<MeshSheet UID=\"" + sheetOfFirst->uid),
                text.find("<MeshSheet UID=\"" + sheetOfSecond->uid));
    }
    MeshModel* const read = ReadBack(path, ascii);
    ASSERT_NE(read, nullptr);
    MeshString* const string = SharedString(read);
    ASSERT_NE(string, nullptr);
    std::vector<CMeshSheet*> const adjacent = Adjacent(string);
    ASSERT_EQ(adjacent.size(), 2u);
    for (CMeshSheet* form : adjacent)
    {
      ASSERT_NE(form, nullptr);
      EXPECT_NE(form, scene.a->Inquire_CachedCMeshSheet());
      EXPECT_NE(form, scene.b->Inquire_CachedCMeshSheet());
      ASSERT_NE(form->Inquire_MeshSheet(), nullptr);
      EXPECT_TRUE(form->Inquire_MeshSheet()->Inquire_Compressed());
      EXPECT_EQ(form->Inquire_MeshSheet()->Inquire_CachedCMeshSheet(), form);
      std::vector<MeshString*> const strings = Strings(form);
      EXPECT_EQ(strings.size(), 2u);
      EXPECT_EQ(std::count(strings.begin(), strings.end(), string), 1);
    }
    // A's form (around the origin) comes first, B's (around (2, 0)) second.
    EXPECT_TRUE(HasVertexAt(adjacent[0], Vector3D(0, 0, 0)));
    EXPECT_TRUE(HasVertexAt(adjacent[1], Vector3D(2, 0, 0)));
    EXPECT_EQ(Sheets(string), (std::vector<RQ::Sheet*>{adjacent[0]->Inquire_MeshSheet(),
                                                      adjacent[1]->Inquire_MeshSheet()}));
    EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
    read->Delete();
  }
}

// The string that has a mesh parent (the shared one in these files), or null.
MeshString* ParentedString(MeshModel const* model)
{
  EntityList<RQ::String> strings;
  model->Inquire_Strings(&strings, nullptr);
  for (RQ::String* s : strings)
    if (MeshString* const string = MeshString::Downcast(s))
      if (string->Inquire_MeshParent())
        return string;
  return nullptr;
}

// Files whose shared string lists a compressed sheet twice (B's entry replaced by A's),
// or lists A's form after A was expanded again (the entry put back into the file): the
// string's check reports that one finding with Invalid_topology and nothing else.
TEST(MeshStringCompressed, CheckReportsATwiceListedOrUncompressedSheetsForm)
{
  varntest::ScratchFolder const folder("rq_mesh_string_adjacency_check");
  struct Case
  {
    char const* name;
    bool expandA;
    std::string finding;
  };
  std::vector<Case> const cases = {
    {"listed twice", false, " appears more than once in list of adjacent CMeshSheets!\n"},
    {"uncompressed sheet", true, " that is cached for uncompressed Mesh Sheet "},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TwoSheetScene scene;
    // The parent marks the shared string's record and the read string.
    ASSERT_EQ(scene.shared->Attach_MeshParent(scene.outerA), Error::No_errors);
    ASSERT_EQ(scene.a->Compress(), Error::No_errors);
    ASSERT_EQ(scene.b->Compress(), Error::No_errors);
    if (c.expandA)
    {
      ASSERT_EQ(scene.a->Expand(), Error::No_errors);
      ASSERT_NE(scene.a->Inquire_CachedCMeshSheet(), nullptr);
    }
    ASSERT_EQ(Adjacent(scene.shared).size(), c.expandA ? 1u : 2u);
    std::string const path = folder.file(std::string(c.name) + ".xml");
    EntityList<RQ::Entity> written(scene.model);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
    std::string text = RQTest::File_Contents(path);
    XmlRecord const* shared = nullptr;
    std::vector<XmlRecord> const strings = XmlRecords(text, "MeshString");
    for (XmlRecord const& record : strings)
      if (record.fields.size() >= 5 && record.fields[record.fields.size() - 3] != "0")
        shared = &record;
    ASSERT_NE(shared, nullptr);
    std::size_t const n = shared->fields.size();
    if (!c.expandA)
    {
      // ... 2 uA uB parent form flag: B's UID gives way to A's.
      ASSERT_EQ(shared->fields[n - 6], "2");
      text.replace(shared->at[n - 4], shared->fields[n - 4].size(), shared->fields[n - 5]);
    }
    else
    {
      // ... 1 uB parent form flag: A's form (the form UID of the sheet record whose flag
      // is clear, spelt as the string's) goes back in front of B's.
      ASSERT_EQ(shared->fields[n - 5], "1");
      std::string formOfA;
      for (XmlRecord const& sheet : XmlRecords(text, "MeshSheet"))
        if (sheet.fields.size() >= 3 && sheet.fields.back() == shared->fields.back())
          formOfA = sheet.fields[sheet.fields.size() - 2];
      ASSERT_FALSE(formOfA.empty());
      ASSERT_NE(formOfA, "0");
      text.replace(shared->at[n - 4], shared->fields[n - 4].size(), formOfA + " " + shared->fields[n - 4]);
      text.replace(shared->at[n - 5], 1, "2");
    }
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << text;
    }
    MeshModel* const read = ReadBack(path, true);
    ASSERT_NE(read, nullptr);
    MeshString* const string = ParentedString(read);
    ASSERT_NE(string, nullptr);
    ASSERT_EQ(string->Inquire_AdjacentCMeshSheets().Size(), 2);
    RecordingErrorHandler log;
    EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::Invalid_topology);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("INTERNAL ERROR:  MeshString::Check_Integrity:  ", 0), 0u);
    EXPECT_NE(errors[0].find(c.finding), std::string::npos) << errors[0];
    read->Delete();
  }
}

// A compressed string's records enter an edge cache as boundary edges of the string even
// when only existing entries are to take a string (a plain string's edges then do not);
// and the cache of a compressed sheet beside the compressed shared string holds its
// record with the string set, next to the sheet's face.
TEST(MeshStringCompressed, EdgeCachesHoldTheCompressedStringsRecords)
{
  TwoSheetScene scene;
  ASSERT_EQ(scene.shared->Compress(), Error::No_errors);
  CMeshSheet* const ca = scene.a->Inquire_CachedCMeshSheet();
  ASSERT_NE(ca, nullptr);
  ca->Flush_CMeshEdgeCache();
  RQ::Array<CMeshEdge const*> records;
  ASSERT_EQ(scene.shared->Inquire_CachedCMeshString()->Inquire_CMeshEdges(&records), 1);
  bool reversed = false;
  CMeshEdge const key = records[0]->Create_KeyCMeshEdge(&reversed, false);
  CMeshEdge::NeighborFaces const entry = ca->Inquire_CMeshEdgeCache().hash_.Value(key);
  EXPECT_EQ(entry.boundaryString, scene.shared);
  EXPECT_TRUE((entry.forwardFace != nullptr) != (entry.reverseFace != nullptr));

  struct Case
  {
    char const* name;
    MeshString* string;
    int entries;
  };
  Case const cases[] = {{"compressed", scene.shared, 1}, {"plain", scene.outerA, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Hash<CMeshEdge, CMeshEdge::NeighborFaces> table(&CMeshEdge::Key_Hash);
    ASSERT_EQ(CMeshSheet::CMeshEdgeHash_Insert_MeshString(&table, c.string, true), Error::No_errors);
    EXPECT_EQ(table.Size(), c.entries);
    if (c.entries == 1)
    {
      EXPECT_EQ(table.Value(key).boundaryString, scene.shared);
    }
  }
}

// A copy of the model, shared or not, with the sheets alone or the strings too compressed:
// every copied string lists the copies' compressed sheets, never the original's, so that
// deleting the copy (whose strings delete the compressed sheets they list) leaves the
// original model compressed and sound.
TEST(MeshStringCompressed, CopiedStringsListTheCopiedCompressedSheets)
{
  for (bool share : {false, true})
    for (bool strings : {false, true})
    {
      SCOPED_TRACE(std::string(share ? "shared" : "unshared") + (strings ? ", strings compressed" : ""));
      TwoSheetScene scene;
      ASSERT_EQ(strings ? scene.model->Compress() : scene.b->Compress(), Error::No_errors);
      std::vector<CMeshSheet*> const originals = {scene.a->Inquire_CachedCMeshSheet(),
                                                  scene.b->Inquire_CachedCMeshSheet()};
      MeshModel* const copy = MeshModel::Downcast(scene.model->Copy(share));
      ASSERT_NE(copy, nullptr);
      EntityList<RQ::Sheet> copiedSheets;
      copy->Inquire_Sheets(&copiedSheets, nullptr);
      int listed = 0;
      EntityList<RQ::String> copied;
      copy->Inquire_Strings(&copied, nullptr);
      for (RQ::String* s : copied)
        for (CMeshSheet* form : Adjacent(MeshString::Downcast(s)))
        {
          ++listed;
          ASSERT_NE(form, nullptr);
          EXPECT_EQ(std::count(originals.begin(), originals.end(), form), 0);
          EXPECT_GE(copiedSheets.IndexOf(form->Inquire_MeshSheet()), 0);
        }
      // B's form lies on its two strings; A's, when compressed, on its two as well.
      EXPECT_EQ(listed, strings ? 4 : 2);
      copy->Delete();
      EXPECT_TRUE(scene.b->Inquire_Compressed());
      EXPECT_EQ(scene.b->Inquire_CachedCMeshSheet(), originals[1]);
      EXPECT_EQ(Adjacent(scene.shared).size(), strings ? 2u : 1u);
      RecordingErrorHandler log;
      EXPECT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
      EXPECT_TRUE(log.Texts("error").empty());
    }
}
