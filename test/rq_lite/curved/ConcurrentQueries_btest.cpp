// Queries on shared entities from eight threads: copies of one B-spline curve and of one
// curved cube model, copies beside references to the copied curve made and dropped, and
// tolerances, coedge boxes and projections asked of one shared curved model. Each thread
// checks what it gets against one thread's answers; afterwards every vertex, edge and
// coedge carries one cache of each kind at most.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/curved/CurvedClosedCylinder.h"
#include "rq_lite/curved/CurvedCubeSolid.h"

namespace ConcurrentQueriesTest
{

using RQ::Error;
using RQ::Vector3D;

constexpr int Threads = 8;

// Runs `work(thread)` on each of the threads at once, released together.
void On_Threads(std::function<void(int)> const& work)
{
  std::atomic<int> waiting{Threads};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; t++)
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0)
        std::this_thread::yield();
      work(t);
    });
  for (std::thread& thread : threads)
    thread.join();
}

// The exact B-spline of the unit circle about the z axis.
RQ::BSplineCurve* Circle_BSpline()
{
  RQ::BSplineServices::Install();
  RQ::Circle* circle = nullptr;
  EXPECT_EQ(RQ::Circle::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0, &circle),
            Error::No_errors);
  RQ::BSplineCurve* spline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  EXPECT_EQ(circle->Create_BSpline(nullptr, 0.0, &spline, &reparameterized, &deviation), Error::No_errors);
  circle->Delete();
  return spline;
}

// The point of a curve at the middle of its limits.
Vector3D Midpoint(RQ::Curve const* curve)
{
  RQ::Interval limits;
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  Vector3D point;
  EXPECT_EQ(curve->Evaluate(0.5 * (limits.Min() + limits.Max()), point), Error::No_errors);
  return point;
}

TEST(ConcurrentQueries, CopiesOfOneSharedCurveFromEightThreads)
{
  RQ::BSplineCurve* const shared = Circle_BSpline();
  ASSERT_NE(shared, nullptr);
  Vector3D const expected = Midpoint(shared);
  std::atomic<int> wrong{0};
  On_Threads([&](int) {
    for (int round = 0; round < 200; round++)
    {
      RQ::BSplineCurve* const copy = RQ::BSplineCurve::Downcast(shared->Copy(false));
      if (!copy || Midpoint(copy).Distance(expected) > 1e-12)
        wrong++;
      if (copy)
        copy->Delete();
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  // The copiers leave nothing on the curve.
  int count = 0;
  shared->Inquire_Attributes(nullptr, nullptr, &count);
  EXPECT_EQ(count, 0);
  shared->Delete();
}

TEST(ConcurrentQueries, CopiesOfOneSharedModelFromEightThreads)
{
  RQTest::CurvedPolygonFaceClassifier classifier;
  RQTest::CurvedCubeSolid cube;
  RQ::IntervalVector3D box;
  ASSERT_EQ(cube.model->Inquire_ExtentBox(box), Error::No_errors);
  std::atomic<int> wrong{0};
  On_Threads([&](int) {
    for (int round = 0; round < 4; round++)
    {
      RQ::Entity* const copy = cube.model->Copy(false);
      RQ::IntervalVector3D copied;
      if (!copy || copy->Inquire_ExtentBox(copied) != Error::No_errors ||
          copied.Min().Distance(box.Min()) > 1e-12 || copied.Max().Distance(box.Max()) > 1e-12)
        wrong++;
      if (copy && copy->Delete() != Error::No_errors)
        wrong++;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ConcurrentQueries, CopiesBesideReferencesMadeAndDropped)
{
  RQ::BSplineCurve* const shared = Circle_BSpline();
  ASSERT_NE(shared, nullptr);
  Vector3D const expected = Midpoint(shared);
  std::atomic<int> wrong{0};
  On_Threads([&](int t) {
    for (int round = 0; round < 200; round++)
      if (t % 2 == 0)
      {
        RQ::Entity* const copy = shared->Copy(false);
        RQ::BSplineCurve const* const curve = RQ::BSplineCurve::Downcast(copy);
        if (!curve || Midpoint(curve).Distance(expected) > 1e-12)
          wrong++;
        if (copy)
          copy->Delete();
      }
      else
      {
        // References made and dropped, one after the other and several at once.
        std::vector<RQ::EntityReference<RQ::BSplineCurve>> references(4);
        for (auto& reference : references)
          reference = shared;
        for (auto& reference : references)
          if (reference.Get() != shared)
            wrong++;
        references[0] = nullptr;
        references.clear();
      }
  });
  EXPECT_EQ(wrong.load(), 0);
  int count = 0;
  shared->Inquire_Attributes(nullptr, nullptr, &count);
  EXPECT_EQ(count, 0);
  shared->Delete();
}

// What one thread asks of the shared cylinder, in a fixed order.
struct Answers
{
  std::vector<double> tolerances;
  std::vector<RQ::IntervalVector2D> boxes;
  std::vector<double> distances;
};

// Tolerances of every vertex and edge, the (u,v) box of every coedge, and the distance of
// points around the cylinder through a projection tree of the thread's own.
Answers Ask(RQ::CurvedModel const* model)
{
  Answers answers;
  RQ::EntityList<RQ::Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
  {
    double tolerance = 0.0;
    RQ::CurvedVertex::Downcast(vertices[i])->Inquire_Tolerance(&tolerance);
    answers.tolerances.push_back(tolerance);
  }
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    double tolerance = 0.0;
    RQ::CurvedEdge::Downcast(edges[i])->Inquire_Tolerance(&tolerance);
    answers.tolerances.push_back(tolerance);
  }
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    RQ::IntervalVector2D box;
    RQ::CurvedCoedge::Downcast(coedges[i])->Compute_SurfaceLimits(box);
    answers.boxes.push_back(box);
  }
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, const_cast<RQ::CurvedModel*>(model)),
            Error::No_errors);
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  for (int k = 0; k < 8; k++)
  {
    double const angle = 0.4 + 0.7 * k;
    Vector3D const point(2.0 * std::cos(angle), 2.0 * std::sin(angle), 0.5);
    RQ::IsectProjPoint closest;
    EXPECT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &closest), Error::No_errors);
    answers.distances.push_back(closest.distance);
  }
  return answers;
}

// The number of attributes of the registry on the entity.
int Count(RQ::Entity const* entity, RQ::AttributeRegistry const* registry)
{
  int count = 0;
  entity->Inquire_Attributes(registry, nullptr, &count);
  return count;
}

TEST(ConcurrentQueries, QueriesOnOneSharedCurvedModelAgreeAndCacheOnce)
{
  RQTest::CurvedPolygonFaceClassifier classifier;
  Answers expected;
  {
    // One thread's answers, on a cylinder of its own.
    RQTest::CurvedClosedCylinder alone;
    expected = Ask(alone.model);
  }
  ASSERT_FALSE(expected.distances.empty());
  for (double distance : expected.distances)
    EXPECT_NEAR(distance, 1.0, 1e-6);

  RQTest::CurvedClosedCylinder cylinder;
  std::vector<Answers> answers(Threads);
  On_Threads([&](int t) { answers[t] = Ask(cylinder.model); });
  for (int t = 0; t < Threads; t++)
  {
    ASSERT_EQ(answers[t].tolerances.size(), expected.tolerances.size());
    for (size_t i = 0; i < expected.tolerances.size(); i++)
      EXPECT_EQ(answers[t].tolerances[i], expected.tolerances[i]) << "thread " << t << ", entity " << i;
    ASSERT_EQ(answers[t].boxes.size(), expected.boxes.size());
    for (size_t i = 0; i < expected.boxes.size(); i++)
      for (int k = 0; k < 2; k++)
      {
        EXPECT_EQ(answers[t].boxes[i][k].Min(), expected.boxes[i][k].Min()) << "thread " << t << ", coedge " << i;
        EXPECT_EQ(answers[t].boxes[i][k].Max(), expected.boxes[i][k].Max()) << "thread " << t << ", coedge " << i;
      }
    ASSERT_EQ(answers[t].distances.size(), expected.distances.size());
    for (size_t i = 0; i < expected.distances.size(); i++)
      EXPECT_NEAR(answers[t].distances[i], expected.distances[i], 1e-12) << "thread " << t;
  }

  // One cache of each kind per entity, however many threads asked at once.
  RQ::AttributeRegistry const* const tolerances = CurvedTopologyTolerancer::Singleton_AttributeRegistry();
  RQ::AttributeRegistry const* const boxes = RQ::CurvedCoedgeGeometryCache::Singleton_AttributeRegistry();
  RQ::EntityList<RQ::Vertex> vertices;
  cylinder.model->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    EXPECT_EQ(Count(vertices[i], tolerances), 1);
  RQ::EntityList<RQ::Edge> edges;
  cylinder.model->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    EXPECT_EQ(Count(edges[i], tolerances), 1);
  RQ::EntityList<RQ::Coedge> coedges;
  cylinder.model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    EXPECT_EQ(Count(coedges[i], boxes), 1);
}

} // namespace ConcurrentQueriesTest
