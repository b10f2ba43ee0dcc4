// The mesh topology through the compressed meshes' table: pieces of higher-order edge
// chains evaluated, measured and graded through the chain's edge element, a piece of no
// element and a table not installed, the degree of a string from its chains, and the
// statistics of an uncompressed quadratic string.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/topology/StringStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CMeshElement;
using RQ::Error;
using RQ::MeshEdge;
using RQ::MeshVertex;
using RQ::Vector3D;

typedef std::vector<std::string> Texts;

// Compares component by component, so a failure names the coordinate that is off. A tolerance of
// 0.0 demands exact equality, which the tests of unsupported pieces use to require a true zero
// vector.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// A model with one string whose edges run through the given points; `mid` marks the
// points that are mid-edge vertices.
struct ChainString : RQTest::MeshTestModel
{
  RQ::MeshString* string = nullptr;
  std::vector<MeshVertex*> vertices;
  // Piece k joins vertices[k] and vertices[k + 1], so there is one piece fewer than there are
  // points.
  std::vector<MeshEdge*> pieces;

  // `mid` is indexed in step with `points` and must be at least as long. A failed creation is
  // recorded without stopping the constructor, so the lists could then hold null entries.
  ChainString(std::vector<Vector3D> const& points, std::vector<bool> const& mid)
  {
    // Installing here gives every chain a working table, whatever an earlier test left behind. A
    // test that wants the table absent must therefore remove it after building its chain.
    RQ::CMeshServices::Install();
    EXPECT_EQ(RQ::MeshString::Op_Create(model, &string), Error::No_errors);
    for (std::size_t k = 0; k < points.size(); ++k)
    {
      vertices.push_back(Vertex(points[k]));
      // The marks decide where one chain ends and the next begins: pieces that meet at a marked
      // vertex belong to the same chain, while an unmarked vertex ends it.
      if (mid[k])
      {
        EXPECT_EQ(vertices.back()->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
      }
    }
    for (std::size_t k = 1; k < points.size(); ++k)
    {
      MeshEdge* edge = nullptr;
      EXPECT_EQ(MeshEdge::Op_Create(string, vertices[k - 1], vertices[k], &edge), Error::No_errors);
      pieces.push_back(edge);
    }
  }
};

} // namespace

TEST(MeshEdgeChain, EveryPieceAnswersForTheWholeChain)
{
  // Edge3 (0,0,0)-(1,1,0)-(2,0,0): the parabola (2t, 4t(1-t), 0); Edge4 through
  // (0,0,0), (1,1,0), (2,1,0), (3,0,0): x = 3t, y = 4.5 t (1 - t).
  struct Case
  {
    char const* name;
    std::vector<Vector3D> points;
    std::vector<bool> mid;
    int degree;
    Vector3D (*curve)(double);
    Vector3D (*tangent)(double);
  };
  // The curves pass through the listed points at equal parameter steps. Edge3 at t = 0.5 gives (1,
  // 1, 0); Edge4 at t = 1/3 gives (1, 4.5 * 1/3 * 2/3, 0) = (1, 1, 0).
  std::vector<Case> const cases = {
    {"Edge3", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {false, true, false}, 2,
     [](double t) { return Vector3D(2 * t, 4 * t * (1 - t), 0); },
     [](double t) { return Vector3D(2, 4 - 8 * t, 0); }},
    {"Edge4", {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {false, true, true, false}, 3,
     [](double t) { return Vector3D(3 * t, 4.5 * t * (1 - t), 0); },
     [](double t) { return Vector3D(3, 4.5 - 9 * t, 0); }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ChainString chain(c.points, c.mid);
    // The expected length is the sum of the straight chords, not the arc length of the curve: 2 *
    // sqrt(2), about 2.828, for Edge3 and 1 + 2 * sqrt(2), about 3.828, for Edge4.
    double polyline = 0.0;
    // The expected centroid is the plain average of the chain's vertices, mid-edge ones included:
    // (1, 1/3, 0) for Edge3 and (1.5, 0.5, 0) for Edge4.
    Vector3D mean(0, 0, 0);
    for (std::size_t k = 0; k < c.points.size(); ++k)
    {
      if (k > 0)
        polyline += c.points[k - 1].Distance(c.points[k]);
      mean += c.points[k];
    }
    mean /= double(c.points.size());
    // Created once the chain stands, so the final check for an empty log concerns the queries
    // alone.
    RQTest::RecordingErrorHandler log;
    for (MeshEdge const* piece : chain.pieces)
    {
      // The parameter runs over the whole chain, not over the piece. At t = 0 the second piece of
      // Edge3 still gives (0, 0, 0), although its own first vertex is (1, 1, 0).
      for (double t : {0.0, 0.3, 0.5, 1.0})
      {
        ExpectNear(piece->Evaluate(t), c.curve(t), 1e-12);
        ExpectNear(piece->Evaluate_Tangent(t), c.tangent(t), 1e-11);
      }
      EXPECT_NEAR(piece->Compute_Length(), polyline, 1e-12);
      ExpectNear(piece->Compute_Centroid(), mean, 1e-12);
      EXPECT_EQ(piece->Inquire_Degree(), c.degree);
    }
    // Each piece counts the whole chain.
    EXPECT_NEAR(chain.string->Compute_Length(), polyline * chain.pieces.size(), 1e-12);
    EXPECT_EQ(chain.string->Inquire_Degree(), c.degree);
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(MeshEdgeChain, APieceOfNoElementIsUnsupported)
{
  // Four pieces through three mid-edge vertices: five vertices are too many.
  ChainString chain({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {false, true, true, true, false});
  RQTest::RecordingErrorHandler log;
  // Both ends of this piece are mid-edge vertices, so the five vertices of the chain are found
  // only by going beyond the piece on either side.
  MeshEdge const* const piece = chain.pieces[1];
  ExpectNear(piece->Evaluate(0.5), Vector3D(0, 0, 0), 0.0);
  ExpectNear(piece->Evaluate_Tangent(0.5), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(piece->Compute_Length(), 0.0);
  ExpectNear(piece->Compute_Centroid(), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(piece->Inquire_Degree(), 0);
  std::string const tooMany = "CMeshEdge::MeshEdge_Inquire_ElemType:  Non-linear MeshEdge contains too many vertices (5)!\n";
  // Five copies of the warning, one for each of the five queries above; the 5 inside the text is
  // the vertex count instead.
  EXPECT_EQ(log.Texts("warning"), Texts(5, tooMany));
  // The errors are compared in order, so they must follow the sequence of the calls above.
  EXPECT_EQ(log.Texts("error"), (Texts{"MeshEdge::Evaluate:  Unsupported MeshEdge!\n",
                                       "MeshEdge::Evaluate_Tangent:  Unsupported MeshEdge!\n",
                                       "MeshEdge::Compute_Length:  Unsupported MeshEdge!\n",
                                       "MeshEdge::Compute_Centroid:  Unsupported MeshEdge!\n",
                                       "MeshEdge::Inquire_Degree:  Unsupported MeshEdge!\n"}));
  // The string's first edge is a piece of no element: the later edges decide, and none
  // is an element.
  log.Forget();
  EXPECT_EQ(chain.string->Inquire_Degree(), 0);
}

TEST(MeshCompressedServices, WithoutTheTableAPieceIsUnsupportedAfterTheMissingReport)
{
  ChainString chain({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {false, true, false});
  // Has to come after the chain is built, because the ChainString constructor installs the table.
  RQ::MeshCompressedServices::Install(nullptr);
  RQTest::RecordingErrorHandler log;
  ExpectNear(chain.pieces[0]->Evaluate(0.25), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(chain.pieces[0]->Compute_Length(), 0.0);
  EXPECT_EQ(chain.pieces[0]->Inquire_Degree(), 0);
  // Each of the three queries leaves two errors, first the missing table and then the unsupported
  // piece, which makes six.
  EXPECT_EQ(log.Texts("error"),
            (Texts{"CMeshEdge::Evaluate:  Mesh compressed services are not installed!\n",
                   "MeshEdge::Evaluate:  Unsupported MeshEdge!\n",
                   "CMeshEdge::Compute_Length:  Mesh compressed services are not installed!\n",
                   "MeshEdge::Compute_Length:  Unsupported MeshEdge!\n",
                   "CMeshEdge::MeshEdge_Inquire_ElemType:  Mesh compressed services are not installed!\n",
                   "MeshEdge::Inquire_Degree:  Unsupported MeshEdge!\n"}));
  // Starts as true so that the later check for false proves that the call wrote the flag even
  // though it failed.
  bool element = true;
  EXPECT_EQ(RQ::MeshCompressedServices::Call_MeshEdge_Compute_Centroid(chain.pieces[0], nullptr, &element),
            Error::Missing_callback);
  EXPECT_FALSE(element);
  // Puts the table back and shows that the same chain recovers without being rebuilt: at t = 0.25
  // the parabola gives (0.5, 4 * 0.25 * 0.75, 0) = (0.5, 0.75, 0).
  RQ::CMeshServices::Install();
  log.Forget();
  ExpectNear(chain.pieces[0]->Evaluate(0.25), Vector3D(0.5, 0.75, 0), 1e-12);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(MeshStringStatistics, AnUncompressedQuadraticStringCountsOneElementPerChain)
{
  // Three Edge3 chains: six mesh edges through seven vertices, every second one mid-edge.
  std::vector<Vector3D> points;
  std::vector<bool> mid;
  // Points 1, 3 and 5 are raised to y = 0.5 and marked as mid-edge; points 0, 2, 4 and 6 are the
  // chain ends.
  for (int k = 0; k <= 6; ++k)
  {
    points.push_back(Vector3D(k, (k % 2) * 0.5, 0));
    mid.push_back(k % 2 == 1);
  }
  ChainString chain(points, mid);
  RQ::MeshString* parent = nullptr;
  ASSERT_EQ(RQ::MeshString::Op_Create(chain.model, &parent), Error::No_errors);
  ASSERT_EQ(chain.string->Attach_MeshParent(parent), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::StringStatistics record(chain.string);
  EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_OwningTopology |
                                              RQ::TopologyStatistics_TopologicalTypes),
            Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_FALSE(record.compressed_);
  EXPECT_EQ(record.mesh_support_p_, parent);
  EXPECT_EQ(record.degree_, 2);
  // Counts elements rather than mesh edges: the six pieces give three.
  EXPECT_EQ(record.num_edges_, 3);
  EXPECT_EQ(record.num_elements_[CMeshElement::Edge3], 3);
  EXPECT_EQ(record.num_elements_[CMeshElement::AnyEdge], 3);
  EXPECT_EQ(record.num_elements_[CMeshElement::Edge2], 0);
  EXPECT_EQ(record.num_general_edges_, 0);
  // Index 1 holds the vertices marked NonLinear_Edge, here the points 1, 3 and 5.
  EXPECT_EQ(record.num_vertices_by_non_linear_type_[1], 3);

  // A linear string counts its edges as Edge2 elements.
  ChainString linear({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {false, false, false});
  RQ::StringStatistics straight(linear.string);
  // With no optional statistics requested, the degree and the edge and element counts are still
  // filled in.
  EXPECT_EQ(straight.Compute_TopologyStatistics(0), Error::No_errors);
  EXPECT_EQ(straight.degree_, 1);
  EXPECT_EQ(straight.num_edges_, 2);
  EXPECT_EQ(straight.num_elements_[CMeshElement::Edge2], 2);
  EXPECT_TRUE(log.Texts("error").empty());
}
