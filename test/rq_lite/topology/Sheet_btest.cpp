// Tests of sheets: placement between shells (with the shell made for a sheet placed in an
// empty model), reversal of the sides, the face ring, the box cache with its statuses, the
// integrity check of the shells' signs and regions, the record with its box, and the
// reversal of the faces that run against the rest of the sheet.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "rq/object/EntitySupportScanner.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/FaceMeshTestScene.h"
#include "rq_lite/topology/RecordReadBack.h"
#include "rq_lite/topology/ShellTestScene.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Shell;
using RQTest::ShellScene;
using RQTest::TestSheet;
using RQTest::TestShell;

namespace
{

RQ::IntervalVector3D Box(double x0, double x1, double y0, double y1, double z0, double z1)
{
  return RQ::IntervalVector3D(RQ::Interval(x0, x1), RQ::Interval(y0, y1), RQ::Interval(z0, z1));
}

// Compares the bounds exactly, with no tolerance. This also works for the invalid box, whose
// minimum lies above its maximum.
void ExpectBox(RQ::IntervalVector3D const& got, RQ::IntervalVector3D const& expected)
{
  for (int axis = 0; axis < 3; axis++)
  {
    EXPECT_EQ(got[axis].Min(), expected[axis].Min()) << axis;
    EXPECT_EQ(got[axis].Max(), expected[axis].Max()) << axis;
  }
}

// A set forgets order and repeats, so a test that must rule out duplicates also compares the
// list's size.
template<class T>
std::set<T*> AsSet(RQ::EntityList<T> const& list)
{
  std::set<T*> set;
  for (int i = 0; i < list.Size(); i++)
    set.insert(list[i]);
  return set;
}

// Copies the shell's sheets in ring order, so that a comparison with an expected vector checks the
// order and the absence of repeats as well.
std::vector<RQ::Sheet*> Sheets(RQ::Shell const* shell)
{
  RQ::EntityList<RQ::Sheet> sheets;
  shell->Inquire_Sheets(&sheets, nullptr);
  return std::vector<RQ::Sheet*>(sheets.Data(), sheets.Data() + sheets.Size());
}

} // namespace

TEST(Sheet, CreationFindsOrMakesTheShellOfTheFirstRegion)
{
  ShellScene scene;
  // No shell yet: one is made, without a sign, and holds the sheet once by both sides.
  TestSheet* const first = scene.Sheet(nullptr, nullptr);
  Shell* const made = first->Inquire_Shell(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(first->Inquire_Shell(false), made);
  EXPECT_EQ(made->Inquire_Region(), scene.outside);
  EXPECT_EQ(scene.outside->Inquire_FirstShell(), made);
  // The cached value is read instead of asking for the sign, since an inquiry might compute one.
  EXPECT_EQ(static_cast<TestShell*>(made)->Test_CachedSign(), Shell::SIGN_UNKNOWN);
  EXPECT_EQ(Sheets(made), std::vector<RQ::Sheet*>{first});
  // A missing side takes that shell; a given side is kept.
  TestShell* const inner = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
  TestSheet* const half = scene.Sheet(nullptr, inner);
  EXPECT_EQ(half->Inquire_Shell(true), made);
  EXPECT_EQ(half->Inquire_Shell(false), inner);
  EXPECT_EQ(Sheets(made), (std::vector<RQ::Sheet*>{first, half}));
  int shells = 0;
  scene.model->Inquire_Shells(nullptr, &shells);
  // The made shell and the inner one: placing the second sheet reused the first shell instead of
  // making a third.
  EXPECT_EQ(shells, 2);
}

TEST(Sheet, ReversalSwapsTheSidesAndKeepsOneShellSheetsOnce)
{
  ShellScene scene;
  TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const in = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
  // The wall separates two shells and the fin has one shell on both sides. Reversal has to move
  // the wall between the rings, but must not list the fin twice or drop it.
  TestSheet* const wall = scene.Sheet(out, in);
  TestSheet* const fin = scene.Sheet(out, out);
  ASSERT_EQ(wall->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(wall->Inquire_Shell(true), in);
  EXPECT_EQ(wall->Inquire_Shell(false), out);
  ASSERT_EQ(fin->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(fin->Inquire_Shell(true), out);
  EXPECT_EQ(fin->Inquire_Shell(false), out);
  // The wall's front came back after the first sheet of the ring.
  EXPECT_EQ(Sheets(out), (std::vector<RQ::Sheet*>{fin, wall}));
  EXPECT_EQ(Sheets(in), std::vector<RQ::Sheet*>{wall});
  int oriented = 0;
  out->Inquire_OrientedSheets(nullptr, nullptr, &oriented);
  // Counted by sides, the fin is held twice and the wall once, although the plain sheet list has
  // two entries.
  EXPECT_EQ(oriented, 3);
}

TEST(Sheet, BoxIsTheUnionOfTheFacesAndIsCachedUntilReset)
{
  // What a test face answers when the sheet asks for its box: the box itself and the status
  // returned with it.
  struct FaceBox
  {
    RQ::IntervalVector3D box;
    Error status;
  };
  RQ::IntervalVector3D const none = RQ::IntervalVector3D::Invalid();
  struct Case
  {
    char const* name;
    std::vector<FaceBox> faces;
    RQ::IntervalVector3D box;
    Error status;
  };
  // In the two-box case x runs from min(0, -1) to max(1, 0.5), giving [-1, 1], and y and z
  // likewise give [0, 3] and [0, 1]. In the status case the later No_errors does not clear
  // Invalid_topology, and the face that set it adds no box. No_extents appears when there is
  // neither a box nor a failing status.
  Case const cases[] = {
    {"no faces", {}, none, Error::No_extents},
    {"faces without boxes", {{none, Error::No_errors}, {none, Error::No_errors}}, none, Error::No_extents},
    {"two boxes",
     {{Box(0, 1, 0, 1, 0, 1), Error::No_errors}, {Box(-1, 0.5, 2, 3, 0.25, 0.5), Error::No_errors}},
     Box(-1, 1, 0, 3, 0, 1), Error::No_errors},
    {"the last status stands, merged or not",
     {{Box(0, 1, 0, 1, 0, 1), Error::Invalid_entity}, {none, Error::Invalid_topology}, {Box(2, 3, 2, 3, 2, 3), Error::No_errors}},
     Box(0, 3, 0, 3, 0, 3), Error::Invalid_topology},
    {"a status without any box", {{none, Error::Invalid_entity}}, none, Error::Invalid_entity},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    TestSheet* const sheet = scene.Sheet(nullptr, nullptr);
    for (FaceBox const& face : c.faces)
      scene.BoxFace(sheet, face.box, face.status);
    // Starts as the unit box, so the cases that expect an invalid box fail if the inquiry leaves
    // its argument alone.
    RQ::IntervalVector3D box = RQ::IntervalVector3D::Unit();
    EXPECT_EQ(sheet->Inquire_ExtentBox(box), c.status);
    ExpectBox(box, c.box);
    // The result is cached even when it is a failure or an invalid box; the status has to be kept
    // with it.
    ASSERT_NE(sheet->Test_CachedBox(), nullptr);
    // A transform drops the cached box; the next inquiry computes it again.
    EXPECT_EQ(sheet->Test_InternalTransform(), Error::No_errors);
    EXPECT_EQ(sheet->Test_CachedBox(), nullptr);
    EXPECT_EQ(sheet->Inquire_ExtentBox(box), c.status);
  }
}

TEST(Sheet, IntegrityCheckJudgesTheShellsOnBothSides)
{
  using Sign = Shell::Sign;
  struct Case
  {
    char const* name;
    Sign front;
    Sign back;
    Error expected;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  // Builds the three error lines in the order the check reports them: the headline, then the front
  // and the back shell's sign.
  auto signs = [](char const* front, char const* back) {
    return std::vector<std::string>{"Shells adjacent to Sheet have invalid sign combinations!!\n",
                                    std::string("      - Shell on front of Sheet - ") + front + "\n",
                                    std::string("      - Shell on back of Sheet  - ") + back + "\n"};
  };
  // None of the sheets here gets a face, so this warning accompanies every case, including those
  // that pass.
  std::vector<std::string> const faceless{"Sheet contains no Faces!\n"};
  std::vector<std::string> pointsAway{"Sheet points away from infinite Shell and into finite Shell!\n",
                                      "Sheet contains no Faces!\n"};
  // Two positive shells pass, and so does a negative front with a positive back. The opposite
  // pair, positive in front and negative behind, also passes but adds a warning ahead of the one
  // about faces. Two negative shells, or an open one beside an unknown one, are errors.
  Case const cases[] = {
    {"outside in front, inside behind", Shell::SIGN_NEGATIVE, Shell::SIGN_POSITIVE, Error::No_errors, {}, faceless},
    {"between two positive shells", Shell::SIGN_POSITIVE, Shell::SIGN_POSITIVE, Error::No_errors, {}, faceless},
    {"pointing into the finite side", Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE, Error::No_errors, {}, pointsAway},
    {"negative on both sides", Shell::SIGN_NEGATIVE, Shell::SIGN_NEGATIVE, Error::Invalid_topology,
     signs("negative", "negative"), faceless},
    {"open and unknown", Shell::SIGN_OPEN, Shell::SIGN_UNKNOWN, Error::Invalid_topology, signs("open", "unknown"),
     faceless},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    // The shells lie in different regions, so the signs are the one thing that can fail; two
    // shells of one region are a fault of their own, covered further down.
    TestShell* const front = scene.Shell(scene.outside, c.front);
    TestShell* const back = scene.Shell(scene.Region(), c.back);
    TestSheet* const sheet = scene.Sheet(front, back);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(sheet->Test_Check(scene.model), c.expected);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
  }

  // Faults of the shells' places.
  struct Place
  {
    char const* name;
    // Makes the faulty sheet in the given scene and stores, through the second argument, the model
    // the check is to be run against.
    std::function<TestSheet*(ShellScene&, RQ::Model const**)> build;
    std::vector<std::string> errors;
  };
  Place const places[] = {
    {"a side without shell",
     [](ShellScene& s, RQ::Model const** m) {
       TestSheet* const sheet = s.Sheet(s.Shell(s.outside, Shell::SIGN_NEGATIVE), s.Shell(s.Region(), Shell::SIGN_POSITIVE));
       // The fault has to be made afterwards: passing a null shell at creation would not leave a
       // gap, because a missing side is filled with the region's first shell.
       sheet->Test_RemoveFromShell(false);
       *m = s.model;
       return sheet;
     },
     {"Sheet not connected to a Shell!\n"}},
    {"two shells of one region",
     [](ShellScene& s, RQ::Model const** m) {
       RQTest::TestRegion* const region = s.Region();
       *m = s.model;
       // The sign pair is a valid one, so the shared region is the only error expected.
       return s.Sheet(s.Shell(region, Shell::SIGN_NEGATIVE), s.Shell(region, Shell::SIGN_POSITIVE));
     },
     {"Sheet adjacent to two different Shells in the same Region!!\n"}},
    {"checked against another model",
     [](ShellScene& s, RQ::Model const** m) {
       // Static, because the check runs after the lambda has returned and still needs the model's
       // address.
       static RQTest::TestModel const other;
       *m = &other;
       return s.Sheet(s.Shell(s.outside, Shell::SIGN_NEGATIVE), s.Shell(s.Region(), Shell::SIGN_POSITIVE));
     },
     {"stm_p_ invalid!\n"}},
  };
  for (Place const& p : places)
  {
    SCOPED_TRACE(p.name);
    ShellScene scene;
    RQ::Model const* model = nullptr;
    TestSheet* const sheet = p.build(scene, &model);
    // Starts recording once the sheet is built, which keeps messages from the setup out of the
    // comparison.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(sheet->Test_Check(model), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), p.errors);
    // The missing faces are still reported, so the check does not stop at the first fault it
    // finds.
    EXPECT_EQ(log.Texts("warning"), faceless);
  }
}

TEST(Sheet, RecordWritesOnlyACachedBox)
{
  varntest::ScratchFolder const folder("rq_topology_sheet");
  struct Case
  {
    char const* name;
    bool cached;
    bool ascii;
  };
  Case const cases[] = {
    {"box never asked, XML", false, true},
    {"box never asked, binary", false, false},
    {"cached box, XML", true, true},
    {"cached box, binary", true, false},
  };
  // Every bound is a binary fraction or a whole number, so the text and the binary form can both
  // return it exactly and the comparison needs no tolerance.
  RQ::IntervalVector3D const box = Box(-1.5, 2, 0.25, 0.5, 3, 7);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestSheet* const sheet = new TestSheet();
    if (c.cached)
    {
      RQ::EntityExtentBox value;
      value.box = box;
      // An error status is stored on purpose: it differs from the No_errors expected after
      // reading, which shows that the file does not carry it.
      value.error = Error::Invalid_entity;
      sheet->Test_AssignCachedBox(value);
    }
    // A model carries the sheet into the file.
    RQTest::TestModel* const holder = new RQTest::TestModel();
    holder->testSupport.Append(sheet);
    RQ::EntityList<RQ::Entity> written(holder);
    std::string const path = folder.file(c.ascii ? "sheet.xml" : "sheet.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, c.ascii), Error::No_errors);
    // Writing never computes a box: without one the record holds [1, 0] on each axis.
    EXPECT_EQ(sheet->Test_CachedBox() != nullptr, c.cached);
    {
      RQTest::FileStream raw(path, c.ascii, false);
      std::string name;
      ASSERT_EQ(RQTest::Enter_FirstRecord(raw.Get(), &name), Error::No_errors);
      // The sheet's record comes first: the model names it as support.
      EXPECT_EQ(name, "TestSheet");
      // With no cached box the field is still present in the record, only with invalid bounds, so
      // the layout is the same in all four cases.
      RQ::IntervalVector3D const expected = c.cached ? box : RQ::IntervalVector3D::Invalid();
      for (int axis = 0; axis < 3; axis++)
      {
        RQ::Interval field;
        // The box comes first in the sheet's record, one interval per axis in the order x, y, z.
        ASSERT_EQ(raw.Get()->ReadInterval(field), Error::No_errors);
        EXPECT_EQ(field.Min(), expected[axis].Min()) << axis;
        EXPECT_EQ(field.Max(), expected[axis].Max()) << axis;
      }
    }

    RQ::Entity* entity = nullptr;
    RQTest::Read_SupportedEntity(path, c.ascii, &entity);
    // The model lets go of the sheet before it is deleted, because the sheet is deleted separately
    // at the end of the case.
    holder->testSupport.Clear();
    holder->Delete();
    auto* const read = static_cast<TestSheet*>(RQ::Sheet::Downcast(entity));
    ASSERT_NE(read, nullptr);
    // The sheet was written without shell or faces and must come back with null links.
    EXPECT_EQ(read->Inquire_Shell(true), nullptr);
    EXPECT_EQ(read->Inquire_FirstFace(), nullptr);
    RQ::EntityExtentBox const* const readBox = read->Test_CachedBox();
    if (!c.cached)
    {
      // The invalid bounds in the record have to be read as no cached box. Keeping them as one
      // would make the next inquiry answer from an empty box.
      EXPECT_EQ(readBox, nullptr);
    }
    else
    {
      ASSERT_NE(readBox, nullptr);
      ExpectBox(readBox->box, box);
      // The status is not part of the record.
      EXPECT_EQ(readBox->error, Error::No_errors);
    }
    read->Delete();
    sheet->Delete();
  }
}

TEST(Sheet, InquiriesOfACubeListEachEntityOnce)
{
  // The cube's faces split over two sheets: three faces each, both between the outside
  // and the inside shell.
  RQTest::SolidScene scene;
  TestSheet* const lower = scene.Sheet(scene.outside, scene.inside);
  TestSheet* const upper = scene.Sheet(scene.outside, scene.inside);
  // The faces alternate between the sheets, so lower gets faces 0, 2 and 4 and upper gets 1, 3 and
  // 5.
  RQTest::Polyhedron const cube = scene.Cube({lower, upper, lower, upper, lower, upper}, 1.0);
  struct Counts
  {
    RQ::Sheet const* sheet;
    int faces, loops, edges, vertices;
  };
  // The lower sheet has the bottom, y = 0 and x = 0 faces: they meet at the origin and
  // share three edges.
  for (Counts const& c : {Counts{lower, 3, 3, 9, 7}, Counts{upper, 3, 3, 9, 7}})
  {
    RQ::EntityList<RQ::Face> faces;
    c.sheet->Inquire_Faces(&faces, nullptr);
    RQ::EntityList<RQ::Loop> loops;
    c.sheet->Inquire_Loops(&loops, nullptr);
    RQ::EntityList<RQ::Edge> edges;
    c.sheet->Inquire_Edges(&edges, nullptr);
    RQ::EntityList<RQ::Vertex> vertices;
    c.sheet->Inquire_Vertices(&vertices, nullptr);
    EXPECT_EQ(faces.Size(), c.faces);
    EXPECT_EQ(loops.Size(), c.loops);
    EXPECT_EQ(edges.Size(), c.edges);
    EXPECT_EQ(vertices.Size(), c.vertices);
    // List and set having the same size means that no edge was listed twice; the vertices are
    // compared the same way.
    EXPECT_EQ(AsSet(edges).size(), static_cast<std::size_t>(c.edges));
    EXPECT_EQ(AsSet(vertices).size(), static_cast<std::size_t>(c.vertices));
    // The count starts at -1, a value no inquiry returns, so one that writes nothing is noticed.
    // It has to agree with the list's size.
    int count = -1;
    c.sheet->Inquire_Edges(nullptr, &count);
    EXPECT_EQ(count, c.edges);
    c.sheet->Inquire_Vertices(nullptr, &count);
    EXPECT_EQ(count, c.vertices);
  }
  RQ::EntityList<RQ::Face> lowerFaces;
  lower->Inquire_Faces(&lowerFaces, nullptr);
  EXPECT_EQ(AsSet(lowerFaces), (std::set<RQ::Face*>{cube.faces[0], cube.faces[2], cube.faces[4]}));

  // The shell sees both sheets: every edge and vertex of the cube once, faces twice over
  // none, and each face with the side by which the shell holds its sheet.
  for (TestShell* shell : {scene.inside, scene.outside})
  {
    RQ::EntityList<RQ::Edge> edges;
    shell->Inquire_Edges(&edges, nullptr);
    RQ::EntityList<RQ::Vertex> vertices;
    shell->Inquire_Vertices(&vertices, nullptr);
    EXPECT_EQ(AsSet(edges), std::set<RQ::Edge*>(cube.edges.begin(), cube.edges.end()));
    EXPECT_EQ(edges.Size(), 12);
    EXPECT_EQ(AsSet(vertices), std::set<RQ::Vertex*>(cube.vertices.begin(), cube.vertices.end()));
    EXPECT_EQ(vertices.Size(), 8);
    RQ::EntityList<RQ::Face> faces;
    RQ::Array<unsigned char> sides;
    shell->Inquire_OrientedFaces(&faces, &sides, nullptr);
    EXPECT_EQ(AsSet(faces), std::set<RQ::Face*>(cube.faces.begin(), cube.faces.end()));
    ASSERT_EQ(sides.Size(), 6);
    // Both sheets have the outside shell in front and the inside one behind, so the side is 0 for
    // each face seen from outside and 1 from inside.
    for (int i = 0; i < sides.Size(); i++)
      EXPECT_EQ(sides[i], shell == scene.inside ? 1 : 0);
    int loops = 0;
    shell->Inquire_Loops(nullptr, &loops);
    EXPECT_EQ(loops, 6);
  }
  // The strings are those that hold the sheet's edges (the edges where the two sheets
  // meet), each once.
  RQ::EntityList<RQ::Edge> lowerEdges;
  lower->Inquire_Edges(&lowerEdges, nullptr);
  // The expected strings are gathered from the edges themselves. Of the lower sheet's 9 edges, 3
  // lie between its own faces and the other 6 border the upper sheet.
  std::set<RQ::String*> held;
  for (int i = 0; i < lowerEdges.Size(); i++)
    if (RQ::String* const string = lowerEdges[i]->Inquire_String())
      held.insert(string);
  // Without this the comparison below could pass with two empty sets and prove nothing.
  EXPECT_FALSE(held.empty());
  RQ::EntityList<RQ::String> strings;
  lower->Inquire_Strings(&strings, nullptr);
  EXPECT_EQ(AsSet(strings), held);
  EXPECT_EQ(strings.Size(), static_cast<int>(held.size()));
}

TEST(Sheet, CheckOfACubeChecksItsFaces)
{
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 1.0);
  // The signs are asked for first, since a shell whose sign is still unknown can make the check
  // report an invalid combination. The values themselves are not compared here.
  Shell::Sign sign = Shell::SIGN_UNKNOWN;
  ASSERT_EQ(scene.inside->Inquire_Sign(&sign), Error::No_errors);
  ASSERT_EQ(scene.outside->Inquire_Sign(&sign), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(sheet->Test_Check(scene.model), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  int strings = -1;
  sheet->Inquire_Strings(nullptr, &strings);
  // In a closed sheet each edge lies between two of its own faces, so no string is needed.
  EXPECT_EQ(strings, 0);
  // The sheet has faces, and its negative shell is in front, so neither of the check's warnings
  // applies.
  EXPECT_TRUE(log.Texts("warning").empty());
  // The box is the cube's, and it is cached once asked.
  RQ::IntervalVector3D box;
  EXPECT_EQ(sheet->Inquire_ExtentBox(box), Error::No_errors);
  ExpectBox(box, Box(0, 1, 0, 1, 0, 1));
  EXPECT_NE(sheet->Test_CachedBox(), nullptr);
}

TEST(Sheet, SupportScansNameFacesAndShellsByRelation)
{
  using Scanner = RQ::EntitySupportScanner;
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const solid = scene.Tetrahedron({sheet}, 1.0);
  std::vector<RQ::Entity*> const faces(solid.faces.begin(), solid.faces.end());
  struct Case
  {
    char const* what;
    RQ::Entity const* entity;
    Scanner::RelationType type;
    std::vector<RQ::Entity*> expected;
  };
  // Parents lead away from the region and children towards it: a sheet's parents are its faces,
  // its children the shells on its two sides, front first, and a shell's child is its region.
  Case const cases[] = {
    // No edge of the closed sheet is in a string: the faces alone, in ring order.
    {"sheet parents", sheet, Scanner::Relation_Parents, faces},
    {"sheet children", sheet, Scanner::Relation_Child, {scene.outside, scene.inside}},
    {"shell parents", scene.inside, Scanner::Relation_Parents, {sheet}},
    {"shell children", scene.inside, Scanner::Relation_Child, {scene.region}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::EntityList<RQ::Entity> support;
    EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(c.entity, c.type, support), Error::No_errors);
    std::vector<RQ::Entity*> found;
    for (int i = 0; i < support.Size(); i++)
      found.push_back(support[i]);
    // Comparing vectors instead of sets makes the order of the scan part of the test.
    EXPECT_EQ(found, c.expected);
  }
}

TEST(Sheet, ShellFactorTurnsTheNormalTowardsTheNamedSide)
{
  ShellScene scene;
  TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const in = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
  // Bounds no sheet in this scene, which gives the case of a shell that lies on neither side of
  // the wall.
  TestShell* const other = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
  TestSheet* const wall = scene.Sheet(out, in);
  TestSheet* const fin = scene.Sheet(out, out);
  struct Case
  {
    char const* name;
    RQ::Sheet const* sheet;
    Shell const* shell;
    bool bounds;
    double factor;
  } const cases[] = {
    {"front side", wall, out, true, 1.0},
    {"back side", wall, in, true, -1.0},
    {"both sides on one shell", fin, out, true, 0.0},
    {"a shell on neither side", wall, other, false, 7.0},
    {"no shell", wall, nullptr, false, 7.0},
  };
  for (Case const& c : cases)
  {
    // 7.0 is no possible answer. It must still be there when the inquiry returns false, while the
    // fin returns true with 0.0, because its front and back cancel out.
    double factor = 7.0;
    EXPECT_EQ(c.sheet->Inquire_ShellFactor(c.shell, &factor), c.bounds) << c.name;
    EXPECT_EQ(factor, c.factor) << c.name;
  }
}

// A strip of three quads (vertices 0..7), one of them possibly listed the other way round,
// or a band of four quads closed with a twist (one-sided), on one shell or between two.
// The faces against the first face's orientation are reversed (every coedge of theirs
// turns, no other does), the front shell absorbs a different back shell only when some
// face was reversed, and a sheet whose faces cannot be oriented keeps everything as it was.
TEST(Sheet, RelativeOrientationReversesTheFacesAgainstTheRest)
{
  // The set holds the indexes of the quads expected to turn. It is empty both when nothing needs
  // turning and when the orientation fails.
  struct Case
  {
    char const* name;
    std::vector<std::vector<int>> quads;
    bool twoShells;
    Error result;
    std::set<int> reversed;
  };
  // Neighbours agree when they run their shared edge in opposite directions: the first quad goes 1
  // to 5 and the second 5 to 1. In the turned lists both run that edge the same way.
  std::vector<std::vector<int>> const strip{{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}};
  std::vector<std::vector<int>> const middleTurned{{0, 1, 5, 4}, {5, 6, 2, 1}, {2, 3, 7, 6}};
  std::vector<std::vector<int>> const firstTurned{{4, 5, 1, 0}, {1, 2, 6, 5}, {2, 3, 7, 6}};
  // The last quad runs 7 to 3 against the third's 3 to 7, which agrees, but 4 to 0 just as the
  // first quad does. Turning any quad only moves the conflict to another edge, so no orientation
  // fits.
  std::vector<std::vector<int>> const twisted{{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 0, 7}};
  std::vector<Case> const cases = {
    {"consistent strip", strip, false, Error::No_errors, {}},
    {"consistent strip between two shells", strip, true, Error::No_errors, {}},
    {"middle quad turned", middleTurned, false, Error::No_errors, {1}},
    {"first quad turned: the others follow it", firstTurned, false, Error::No_errors, {1, 2}},
    {"middle quad turned between two shells", middleTurned, true, Error::No_errors, {1}},
    {"one-sided band between two shells", twisted, true, Error::Irreconcilable_orientations, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::TestScene scene;
    // With one shell the sheet has it on both sides, and there is no second shell to absorb.
    Shell* const back = c.twoShells ? scene.Shell(Shell::SIGN_UNKNOWN) : scene.shell;
    RQ::Sheet* const sheet = scene.Sheet(scene.shell, back);
    RQTest::FaceMesh const mesh = RQTest::Build_FaceMesh(scene, sheet, 8, c.quads);
    // Keeps each face's coedges with their orientation as it was before the call, in the order of
    // the mesh's faces.
    std::vector<std::vector<std::pair<RQ::Coedge*, unsigned char>>> before;
    for (RQ::Face* face : mesh.faces)
    {
      RQ::EntityList<RQ::Coedge> coedges;
      face->Inquire_Coedges(&coedges, nullptr);
      before.emplace_back();
      for (int k = 0; k < coedges.Size(); k++)
        before.back().emplace_back(coedges[k], coedges[k]->Inquire_Orientation());
    }

    // Starts at -1, so the call has to write the count even when it reverses nothing or fails;
    // both give 0.
    int count = -1;
    {
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(sheet->Op_OrientRelatively_Faces(&count), c.result);
    }
    EXPECT_EQ(count, static_cast<int>(c.reversed.size()));
    // Each coedge is checked both ways: it must have turned if its face is in the expected set and
    // must be unchanged otherwise. For the one-sided band this proves that no face was left
    // turned.
    for (std::size_t f = 0; f < mesh.faces.size(); f++)
      for (auto const& [coedge, sense] : before[f])
        EXPECT_EQ(coedge->Inquire_Orientation() != sense, c.reversed.count(static_cast<int>(f)) == 1)
          << "face " << f;
    // The back shell disappears in just one of the cases, the middle quad turned between two
    // shells. The consistent strip and the one-sided band turn nothing and keep both shells.
    bool const merged = c.twoShells && !c.reversed.empty();
    EXPECT_EQ(sheet->Inquire_Shell(true), scene.shell);
    EXPECT_EQ(sheet->Inquire_Shell(false), merged ? scene.shell : back);
    int shells = 0;
    scene.region->Inquire_Shells(nullptr, &shells);
    // Two shells remain if there were two and none was absorbed; otherwise the region has one.
    EXPECT_EQ(shells, c.twoShells && !merged ? 2 : 1);
    // The one-sided band is left out because it has no consistent orientation to confirm. For the
    // others an independent inquiry must find no face that runs against the rest.
    if (c.result == Error::No_errors)
    {
      RQ::EntityList<RQ::Face> against;
      ASSERT_EQ(RQ::ComplexTopologyInquirer::Sheet_Inquire_InconsistentlyOrientedFaces(sheet, &against),
                Error::No_errors);
      EXPECT_EQ(against.Size(), 0);
    }
  }
}
