// Tests of the solid's cached extent box: what the extent entity gives (or fails to
// give) is cached with its status, the extent entity is deleted, a reset computes again,
// and two threads asking at once share one computation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "rq/base/CharString.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;

namespace
{

IntervalVector3D const unitBox(Interval(0.0, 1.0), Interval(-2.0, 2.0), Interval(5.0, 7.5));
IntervalVector3D const emptyBox = IntervalVector3D::Invalid();

void ExpectBox(IntervalVector3D const& box, IntervalVector3D const& expected)
{
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(box[axis].Min(), expected[axis].Min()) << "axis " << axis;
    EXPECT_EQ(box[axis].Max(), expected[axis].Max()) << "axis " << axis;
  }
}

} // namespace

TEST(Solid, ExtentEntityResultIsCachedWithItsStatus)
{
  struct Case
  {
    char const* name;
    Error created;          // the status of Create_ExtentEntity
    bool handsEntity;       // whether it hands out an entity
    Error entityStatus;     // the entity's own extent status
    IntervalVector3D entityBox;
    IntervalVector3D box;   // the solid's box
    Error status;           // and its status
  };
  Case const cases[] = {
    {"entity gives its box", Error::No_errors, true, Error::No_errors, unitBox, unitBox, Error::No_errors},
    {"failure without entity", Error::Invalid_entity, false, Error::No_errors, unitBox, emptyBox,
     Error::Invalid_entity},
    // An entity handed out with a failure is still asked; its status replaces the failure.
    {"failure with entity", Error::Invalid_topology, true, Error::No_errors, unitBox, unitBox,
     Error::No_errors},
    {"entity without extents", Error::No_errors, true, Error::No_extents, emptyBox, emptyBox,
     Error::No_extents},
    // Success without an entity: nothing gave extents.
    {"success without entity", Error::No_errors, false, Error::No_errors, unitBox, emptyBox,
     Error::No_extents},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::TestSolid* const solid = new RQTest::TestSolid();
    bool deleted = false;
    solid->makeExtentEntity = [&](RQ::Entity** out) {
      if (c.handsEntity)
        *out = new RQTest::TestBoxEntity(c.entityBox, c.entityStatus, &deleted);
      return c.created;
    };
    for (int ask = 0; ask < 2; ++ask)
    {
      IntervalVector3D box = unitBox;
      box.X() = Interval(42.0, 43.0);
      EXPECT_EQ(solid->Inquire_ExtentBox(box), c.status);
      ExpectBox(box, c.box);
    }
    EXPECT_EQ(solid->calls.load(), 1);
    EXPECT_EQ(deleted, c.handsEntity);
    solid->Delete();
  }
}

TEST(Solid, ResetMakesTheNextInquiryComputeAgain)
{
  RQTest::TestSolid* const solid = new RQTest::TestSolid();
  Error created = Error::Invalid_entity;
  solid->makeExtentEntity = [&](RQ::Entity** out) {
    if (created == Error::No_errors)
      *out = new RQTest::TestBoxEntity(unitBox, Error::No_errors, nullptr);
    return created;
  };
  IntervalVector3D box;
  EXPECT_EQ(solid->Inquire_ExtentBox(box), Error::Invalid_entity);
  created = Error::No_errors;
  // Cached: the failure stays until the reset.
  EXPECT_EQ(solid->Inquire_ExtentBox(box), Error::Invalid_entity);
  ExpectBox(box, emptyBox);
  solid->Test_ResetExtentBox();
  EXPECT_EQ(solid->Inquire_ExtentBox(box), Error::No_errors);
  ExpectBox(box, unitBox);
  EXPECT_EQ(solid->calls.load(), 2);
  // A reset of a solid without a cached box does nothing harmful.
  solid->Test_ResetExtentBox();
  solid->Test_ResetExtentBox();
  EXPECT_EQ(solid->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_EQ(solid->calls.load(), 3);
  solid->Delete();
}

TEST(Solid, TwoThreadsAskingAtOnceShareOneBox)
{
  RQTest::RecordingErrorHandler log;
  RQTest::TestSolid* const solid = new RQTest::TestSolid();
  std::atomic<int> arrived{0};
  solid->makeExtentEntity = [&](RQ::Entity** out) {
    // Hold the computation until both threads are asking, and a little longer, so that
    // the other thread meets the cache while it is being filled.
    while (arrived.load() < 2)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    *out = new RQTest::TestBoxEntity(unitBox, Error::No_errors, nullptr);
    return Error::No_errors;
  };
  IntervalVector3D boxes[2];
  Error statuses[2];
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      ++arrived;
      statuses[t] = solid->Inquire_ExtentBox(boxes[t]);
    });
  for (std::thread& thread : threads)
    thread.join();

  EXPECT_EQ(solid->calls.load(), 1);
  for (int t = 0; t < 2; ++t)
  {
    EXPECT_EQ(statuses[t], Error::No_errors);
    ExpectBox(boxes[t], unitBox);
  }
  // The thread that waited may say that it skipped its own computation.
  std::string const prefix = "LazyPointer::Value():  Skipping concurrent instantiation of value for ";
  std::string const owner = RQ::CharString::Sprintf(" %p\n", static_cast<void*>(solid)).ConstData();
  std::vector<std::string> const debug = log.Texts("debug");
  EXPECT_LE(debug.size(), 1u);
  for (std::string const& text : debug)
  {
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    ASSERT_GE(text.size(), owner.size());
    EXPECT_EQ(text.substr(text.size() - owner.size()), owner) << text;
  }
  solid->Delete();
}
