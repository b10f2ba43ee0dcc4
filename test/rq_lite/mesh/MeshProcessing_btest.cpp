// Tests of the processing of mesh sheets and strings by bending angle (separation at
// sharp edges and vertices, merges at smooth common edges and vertices, with the merged
// entries dropped from the caller's list) and of mesh model finishing.
//
// The main fixture is an open prism: a tube of two layers of eight rectangular faces
// around an octagon whose corner P0 turns by 90 degrees, P1 and P7 by 22.5 and the others
// by 45, so that the vertical edges at P0 are the only sharp ones for a 60 degree
// threshold. Its bottom ring is two strings, the top ring one closed string.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/object/EntityReference.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using namespace RQ;
using RQTest::MeshSquareSheet;

constexpr int Columns = 8;
constexpr int Layers = 2;

Vector3D Corner(int c, int level)
{
  double const h = std::sqrt(0.5);
  static double const xy[Columns][2] = {{1, -1}, {1, 0}, {h, h}, {0, 1}, {-h, h}, {-1, 0}, {-h, -h}, {0, -1}};
  return Vector3D(xy[c % Columns][0], xy[c % Columns][1], level);
}

struct Tube
{
  MeshModel* model = nullptr;
  MeshShell* outside = nullptr;
  MeshSheet* sheets[2] = {};
  MeshVertex* vertices[Layers + 1][Columns] = {};
  MeshFace* faces[Layers][Columns] = {};
  // The bottom ring from P6 over P0 to P2, and from P2 back to P6; the top ring alike.
  MeshString* bottom[2] = {};
  MeshString* top[2] = {};

  // `inSecond(layer, column)` puts a face into a second sheet (null: one sheet).
  template<class F>
  explicit Tube(F inSecond)
  {
    EXPECT_EQ(MeshModel::Op_Create(&model), Error::No_errors);
    EntityList<Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    EXPECT_EQ(MeshShell::Op_Create(MeshRegion::Downcast(regions[0]), Shell::SIGN_NEGATIVE, &outside),
              Error::No_errors);
    sheets[0] = OpenSheet();
    for (int l = 0; l <= Layers; l++)
      for (int c = 0; c < Columns; c++)
        EXPECT_EQ(MeshVertex::Op_Create(model, Corner(c, l), &vertices[l][c]), Error::No_errors);
    for (int l = 0; l < Layers; l++)
      for (int c = 0; c < Columns; c++)
      {
        bool const second = inSecond(l, c);
        if (second && !sheets[1])
          sheets[1] = OpenSheet();
        EntityList<MeshVertex> ring;
        ring.Append(vertices[l][c]);
        ring.Append(vertices[l][(c + 1) % Columns]);
        ring.Append(vertices[l + 1][(c + 1) % Columns]);
        ring.Append(vertices[l + 1][c]);
        EXPECT_EQ(MeshFace::Op_Create(sheets[second ? 1 : 0], &ring, nullptr, &faces[l][c], nullptr),
                  Error::No_errors);
      }
    bottom[0] = Ring(0, 6, 4);
    bottom[1] = Ring(0, 2, 4);
    top[0] = Ring(Layers, 6, 4);
    top[1] = Ring(Layers, 2, 4);
    // The edges between the two sheets lie in strings, one per connected chain.
    EntityList<MeshEdge> between;
    for (int l = 0; l <= Layers; l++)
      for (int c = 0; c < Columns; c++)
      {
        MeshEdge* const edges[2] = {l < Layers ? Vertical(l, c) : nullptr,
                                    MeshSquareSheet::Joining(vertices[l][c], vertices[l][(c + 1) % Columns])};
        for (MeshEdge* edge : edges)
        {
          int count = 0;
          if (edge)
            edge->Inquire_Sheets(nullptr, &count);
          if (count == 2)
            between.Append(edge);
        }
      }
    if (between.Size() > 0)
    {
      EntityList<MeshString> made;
      EXPECT_EQ(MeshString::Op_Create(model, between, made), Error::No_errors);
      // The rings are cut where those chains end on them.
      for (MeshString* ring : {bottom[0], bottom[1], top[0], top[1]})
      {
        EntityList<String> pieces;
        EXPECT_EQ(ring->Op_Separate(&pieces), Error::No_errors);
      }
    }
  }
  Tube() : Tube([](int, int) { return false; }) {}
  ~Tube() { model->Delete(); }
  Tube(Tube const&) = delete;
  Tube& operator=(Tube const&) = delete;

  // A sheet with both sides on the outside shell.
  MeshSheet* OpenSheet()
  {
    MeshShell* shells[2] = {outside, outside};
    MeshSheet* sheet = nullptr;
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    return sheet;
  }
  MeshEdge* Vertical(int layer, int c) const
  {
    return MeshSquareSheet::Joining(vertices[layer][c], vertices[layer + 1][c]);
  }
  MeshString* Ring(int level, int from, int count)
  {
    EntityList<MeshEdge> edges;
    for (int k = from; k < from + count; k++)
      edges.Append(MeshSquareSheet::Joining(vertices[level][k % Columns], vertices[level][(k + 1) % Columns]));
    MeshString* string = nullptr;
    EXPECT_EQ(MeshString::Op_Create(model, edges, &string), Error::No_errors);
    return string;
  }
  int Count(bool sheetsWanted) const
  {
    int n = 0;
    if (sheetsWanted)
      model->Inquire_Sheets(nullptr, &n);
    else
      model->Inquire_Strings(nullptr, &n);
    return n;
  }
  void ExpectSound() const { EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors); }
};

// Reaches the stored owner record of a vertex, to make it out of date.
struct OwnerRecord : Vertex
{
  using Vertex::Low_Assign_OwningTopologyClassID;
  using Vertex::Low_Inquire_OwningTopologyClassID;
};

int SurfaceVertexCount(MeshSheet const* sheet)
{
  EntityList<SurfaceVertex> surfaceVertices;
  sheet->Inquire_SurfaceVertices(&surfaceVertices);
  return surfaceVertices.Size();
}

TEST(MeshProcessing, TubeIsSoundWithOneSharpEdgePerLayer)
{
  Tube tube;
  tube.ExpectSound();
  EXPECT_EQ(tube.Count(false), 4);
  EntityList<MeshVertex> smooth;
  ASSERT_EQ(tube.bottom[0]->Inquire_InteriorIndependentVerticesByAngle(Interval(0.0, 60.0), smooth),
            Error::No_errors);
  EXPECT_EQ(smooth.Size(), 0); // its interior vertices belong to the string
}

// The sharp vertical chain at P0 separates nothing: it stays a string (surface vertices
// split along it) or goes again.
TEST(MeshProcessing, SharpEdgeSeparationKeepsOrDropsTheChain)
{
  struct Case
  {
    bool keep;
    double angle;
    bool modified;
    bool chain;       // the sharp chain is a string
    int stringsAdded; // with the rings cut where the chain meets them
  } const cases[] = {{true, 60.0, true, true, 3}, {false, 60.0, false, false, 0}, {true, 95.0, false, false, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.keep) + " " + std::to_string(c.angle));
    Tube tube;
    int const strings = tube.Count(false);
    int const surfaceVertices = SurfaceVertexCount(tube.sheets[0]);
    EntityList<MeshSheet> made;
    made.Append(tube.sheets[0]);
    bool modified = !c.modified;
    ASSERT_EQ(tube.sheets[0]->Separate_AtSharpEdges(c.angle, c.keep, &made, &modified), Error::No_errors);
    EXPECT_EQ(made.Size(), 0);
    EXPECT_EQ(modified, c.modified);
    EXPECT_EQ(tube.Count(true), 1);
    EXPECT_EQ(tube.Count(false), strings + c.stringsAdded);
    for (int l = 0; l < Layers; l++)
    {
      EXPECT_EQ(tube.Vertical(l, 0)->Inquire_String() != nullptr, c.chain);
      EXPECT_EQ(tube.Vertical(l, 1)->Inquire_String(), nullptr);
    }
    // Three vertices along the chain, each with a second fan.
    EXPECT_EQ(SurfaceVertexCount(tube.sheets[0]), surfaceVertices + (c.chain ? 3 : 0));
    tube.ExpectSound();
  }
}

TEST(MeshProcessing, SharpEdgesCuttingTheSheetMakeNewSheets)
{
  // A 2 x 2 square folded: with the threshold 0 every interior edge counts, and the four
  // edges at the centre cut the square into its four faces.
  MeshSquareSheet square;
  EntityList<MeshSheet> made;
  bool modified = false;
  ASSERT_EQ(square.sheet->Separate_AtSharpEdges(0.0, false, &made, &modified), Error::No_errors);
  EXPECT_EQ(made.Size(), 3);
  EXPECT_TRUE(modified);
  EXPECT_EQ(square.model->Check_Integrity(0, nullptr), Error::No_errors);
}

// Two sheets of the tube: the second holds the top faces of columns 5 to 7, so that they
// share four smooth edges and the sharp one at P0; or the faces of column 0, sharing only
// edges bending by 22.5 and 90 degrees.
TEST(MeshProcessing, SheetsMergeAtSmoothCommonEdges)
{
  struct Case
  {
    char const* name;
    bool (*second)(int, int);
    double angle;
    int merges;
    bool sharpKept; // the top vertical edge at P0 stays in a string
  } const cases[] = {
    {"four smooth and one sharp", [](int l, int c) { return l == 1 && c >= 5; }, 60.0, 1, true},
    {"every edge smooth at 180", [](int l, int c) { return l == 1 && c >= 5; }, 180.0, 1, false},
    {"all common edges sharp", [](int, int c) { return c == 0; }, 10.0, 0, true},
    {"column 0 at 60", [](int, int c) { return c == 0; }, 60.0, 1, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Tube tube(c.second);
    ASSERT_NE(tube.sheets[1], nullptr);
    tube.ExpectSound();
    EntityList<MeshSheet> sheets;
    sheets.Append(tube.sheets[0]);
    sheets.Append(tube.sheets[1]);
    int merges = -1;
    bool modified = false;
    ASSERT_EQ(MeshSheet::Merge_AtCommonEdges(sheets, c.angle, false, &merges, &modified), Error::No_errors);
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(modified, c.merges > 0);
    EXPECT_EQ(tube.Count(true), 2 - c.merges);
    // No entry of the list names a deleted sheet.
    ASSERT_EQ(sheets.Size(), 2 - c.merges);
    EXPECT_EQ(sheets[0], tube.sheets[0]);
    int faces = 0;
    sheets[0]->Inquire_Faces(nullptr, &faces);
    int firstFaces = 0;
    for (int l = 0; l < Layers; l++)
      for (int k = 0; k < Columns; k++)
        firstFaces += c.second(l, k) ? 0 : 1;
    EXPECT_EQ(faces, c.merges ? Layers * Columns : firstFaces);
    EXPECT_EQ(tube.Vertical(1, 0)->Inquire_String() != nullptr, c.sharpKept);
    tube.ExpectSound();
  }
}

TEST(MeshProcessing, MergeDissolvesSmoothInteriorStringsFirst)
{
  Tube tube;
  EntityList<MeshSheet> first;
  ASSERT_EQ(tube.sheets[0]->Separate_AtSharpEdges(60.0, true, &first, nullptr), Error::No_errors);
  EntityList<MeshEdge> interior;
  ASSERT_EQ(tube.sheets[0]->Inquire_InteriorStringEdgesByAngle(Interval(80.0, 100.0), interior), Error::No_errors);
  EXPECT_EQ(interior.Size(), 2);
  ASSERT_EQ(tube.sheets[0]->Inquire_InteriorStringEdgesByAngle(Interval(0.0, 60.0), interior), Error::No_errors);
  EXPECT_EQ(interior.Size(), 0);

  EntityList<MeshSheet> sheets(tube.sheets[0]);
  int merges = -1;
  bool modified = false;
  // With 60 the chain is sharp and stays; with 100 it is dissolved.
  ASSERT_EQ(MeshSheet::Merge_AtCommonEdges(sheets, 60.0, true, &merges, &modified), Error::No_errors);
  EXPECT_FALSE(modified);
  EXPECT_NE(tube.Vertical(0, 0)->Inquire_String(), nullptr);
  ASSERT_EQ(MeshSheet::Merge_AtCommonEdges(sheets, 100.0, true, &merges, &modified), Error::No_errors);
  EXPECT_TRUE(modified);
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(tube.Vertical(0, 0)->Inquire_String(), nullptr);
  EXPECT_EQ(tube.Vertical(1, 0)->Inquire_String(), nullptr);
  tube.ExpectSound();
}

// The bottom strings meet at P2 and P6, both turning by 45 degrees.
TEST(MeshProcessing, StringsMergeAtSmoothCommonVertices)
{
  struct Case
  {
    double angle;
    int merges;
  } const cases[] = {{60.0, 1}, {180.0, 1}, {30.0, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    Tube tube;
    EntityList<MeshString> strings;
    strings.Append(tube.bottom[0]);
    strings.Append(tube.bottom[1]);
    int merges = -1;
    bool modified = false;
    ASSERT_EQ(MeshString::Merge_AtCommonVertices(strings, c.angle, &merges, &modified), Error::No_errors);
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(modified, c.merges > 0);
    ASSERT_EQ(strings.Size(), 2 - c.merges);
    EXPECT_EQ(strings[0], tube.bottom[0]);
    EXPECT_EQ(tube.Count(false), 4 - c.merges);
    int edges = 0;
    strings[0]->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, c.merges ? Columns : 4);
    // The sharp corner P0 stays interior; the merged corners lose their independence.
    EXPECT_FALSE(tube.vertices[0][0]->Inquire_IndependentBoundary());
    EXPECT_EQ(tube.vertices[0][2]->Inquire_IndependentBoundary(), c.merges == 0 || c.angle < 45.0);
    tube.ExpectSound();
  }
}

TEST(MeshProcessing, StringsSeparateAtSharpVertices)
{
  struct Case
  {
    double angle;
    int made;
  } const cases[] = {{60.0, 1}, {20.0, 3}, {100.0, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    Tube tube;
    EntityList<MeshString> made;
    bool modified = false;
    ASSERT_EQ(tube.bottom[0]->Separate_AtSharpVertices(c.angle, &made, &modified), Error::No_errors);
    EXPECT_EQ(made.Size(), c.made);
    EXPECT_EQ(modified, c.made > 0);
    EXPECT_EQ(tube.vertices[0][0]->Inquire_IndependentBoundary(), c.made > 0);
    // Separated pieces merge back with the threshold above their corners' turns.
    EntityList<MeshString> all(tube.bottom[0]);
    for (int i = 0; i < made.Size(); i++)
      all.Append(made[i]);
    int merges = 0;
    ASSERT_EQ(MeshString::Merge_AtCommonVertices(all, 180.0, &merges, nullptr), Error::No_errors);
    EXPECT_EQ(merges, c.made);
    EXPECT_EQ(all.Size(), 1);
    tube.ExpectSound();
  }
}

// The top ring merged into one closed string: cut at its sharp corner the string stays
// whole, the corner independent inside it, and a merge with a wider threshold makes the
// corner interior again.
TEST(MeshProcessing, ClosedStringKeepsItsSharpCornerIndependent)
{
  Tube tube;
  EntityList<MeshString> ring;
  ring.Append(tube.top[0]);
  ring.Append(tube.top[1]);
  int merges = 0;
  ASSERT_EQ(MeshString::Merge_AtCommonVertices(ring, 180.0, &merges, nullptr), Error::No_errors);
  ASSERT_EQ(ring.Size(), 1);
  MeshVertex* const corner = tube.vertices[Layers][0];
  EXPECT_FALSE(corner->Inquire_IndependentBoundary());

  EntityList<MeshString> made;
  bool modified = false;
  ASSERT_EQ(ring[0]->Separate_AtSharpVertices(60.0, &made, &modified), Error::No_errors);
  EXPECT_TRUE(modified);
  EXPECT_EQ(made.Size(), 0);
  EXPECT_TRUE(corner->Inquire_IndependentBoundary());
  tube.ExpectSound();

  struct Case
  {
    double high;
    int found;
  } const cases[] = {{180.0, 1}, {89.0, 0}};
  for (Case const& c : cases)
  {
    EntityList<MeshVertex> vertices;
    ASSERT_EQ(ring[0]->Inquire_InteriorIndependentVerticesByAngle(Interval(0.0, c.high), vertices), Error::No_errors);
    ASSERT_EQ(vertices.Size(), c.found);
    if (c.found)
    {
      EXPECT_EQ(vertices[0], corner);
    }
  }
  ASSERT_EQ(MeshString::Merge_AtCommonVertices(ring, 100.0, &merges, &modified), Error::No_errors);
  EXPECT_TRUE(modified);
  EXPECT_EQ(merges, 0);
  EXPECT_FALSE(corner->Inquire_IndependentBoundary());
  tube.ExpectSound();
}

TEST(MeshProcessing, StaleOwnerGivesInvalidTopology)
{
  Tube tube;
  // The sharp chain becomes a string, so P0 at the bottom has three string edges; an out
  // of date owner record still calls it the bottom string's.
  ASSERT_EQ(tube.sheets[0]->Separate_AtSharpEdges(60.0, true, nullptr, nullptr), Error::No_errors);
  MeshVertex* const corner = tube.vertices[0][0];
  ClassID const owner = (corner->*(&OwnerRecord::Low_Inquire_OwningTopologyClassID))();
  (corner->*(&OwnerRecord::Low_Assign_OwningTopologyClassID))(String::Static_ClassID());
  RQTest::RecordingErrorHandler messages;
  EntityList<MeshString> made;
  bool modified = true;
  EXPECT_EQ(tube.bottom[0]->Separate_AtSharpVertices(60.0, &made, &modified), Error::Invalid_topology);
  EXPECT_FALSE(modified);
  EXPECT_EQ(made.Size(), 0);
  EXPECT_TRUE(messages.Texts("error").empty());
  (corner->*(&OwnerRecord::Low_Assign_OwningTopologyClassID))(owner);
  tube.ExpectSound();
}

// After the sharp chain became a string, the two bottom pieces meet at P0 with the
// chain's edge there too: they are not mergeable, and nothing is logged.
TEST(MeshProcessing, StringsMeetingWithAThirdEdgeAreNotMerged)
{
  Tube tube;
  ASSERT_EQ(tube.sheets[0]->Separate_AtSharpEdges(60.0, true, nullptr, nullptr), Error::No_errors);
  MeshEdge* const before = MeshSquareSheet::Joining(tube.vertices[0][7], tube.vertices[0][0]);
  MeshEdge* const after = MeshSquareSheet::Joining(tube.vertices[0][0], tube.vertices[0][1]);
  EntityList<MeshString> strings;
  strings.Append(MeshString::Downcast(before->Inquire_String()));
  strings.Append(MeshString::Downcast(after->Inquire_String()));
  ASSERT_NE(strings[0], strings[1]);
  RQTest::RecordingErrorHandler messages;
  int merges = -1;
  Error const result = MeshString::Merge_AtCommonVertices(strings, 180.0, &merges, nullptr);
  EXPECT_EQ(result, Error::No_errors);
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(strings.Size(), 2);
  EXPECT_NE(before->Inquire_String(), after->Inquire_String());
  EXPECT_TRUE(tube.vertices[0][0]->Inquire_IndependentBoundary());
  EXPECT_TRUE(messages.Texts("error").empty());
  tube.ExpectSound();
}

TEST(MeshProcessing, RepairOrientsAndSeparates)
{
  struct Case
  {
    double angle;
    bool force;
    bool modified;
    int sheets;
  } const cases[] = {{0.0, false, false, 1}, {0.0, true, true, 1}, {60.0, false, true, 1}, {10.0, false, true, 1}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    Tube tube;
    EntityList<MeshSheet> made;
    bool modified = !c.modified;
    ASSERT_EQ(tube.sheets[0]->Repair(c.angle, true, c.force, &made, &modified), Error::No_errors);
    EXPECT_EQ(modified, c.modified);
    EXPECT_EQ(tube.Count(true), c.sheets + made.Size());
    tube.ExpectSound();
  }
}

TEST(MeshProcessing, FinishSplitsComponentsAndDeletesEmptyModels)
{
  struct Case
  {
    double sharpAngle;
    int sheetsPerModel;
  } const cases[] = {{0.0, 1}, {60.0, 6}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.sharpAngle);
    RQTest::MeshCube cube;
    MeshSheet* const second = cube.Sheet();
    MeshVertex* corners[8] = {};
    for (int k = 0; k < 8; k++)
    {
      Vector3D point = RQTest::MeshCube::Corner(k);
      point[0] += 3.0;
      corners[k] = cube.Vertex(point);
    }
    for (int f = 0; f < 6; f++)
    {
      EntityList<MeshVertex> ring;
      for (int i = 0; i < 4; i++)
        ring.Append(corners[RQTest::MeshCube::Rings[f][i]]);
      cube.Face(second, ring);
    }
    EntityList<MeshModel> made;
    bool deleted = true;
    ASSERT_EQ(cube.model->Op_Finish(c.sharpAngle, false, false, &made, &deleted), Error::No_errors);
    EXPECT_FALSE(deleted);
    ASSERT_EQ(made.Size(), 1);
    for (MeshModel* model : {cube.model, made[0]})
    {
      int sheets = 0;
      model->Inquire_Sheets(nullptr, &sheets);
      EXPECT_EQ(sheets, c.sheetsPerModel);
      EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
    }
    made[0]->Delete();
  }
  MeshModel* empty = nullptr;
  ASSERT_EQ(MeshModel::Op_Create(&empty), Error::No_errors);
  EntityReference<MeshModel> watch(empty);
  EntityList<MeshModel> made;
  bool deleted = false;
  EXPECT_EQ(empty->Op_Finish(0.0, false, false, &made, &deleted), Error::No_errors);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(made.Size(), 0);
  EXPECT_EQ(watch.Get(), nullptr);
}

TEST(MeshProcessing, LinearEntitiesLinearizeAtOnce)
{
  Tube tube;
  EXPECT_EQ(tube.sheets[0]->Linearize(true), Error::No_errors);
  EXPECT_EQ(tube.top[0]->Linearize(false), Error::No_errors);
  EXPECT_EQ(tube.model->Linearize(true), Error::No_errors);
  EXPECT_FALSE(tube.model->Inquire_Compressed(true, true));
  tube.ExpectSound();
}

} // namespace
