// Tests of the export's walk of one kernel body, before any repair: the curved model of a
// box (shared nodes and edges built once, reversed kernel faces reversed, every edge
// between its vertices) and its ids in the mapper.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "VuskModelChecks.h"
#include "kelvane/kelvane.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/ForeignEntityData.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskKernel.h"
#include "vusk/VuskWalk.h"

namespace
{

using RQ::Error;

// A box in a fresh, silent kernel context, walked into a curved model.
class VuskWalk : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(KV_SUCCESS, KV_open(&context));
    KV_setOutLevel(context, 0);
    double const data[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &box));
    VUSK::Export_DictionaryRegistry();
  }
  void TearDown() override
  {
    if (model)
    {
      EXPECT_EQ(Error::No_errors, model->Delete());
    }
    delete mapper;
    EXPECT_EQ(KV_SUCCESS, KV_close(context));
  }

  // The record of the box as the first body of a model.
  VUSK::ParseID BoxRecord() const
  {
    VUSK::KernelTopology topology;
    EXPECT_EQ(0, VUSK::Kernel_Inquire_Topology(box, topology));
    VUSK::ParseID model;
    model.body = box;
    model.bodyID = 1;
    return VUSK::Walk_Child(model, box, topology.geom, topology.nChildren, topology.children, topology.senses,
                            VUSK::WalkClass::Body, 0);
  }

  RQTest::RecordingErrorHandler const messages;  // the walk's progress lines
  kvo context = nullptr;
  kvo box = nullptr;
  RQ::ForeignEntityMapper* mapper = new RQ::ForeignEntityMapper(sizeof(RQ::ForeignEntityData));
  RQ::CurvedModel* model = nullptr;
};

TEST_F(VuskWalk, ABoxBecomesOneModelWithSharedVerticesAndEdgesAndOutwardFaces)
{
  VUSK::ParseID const record = BoxRecord();
  ASSERT_EQ(Error::No_errors, VUSK::ParseBody(record, mapper, &model));
  ASSERT_NE(nullptr, model);

  RQ::EntityList<RQ::Vertex> vertices;
  RQ::EntityList<RQ::Edge> edges;
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Vertices(&vertices, nullptr);
  model->Inquire_Edges(&edges, nullptr);
  model->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(8, vertices.Size());
  EXPECT_EQ(12, edges.Size());
  ASSERT_EQ(6, faces.Size());

  // The kernel's reversed faces are reversed: before any repair, every face faces outwards.
  std::vector<RQ::CurvedFace*> curvedFaces;
  int reversed = 0;
  for (int i = 0; i < faces.Size(); i++)
  {
    curvedFaces.push_back(RQ::CurvedFace::Downcast(faces[i]));
    unsigned char sense = 0;
    curvedFaces.back()->Inquire_Surface(&sense);
    reversed += sense;
  }
  EXPECT_GT(reversed, 0);
  vusktest::Expect_FacesPointOutwards(curvedFaces, RQ::Vector3D(0.5, 0.5, 0.5));
  std::vector<RQ::CurvedEdge*> curvedEdges;
  for (int i = 0; i < edges.Size(); i++)
    curvedEdges.push_back(RQ::CurvedEdge::Downcast(edges[i]));
  vusktest::Expect_EdgesRunBetweenTheirVertices(curvedEdges);

  // Each entity is recorded under the full key of its kernel object, and a second walk of
  // the body hands out the model recorded for it.
  EXPECT_EQ(model, mapper->ForeignEnt_Inquire_NativeEnt(record.mapperKey));
  for (int i = 1; i <= 8; i++)
    EXPECT_NE(nullptr, RQ::CurvedVertex::Downcast(
                         mapper->ForeignEnt_Inquire_NativeEnt(VUSK::Walk_Key(VUSK::WalkClass::Node, 1, i))));
  RQ::CurvedModel* again = nullptr;
  EXPECT_EQ(Error::No_errors, VUSK::ParseBody(record, mapper, &again));
  EXPECT_EQ(model, again);
}

// The kernel hands out the loops of every face about the surface's own normal, whatever
// the face's orientation; the walk's loops must run counter-clockwise about the face's
// normal (the surface's, turned for sense 1), or the repair reads them inside out.
TEST_F(VuskWalk, EveryLoopRunsCounterClockwiseAboutItsFacesNormal)
{
  ASSERT_EQ(Error::No_errors, VUSK::ParseBody(BoxRecord(), mapper, &model));
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(6, faces.Size());
  for (int i = 0; i < faces.Size(); i++)
  {
    RQ::CurvedFace const* const face = RQ::CurvedFace::Downcast(faces[i]);
    unsigned char sense = 0;
    RQ::Surface const* const surface = face->Inquire_Surface(&sense);
    ASSERT_NE(nullptr, surface);
    RQ::EntityList<RQ::Loop> loops;
    face->Inquire_Loops(&loops, nullptr);
    ASSERT_EQ(1, loops.Size());
    RQ::EntityList<RQ::Coedge> coedges;
    loops[0]->Inquire_Coedges(&coedges, nullptr);
    ASSERT_EQ(4, coedges.Size());
    // Twice the loop's vector area, from its corners in loop order.
    RQ::Vector3D area(0.0, 0.0, 0.0);
    for (int k = 0; k < coedges.Size(); k++)
      area += coedges[k]->Inquire_StartVertex()->Inquire_Point().CrossProduct(
        coedges[(k + 1) % coedges.Size()]->Inquire_StartVertex()->Inquire_Point());
    RQ::IntervalVector2D box;
    ASSERT_EQ(Error::No_errors, surface->Inquire_Limits(box));
    RQ::Vector3D point, du, dv, normal;
    ASSERT_EQ(Error::No_errors,
              surface->Evaluate_Normal(RQ::Vector2D(box.U().Midpoint(), box.V().Midpoint()), point, du, dv, normal));
    EXPECT_GT(area.DotProduct(normal) * (sense == 0 ? 1 : -1), 0.0)
      << "face at " << point[0] << " " << point[1] << " " << point[2] << " sense " << int(sense);
  }
}

// A verbose walk's edge line is what its format prints, character for character: a seeded
// table of indices, type codes and limits of every exponent (random bit patterns), short
// decimals, halfway values, zeros of both signs and non-finite limits.
TEST(VuskWalkLines, EdgeIndexLineIsThePrintOfItsFormat)
{
  std::mt19937_64 random(20261231);
  std::vector<double> limits = {0.,
                                -0.,
                                1.,
                                -6.283185307179586,
                                0.5,
                                12345678.5,
                                0.000123456785,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  for (int n = 0; n < 1500; n++)
  {
    std::uint64_t const bits = random();
    double value = 0.;
    std::memcpy(&value, &bits, sizeof value);
    limits.push_back(value);
    limits.push_back(std::uniform_real_distribution<double>(-10., 10.)(random));
    limits.push_back((static_cast<double>(random() % 100000000) + 0.5) * 1e-8);
  }
  std::vector<int> const codes = {0, 1, 7, 42, 1000, 123456, -1, -123, std::numeric_limits<int>::min()};
  std::string expected;
  testing::internal::CaptureStdout();
  for (std::size_t n = 0; n < limits.size(); n++)
  {
    int const index = codes[n % codes.size()], code = codes[(n / codes.size()) % codes.size()];
    double const t0 = limits[n], t1 = limits[(n + 5) % limits.size()];
    char line[256];
    std::snprintf(line, sizeof line, "        Edge index = %d  mtype = %d   lims = %0.8g %0.8g\n", index, code, t0, t1);
    expected += line;
    VUSK::Print_EdgeIndexLine(index, code, t0, t1);
  }
  std::fflush(stdout);
  EXPECT_EQ(expected, testing::internal::GetCapturedStdout());
}

} // namespace
