// Mesh faces through their face elements: the Jacobian range of a non-triangular face at
// its element's basis nodes (a polygon when asked as one, when it forms no element, or
// while the compressed meshes' table is missing), and the element types that the sheet
// statistics count for its faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/topology/SheetStatistics.h"
#include "rq_lite/cmesh/MeshFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CMeshElement;
using RQ::Error;
using RQ::GeneralFrame;
using RQ::Interval;
using RQ::MeshFace;
using RQ::Vector3D;
using RQTest::RingNode;

typedef std::vector<std::string> Texts;

std::vector<double> values;
double Recorded(GeneralFrame const& frame)
{
  double const value = frame.First().CrossProduct(frame.Second()).DotProduct(frame.Third());
  values.push_back(value);
  return value;
}

// A regular polygon of n vertices of radius 1, every `step`-th vertex linear.
std::vector<RingNode> Polygon(int n, int step)
{
  std::vector<RingNode> ring;
  for (int k = 0; k < n; ++k)
  {
    double const a = 2.0 * M_PI * k / n;
    ring.push_back({Vector3D(std::cos(a), std::sin(a), 0.0), k % step != 0});
  }
  return ring;
}

} // namespace

TEST(MeshFaceElement, JacobianRangesComeFromTheElementUnlessAskedAsAPolygon)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  MeshFace* const tri6 = scene.Face(RQTest::QuadraticTriangle(), 1);
  MeshFace* const pentagon = scene.Face(Polygon(5, 1));
  Vector3D const up(0, 0, 1);
  RQ::CMeshSheetFace const element(tri6);
  ASSERT_EQ(element.type_, CMeshElement::Tri6);

  struct Case
  {
    char const* name;
    MeshFace const* face;
    bool asPolygon;
    bool installed;
    std::size_t frames;
    bool asElement; // the range equals the element's at its basis nodes
    Texts info;
    char const* firstError; // null: none
  };
  std::string const skip = "CMeshSheetFace::MeshCoedges_Inquire_ElemType:  Skipping MeshFace with 5 sides!\n";
  std::vector<Case> const cases = {
    {"element", tri6, false, true, 6, true, {}, nullptr},
    // As a polygon only the three linear corners count.
    {"element as polygon", tri6, true, true, 3, false, {}, nullptr},
    {"no element", pentagon, false, true, 5, false, {skip}, nullptr},
    // The polygon's frames then miss the edge elements as well.
    {"table missing", tri6, false, false, 6, false, {},
     "CMeshSheetFace::Evaluate_VertexJacobianRange:  Mesh compressed services are not installed!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::MeshCompressedServices const* const table = RQ::MeshCompressedServices::Inquire();
    if (!c.installed)
      RQ::MeshCompressedServices::Install(nullptr);
    RQTest::RecordingErrorHandler log;
    values.clear();
    Interval const range = c.face->Evaluate_VertexJacobianRange(&Recorded, c.asPolygon, &up);
    RQ::MeshCompressedServices::Install(table);
    EXPECT_EQ(values.size(), c.frames);
    EXPECT_EQ(log.Texts("info"), c.info);
    Texts const errors = log.Texts("error");
    if (c.firstError == nullptr)
      EXPECT_TRUE(errors.empty());
    else
    {
      ASSERT_FALSE(errors.empty());
      EXPECT_EQ(errors.front(), c.firstError);
    }
    if (c.asElement)
    {
      std::vector<double> const seen = values;
      values.clear();
      Interval const expected = element.Evaluate_VertexJacobianRange(&Recorded, false, &up);
      ASSERT_EQ(values.size(), seen.size());
      for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_NEAR(seen[k], values[k], 1e-12 * (1.0 + std::fabs(values[k])));
      EXPECT_NEAR(range.Min(), expected.Min(), 1e-12 * (1.0 + std::fabs(expected.Min())));
      EXPECT_NEAR(range.Max(), expected.Max(), 1e-12 * (1.0 + std::fabs(expected.Max())));
    }
    EXPECT_LE(range.Min(), range.Max());
  }
}

TEST(MeshFaceElement, SheetStatisticsCountTheFacesByElementType)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  scene.Face(RQTest::QuadraticTriangle());
  scene.Face(Polygon(8, 2)); // Quad8
  scene.Face(Polygon(9, 3)); // Tri9
  scene.Face(Polygon(5, 1)); // a pentagon: no element
  std::vector<RingNode> triangle = Polygon(3, 1);
  scene.Face(triangle);
  RQTest::RecordingErrorHandler log;
  RQ::SheetStatistics record(scene.sheet);
  EXPECT_EQ(record.Append_SheetStatistics(), Error::No_errors);
  EXPECT_EQ(record.num_faces_, 5);
  EXPECT_EQ(record.num_elements_[CMeshElement::Tri3], 1);
  EXPECT_EQ(record.num_elements_[CMeshElement::Tri6], 1);
  EXPECT_EQ(record.num_elements_[CMeshElement::Tri9], 1);
  EXPECT_EQ(record.num_elements_[CMeshElement::Quad8], 1);
  EXPECT_EQ(record.num_general_faces_, 1);
  EXPECT_EQ(record.degree_, 2); // of the highest element code counted, Quad8
  EXPECT_TRUE(log.Texts("error").empty());
}
