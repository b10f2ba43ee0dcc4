// The export of plates with through-holes, compared with files written by an earlier
// version of the export and kept beside this test (VuskPlate_*.a.vusk): a plate with 2 x 2
// round holes and one with 2 x 2 square holes, made by the kernel layer's Booleans, written
// as text. The files must match byte for byte apart from the line that holds the date, so
// that a change to the walk, the repair or the assembly that alters what is written (an
// entity, its order, a number) is seen; and the round holes' edges, read back, lie on
// their circles within the repair's tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VuskKernelScene.h"
#include "kelvane/kelvane.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/topology/Coedge.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "src/tools/ScratchFolder.h"
#include "vusk/vusk.h"

namespace
{

enum class Hole { Round, Square };

// The text of a file, empty when it cannot be read.
std::string Read_Text(std::string const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a text, the date of writing in the stream's header emptied (Date="").
std::vector<std::string> Lines_WithoutDate(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
  {
    std::size_t const date = line.find(" Date=\"");
    if (date != std::string::npos && line.compare(0, 18, "<RQ_XMLDataStream-") == 0)
    {
      std::size_t const from = date + 7, to = line.find('"', from);
      if (to != std::string::npos)
        line.erase(from, to - from);
    }
    lines.push_back(line);
  }
  return lines;
}

// A reader of the files the export writes: the curved records and the B-spline geometry
// and dictionaries they stand on.
class ExportedModelReader : public RQTest::CurvedFileReader
{
public:
  explicit ExportedModelReader(RQ::DataStream* stream) : CurvedFileReader(stream)
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_Bezier, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken, &Reading<RQ::BSplineSurface>::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken_Bezier, &Reading<RQ::BSplineSurface>::Read_Native);
    Register_AttributeReader("DictionaryAttribute", &RQ::DictionaryAttribute::Read_Native,
                             RQ::DictionaryAttribute::Singleton_AttributeRegistry());
  }

private:
  template<class Kind>
  struct Reading : Kind
  {
    using Kind::Read_Native;
  };
};

class VuskPlates : public VuskTest::KernelScene
{
protected:
  // A 2 x 1.6 x 0.3 plate with n x n holes through it on a pitch of 2 / n and 1.6 / n: a
  // model of one solid body.
  kvo Plate(Hole hole, int n)
  {
    double const dx = 2.0 / n, dy = 1.6 / n, t = 0.3;
    kvo model = nullptr;
    kvo body = Solid(KV_BOX, {0, 0, 0, 2.0, 1.6, t});
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
      {
        double const x = (i + 0.5) * dx, y = (j + 0.5) * dy;
        kvo const tool = hole == Hole::Round ? Solid(KV_CYLINDER, {x, y, -t, x, y, 2 * t, 0.3 * dy})
                                             : Solid(KV_BOX, {x - 0.3 * dx, y - 0.3 * dy, -t, 0.6 * dx, 0.6 * dy, 3 * t});
        kvo result = nullptr;
        EXPECT_EQ(KV_SUCCESS, KV_solidBoolean(body, tool, KV_SUBTRACTION, &result));
        if (model)
          KV_deleteObject(model);
        model = result;
        kvo geom = nullptr, *bodies = nullptr;
        int oclass = 0, mtype = 0, nbody = 0;
        int* senses = nullptr;
        double limits[4] = {0};
        EXPECT_EQ(KV_SUCCESS, KV_getTopology(model, &geom, &oclass, &mtype, limits, &nbody, &bodies, &senses));
        EXPECT_EQ(1, nbody);
        body = bodies[0];
      }
    return model;
  }

  // The text the export writes for the plate.
  std::string Exported(Hole hole, int n, std::string const& name)
  {
    kvo const model = Plate(hole, n);
    std::string const path = folder_.file(name);
    testing::internal::CaptureStdout();
    int const status = VUSK_write(model, path.c_str(), 1, 0, 1000.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, status) << name;
    return Read_Text(path);
  }

  varntest::ScratchFolder folder_{"vusk_plates_btest"};
};

TEST_F(VuskPlates, RoundAndSquareHolesAreWrittenAsBefore)
{
  struct Case
  {
    Hole hole;
    char const* file;
  };
  for (Case const c : {Case{Hole::Round, "VuskPlate_RoundHoles.a.vusk"}, Case{Hole::Square, "VuskPlate_SquareHoles.a.vusk"}})
  {
    SCOPED_TRACE(c.file);
    std::string const written = Exported(c.hole, 2, c.file);
    std::string const golden = Read_Text(std::string(VUSK_PLATES_GOLDEN_DIR) + "/" + c.file);
    ASSERT_FALSE(golden.empty());
    ASSERT_FALSE(written.empty());
    std::vector<std::string> const expected = Lines_WithoutDate(golden), got = Lines_WithoutDate(written);
    std::size_t first = 0;
    while (first < expected.size() && first < got.size() && expected[first] == got[first])
      first++;
    EXPECT_EQ(expected.size(), got.size());
    if (first < expected.size() && first < got.size())
      ADD_FAILURE() << "first difference at line " << first + 1 << " (the date emptied):\n  was: "
                    << expected[first] << "\n  now: " << got[first];

  }
}

// The round-hole plate's hole edges, read back from the file written: the edge's curve
// and the image of each of its coedges' p-curves lie on the hole's circle (radius 0.24
// about the hole's axis, in the plate's top or bottom plane) within the repair's 1e-3,
// sampled densely. The p-curves on the plate, fitted to their samples alone, lay 1.02e-3
// off at one point.
TEST_F(VuskPlates, RoundHoleEdgesLieOnTheirCirclesWithinTheRepairTolerance)
{
  std::string const written = Exported(Hole::Round, 2, "round.a.vusk");
  ASSERT_FALSE(written.empty());
  RQTest::FileStream in(folder_.file("round.a.vusk"), true, false);
  ASSERT_NE(in.Get(), nullptr);
  ExportedModelReader reader(in.Get());
  RQ::EntityList<RQ::Entity> entities;
  ASSERT_EQ(reader.ReadDataStream(&entities), RQ::Error::No_errors);
  // The distance of a point from the circle of the hole nearest it.
  auto offCircle = [](RQ::Vector3D const& p) {
    double const x = p[0] < 1.0 ? 0.5 : 1.5, y = p[1] < 0.8 ? 0.4 : 1.2, z = p[2] < 0.15 ? 0.0 : 0.3;
    return std::hypot(std::hypot(p[0] - x, p[1] - y) - 0.24, p[2] - z);
  };
  int holeEdges = 0;
  for (int i = 0; i < entities.Size(); i++)
  {
    RQ::CurvedModel const* const model = RQ::CurvedModel::Downcast(entities[i]);
    if (!model)
      continue;
    RQ::EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (int e = 0; e < edges.Size(); e++)
    {
      RQ::CurvedEdge const* const edge = RQ::CurvedEdge::Downcast(edges[e]);
      ASSERT_NE(edge, nullptr);
      RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
      RQ::Interval limits;
      ASSERT_EQ(edge->Inquire_CurveLimits(limits), RQ::Error::No_errors);
      RQ::Vector3D middle;
      curve->Evaluate(0.5 * (limits.Min() + limits.Max()), middle);
      if (offCircle(middle) > 0.01)
        continue; // a side of the plate
      holeEdges++;
      double worst = 0.0;
      for (int k = 0; k <= 400; k++)
      {
        RQ::Vector3D p;
        curve->Evaluate(limits.Min() + (limits.Max() - limits.Min()) * k / 400.0, p);
        worst = std::max(worst, offCircle(p));
      }
      RQ::EntityList<RQ::Coedge> coedges;
      edge->Inquire_Coedges(&coedges, nullptr);
      for (int c = 0; c < coedges.Size(); c++)
      {
        RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(coedges[c]);
        ASSERT_NE(coedge, nullptr);
        RQ::SurfaceCurve const* const pcurve = coedge->Inquire_SurfaceCurve(nullptr);
        RQ::Surface const* const surface = coedge->Inquire_Face()->Inquire_Surface(nullptr);
        RQ::Interval range;
        ASSERT_EQ(coedge->Inquire_SurfaceCurveLimits(range), RQ::Error::No_errors);
        for (int k = 0; k <= 2000; k++)
        {
          RQ::Vector2D uv;
          ASSERT_EQ(pcurve->Evaluate_SurfaceParameter(surface, range.Min() + (range.Max() - range.Min()) * k / 2000.0,
                                                      uv),
                    RQ::Error::No_errors);
          RQ::Vector3D p;
          surface->Evaluate(uv, p);
          worst = std::max(worst, offCircle(p));
        }
      }
      EXPECT_LE(worst, 1e-3) << "hole edge " << holeEdges;
    }
  }
  EXPECT_EQ(holeEdges, 8); // top and bottom of four holes
  for (int i = 0; i < entities.Size(); i++)
    entities[i]->Delete();
}

} // namespace
