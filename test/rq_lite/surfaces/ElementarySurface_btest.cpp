// Tests of what the elementary surfaces share (ElementarySurface), run on the sphere: class
// identifiers, Relimit and both Extend forms with their codes and messages, the cached
// revolution (one build under concurrency, failures kept until a flush), the B-spline form
// and extent box through it, the closest point and its start grid, transforms, copies and
// the record.
#include "rq/surfaces/ElementarySurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Revolution.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ElementarySurfaceTestTools.h"
#include "rq_lite/surfaces/IsoparameterCurveTestTools.h"
#include "src/tools/ScratchFolder.h"

using RQ::BSplineSurface;
using RQ::ElementarySurfaceRules;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Revolution;
using RQ::Sphere;
using RQ::Tolerance;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using namespace RQTest::ElementarySurfaces;

namespace
{

// The protected fields, for putting a surface into a state no setter makes.
struct SphereFields : Sphere
{
  using Sphere::frame_;
  using Sphere::limits_;
};

// Names the protected member through SphereFields, but the resulting pointer to member belongs to
// the class that declares the field, so it applies to a plain Sphere and no SphereFields object is
// needed. Writing through the returned reference bypasses the setters: the cached revolution is
// not flushed and no change event goes out. The tests of stale cached results depend on exactly
// that.
Frame& FrameOf(Sphere* sphere)
{
  return sphere->*(&SphereFields::frame_);
}

// Same access as FrameOf, for the limits. Relimit's width test does not run on what is written
// here, so a U range of 400 degrees can be stored.
IntervalVector2D& LimitsFieldOf(Sphere* sphere)
{
  return sphere->*(&SphereFields::limits_);
}

// The given Z axis has unit length (0.36 + 0.64 = 1) and is perpendicular to X, so the axes are
// usable as they stand. With Z leaning away from the world's Z and an origin chosen by the caller,
// code that confuses frame coordinates with world coordinates gives visibly different points.
Frame TiltedFrame(Vector3D const& origin)
{
  bool ok = false;
  Frame frame(origin, Vector3D(0.0, 0.6, 0.8), Vector3D(1.0, 0.0, 0.0), &ok);
  EXPECT_TRUE(ok);
  return frame;
}

// The caller owns the result. Create is expected to succeed for whatever is passed in, including a
// negative radius and a frame whose X axis equals its Z axis; later tests use both, and the bad
// frame shows up when the revolution is built and not here.
Owned<Sphere> MakeSphere(double radius = 2.0, Frame const& frame = Frame())
{
  Sphere* sphere = nullptr;
  EXPECT_EQ(Sphere::Create(frame, radius, &sphere), Error::No_errors);
  return Owned<Sphere>(sphere);
}

// Radius 2 on the tilted, shifted frame, unlike the overload above, whose defaults put the sphere
// at the default frame. Tests that compare points use this one, so that the frame takes part in
// the result.
Owned<Sphere> MakeSphere(IntervalVector2D const& limits)
{
  auto sphere = MakeSphere(2.0, TiltedFrame(Vector3D(1.0, -2.0, 0.5)));
  EXPECT_EQ(sphere->Relimit(limits), Error::No_errors);
  return sphere;
}

// Overloads the header's helper of the same name for a whole sphere. The comparison is exact, with
// no tolerance, so it suits limits that were stored as given and not those recomputed from points.
void ExpectLimits(Sphere const& sphere, IntervalVector2D const& expected, std::string const& what)
{
  IntervalVector2D const limits = LimitsOf(sphere);
  EXPECT_EQ(limits.U(), expected.U()) << what << ": U " << limits.U().ToCharString().ConstData();
  EXPECT_EQ(limits.V(), expected.V()) << what << ": V " << limits.V().ToCharString().ConstData();
}

// The first call on a sphere builds the revolution, later ones read the cache, so calling this
// also serves to fill the cache. The pointer is borrowed: it must not be deleted, and it is good
// while some surface or reference still holds the revolution. When an error is expected the
// callers look for null.
Revolution const* CachedOf(Sphere const& sphere, Error expected = Error::No_errors)
{
  Revolution const* revolution = nullptr;
  EXPECT_EQ(sphere.Inquire_CachedRevolution(&revolution), expected);
  return revolution;
}

// Leaves out the texts logged as "debug", such as the skip message of the cache, so a test can
// demand an exact list of errors without being disturbed by them.
std::vector<std::string> Errors(RQTest::RecordingErrorHandler const& log)
{
  return log.Texts("error");
}

// The scheduler state of a thread of this process ('R' running, 'S' sleeping, ...), '?'
// when it cannot be read.
char ThreadState(long tid)
{
  // The line read here has the form "id (name) state ...", for example "4711 (worker) S 1 ...".
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The thread name may itself contain spaces and brackets, so the search runs from the end: in
  // "4711 (a) b) S 1" the last bracket is the one that closes the name, and the state stands two
  // characters after it.
  std::size_t const close = line.rfind(')');
  // A file that cannot be opened leaves the line empty, so no bracket is found and '?' comes back.
  // The length test keeps the index inside the string when the line stops right after the name.
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The B-spline services are installed before each test body, because the forms and extent boxes
// asked for below are made through them. The recorder is a member and so covers the whole body;
// tests call Forget on it to drop what their preparation logged.
class ElementarySurfaceTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

} // namespace

TEST_F(ElementarySurfaceTest, EachKindIsAChildOfSurfaceAndRefusesItsSiblings)
{
  auto sphere = MakeSphere();
  EXPECT_STREQ(Sphere::Static_ClassID().Inquire_Description(), "Sphere");
  // The registered parent is Surface itself: the shared ElementarySurface code does not appear as
  // a level of its own in the class identifiers. A change that inserts one breaks this line.
  EXPECT_TRUE(Sphere::Static_ClassID().Inquire_ParentClassID() == RQ::Surface::Static_ClassID());
  EXPECT_STREQ(sphere->Inquire_Description(), "Sphere");
  EXPECT_TRUE(sphere->Is_InClassID(Sphere::Static_ClassID()));
  EXPECT_TRUE(sphere->Is_InClassID(RQ::Surface::Static_ClassID()));
  EXPECT_TRUE(sphere->Is_InClassID(RQ::Entity::Static_ClassID()));
  EXPECT_FALSE(sphere->Is_InClassID(RQ::Plane::Static_ClassID()));
  EXPECT_FALSE(sphere->Is_InClassID(Revolution::Static_ClassID()));
  RQ::Object* object = sphere.get();
  // The object is handed over as a plain Object, so the answers come from its class identifier at
  // run time: the same address for its own kind, null for a sibling kind, and null for a null
  // argument.
  EXPECT_EQ(Sphere::Downcast(object), sphere.get());
  EXPECT_EQ(RQ::Plane::Downcast(object), nullptr);
  EXPECT_EQ(Sphere::Downcast(static_cast<RQ::Object*>(nullptr)), nullptr);
}

TEST_F(ElementarySurfaceTest, RelimitTestsUWidthOnlyAndLeavesTheSurfaceAsItWasOnFailure)
{
  double const sa = Tolerance::SameAngle;
  struct Case
  {
    char const* what;
    Interval u;
    Error expected;
    char const* message;
  };
  // The bounds are not treated alike. The upper one has no tolerance: 1e-11 degrees over a turn is
  // refused, although the message prints the limit as 360.0000. The lower one lies at two
  // same-angles, which is so small that the message shows the minimum width as 0.000000 and both
  // ends as 10.00000.
  Case const cases[] = {
      {"a full turn", Interval(0.0, 360.0), Error::No_errors, nullptr},
      {"a full turn elsewhere", Interval(300.0, 660.0), Error::No_errors, nullptr},
      {"across zero", Interval(-90.0, 90.0), Error::No_errors, nullptr},
      {"two same-angles", Interval(10.0, 10.0 + 2.0 * sa), Error::No_errors, nullptr},
      {"a turn and a bit", Interval(0.0, 360.00000000001), Error::Parameter_outofrange,
       "Sphere::Relimit:  U-Limits too large!!\n\tLimits = [0.000000, 360.0000], max width = 360.000000\n"},
      {"under two same-angles", Interval(10.0, 10.0 + 1.5 * sa), Error::Interval_too_small,
       "Sphere::Relimit:  U-Limits too small!!\n\tLimits = [10.00000, 10.00000], min width = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    auto sphere = MakeSphere();
    // These starting limits differ from those of each case in U and in V, so a refused call that
    // had stored part of its input, or an accepted one that had stored nothing, is noticed.
    ASSERT_EQ(sphere->Relimit(IntervalVector2D(Interval(20.0, 80.0), Interval(-10.0, 10.0))), Error::No_errors);
    // Attached after the preparing Relimit, so that call's own change event is not counted. The
    // log is emptied at this point for the same reason.
    RQTest::ChangeCounter changes(sphere.get());
    log_.Forget();
    IntervalVector2D const wanted(c.u, Interval(-30.0, 40.0));
    EXPECT_EQ(sphere->Relimit(wanted), c.expected) << c.what;
    if (c.expected == Error::No_errors)
    {
      ExpectLimits(*sphere, wanted, c.what);
      EXPECT_EQ(changes.changes, 1) << c.what;
      EXPECT_TRUE(Errors(log_).empty()) << c.what;
      continue;
    }
    // A refusal must leave V alone too, although only U was at fault: the test of U has to come
    // before anything is stored.
    ExpectLimits(*sphere, IntervalVector2D(Interval(20.0, 80.0), Interval(-10.0, 10.0)), c.what);
    EXPECT_EQ(changes.changes, 0) << c.what;
    EXPECT_EQ(Errors(log_), std::vector<std::string>{c.message}) << c.what;
  }
}

TEST_F(ElementarySurfaceTest, ExtendToLimitsGrowsClipsOrRefuses)
{
  IntervalVector2D const current(Interval(20.0, 80.0), Interval(-10.0, 10.0));
  struct Case
  {
    char const* what;
    IntervalVector2D limits;
    bool withFlag;
    Error expected;
    IntervalVector2D after;
    bool clipped;
    char const* message;
  };
  // Extending has to keep what is already covered: U must contain [20, 80] or be a full turn, V
  // must contain [-10, 10]. So [100, 460] is accepted although it does not contain 20 as a number,
  // since 360 degrees cover all angles. Clipping U keeps the middle: [-10, 370] has its middle at
  // 180 and becomes 180 - 180 to 180 + 180, that is [0, 360]. V is cut at the poles instead.
  Case const cases[] = {
      {"the same limits", current, true, Error::No_errors, current, false, nullptr},
      {"wider both ways", IntervalVector2D(10.0, 100.0, -20.0, 30.0), true, Error::No_errors,
       IntervalVector2D(10.0, 100.0, -20.0, 30.0), false, nullptr},
      {"a full turn that moves U", IntervalVector2D(100.0, 460.0, -10.0, 10.0), false, Error::No_errors,
       IntervalVector2D(100.0, 460.0, -10.0, 10.0), false, nullptr},
      {"U too wide, clipped", IntervalVector2D(-10.0, 370.0, -20.0, 20.0), true, Error::No_errors,
       IntervalVector2D(0.0, 360.0, -20.0, 20.0), true, nullptr},
      {"U too wide without the flag", IntervalVector2D(-10.0, 370.0, -20.0, 20.0), false,
       Error::Unextendable_surface, current, false,
       "Sphere::Extend:  U-Limits too large!!\n\tLimits = [-10.00000, 370.0000], max width = 360.000000\n"},
      {"V beyond the poles, clipped", IntervalVector2D(20.0, 80.0, -100.0, 100.0), true, Error::No_errors,
       IntervalVector2D(20.0, 80.0, -90.0, 90.0), true, nullptr},
      {"V beyond the poles without the flag", IntervalVector2D(20.0, 80.0, -100.0, 100.0), false,
       Error::Unextendable_surface, current, false,
       "Sphere::Extend:  V-Limits too large!!\n\tLimits = [-100.0000, 100.0000], Max Limits = [-90.00000, 90.00000]\n"},
      {"U shrinks", IntervalVector2D(30.0, 80.0, -10.0, 10.0), true, Error::Parameter_outofrange, current, false,
       "Sphere::Extend:  Cannot relimit inside primary interval of Sphere!!\n\tPrimary = [20.00000, 80.00000] x "
       "[-10.00000, 10.00000]\n\tNew = [30.00000, 80.00000] x [-10.00000, 10.00000]\n"},
      {"a full turn but V shrinks", IntervalVector2D(0.0, 360.0, -5.0, 10.0), true, Error::Parameter_outofrange,
       current, false,
       "Sphere::Extend:  Cannot relimit inside primary interval of Sphere!!\n\tPrimary = [20.00000, 80.00000] x "
       "[-10.00000, 10.00000]\n\tNew = [0.000000, 360.0000] x [-5.000000, 10.00000]\n"},
  };
  for (Case const& c : cases)
  {
    auto sphere = MakeSphere();
    ASSERT_EQ(sphere->Relimit(current), Error::No_errors);
    RQTest::ChangeCounter changes(sphere.get());
    log_.Forget();
    // Starts as the opposite of the expected answer, so a call that fails to write the flag is
    // caught, also on the refused cases, where false is expected.
    bool clipped = !c.clipped;
    // A null flag is more than an unwanted answer: it decides the outcome. With it, limits that
    // would have to be clipped are refused as Unextendable_surface; with a flag they are clipped
    // and the call succeeds.
    EXPECT_EQ(sphere->Extend(c.limits, false, c.withFlag ? &clipped : nullptr), c.expected) << c.what;
    ExpectLimits(*sphere, c.after, c.what);
    if (c.withFlag)
    {
      EXPECT_EQ(clipped, c.clipped) << c.what;
    }
    // Success gives one change event even for "the same limits", where nothing differs. The form
    // that takes a point or a box behaves otherwise and stays silent when the surface already
    // covers the request.
    EXPECT_EQ(changes.changes, c.expected == Error::No_errors ? 1 : 0) << c.what;
    if (c.message)
      EXPECT_EQ(Errors(log_), std::vector<std::string>{c.message}) << c.what;
    else
      EXPECT_TRUE(Errors(log_).empty()) << c.what;
  }
}

TEST_F(ElementarySurfaceTest, ExtendToAPointOrABoxCoversItThroughTheNearestTurn)
{
  IntervalVector2D const current(Interval(20.0, 80.0), Interval(-10.0, 10.0));
  double const k = M_PI / 180.0;
  // Gives the test points by formula for radius 2 at the default frame, so the expected angles do
  // not depend on the surface's own Evaluate.
  auto onSphere = [k](double u, double v) {
    return Vector3D(2.0 * std::cos(v * k) * std::cos(u * k), 2.0 * std::cos(v * k) * std::sin(u * k),
                    2.0 * std::sin(v * k));
  };
  struct Case
  {
    char const* what;
    Vector3D point;
    IntervalVector2D after;
    int events;
  };
  // U grows towards the nearer end. The angle -30 is 50 below 20 but, as 330, 250 above 80, so the
  // lower end moves. The angle 300 is 220 above 80 but, as -60, only 80 below 20, so the result is
  // [-60, 80] and not [20, 300].
  Case const cases[] = {
      {"inside", onSphere(50.0, 5.0), current, 0},
      {"past the high U end", onSphere(120.0, 0.0), IntervalVector2D(20.0, 120.0, -10.0, 10.0), 1},
      {"below zero, reached downwards", onSphere(-30.0, 0.0), IntervalVector2D(-30.0, 80.0, -10.0, 10.0), 1},
      {"at 300, also reached downwards", onSphere(300.0, 0.0), IntervalVector2D(-60.0, 80.0, -10.0, 10.0), 1},
      {"above in V", onSphere(50.0, 40.0), IntervalVector2D(20.0, 80.0, -10.0, 40.0), 1},
  };
  for (Case const& c : cases)
  {
    auto sphere = MakeSphere();
    ASSERT_EQ(sphere->Relimit(current), Error::No_errors);
    RQTest::ChangeCounter changes(sphere.get());
    bool clipped = true;
    EXPECT_EQ(sphere->Extend(&c.point, nullptr, false, &clipped), Error::No_errors) << c.what;
    IntervalVector2D const limits = LimitsOf(*sphere);
    for (int axis = 0; axis < 2; ++axis)
    {
      // The new ends are angles computed back from a point in space, so they carry rounding; hence
      // a tolerance here where the other tests of limits compare exactly.
      EXPECT_NEAR(limits[axis].Min(), c.after[axis].Min(), 1e-12) << c.what;
      EXPECT_NEAR(limits[axis].Max(), c.after[axis].Max(), 1e-12) << c.what;
    }
    EXPECT_EQ(changes.changes, c.events) << c.what;
    // The early return keeps the caller's flag; an extension goes through Extend to
    // limits, which clears it.
    EXPECT_EQ(clipped, c.events == 0) << c.what;
  }

  // A box: the union with the limits that span it (moved a turn towards the current ones).
  auto sphere = MakeSphere();
  // The U range is placed one turn up, so a box found near 45 degrees has to be shifted to about
  // 405 before it is joined. Without the shift the union would reach down to about 45 and U would
  // grow for no reason.
  ASSERT_EQ(sphere->Relimit(IntervalVector2D(Interval(360.0, 420.0), Interval(-10.0, 10.0))), Error::No_errors);
  IntervalVector3D const box(Interval(1.0, 1.2), Interval(1.0, 1.2), Interval(-0.1, 0.1));
  IntervalVector2D spanned;
  // Asked separately to get the expected values: the extension must equal the union of the current
  // limits with these, after the move by whole turns.
  ASSERT_EQ(sphere->Compute_LimitsSpanningExtentBox(box, spanned), Error::No_errors);
  ASSERT_EQ(sphere->Extend(nullptr, &box, false, nullptr), Error::No_errors);
  IntervalVector2D const limits = LimitsOf(*sphere);
  // The box lies near 45 degrees: seen from [360, 420] it is a turn up, inside U.
  EXPECT_GT(spanned.U().Min(), 30.0);
  // Exact equality is right because the shifted range lies within U, so neither end of U may be
  // recomputed or touched.
  EXPECT_EQ(limits.U(), Interval(360.0, 420.0));
  EXPECT_EQ(limits.V(), Interval(std::min(-10.0, spanned.V().Min()), std::max(10.0, spanned.V().Max())));
  // The same box again changes nothing and broadcasts nothing.
  RQTest::ChangeCounter changes(sphere.get());
  EXPECT_EQ(sphere->Extend(nullptr, &box, false, nullptr), Error::No_errors);
  EXPECT_EQ(changes.changes, 0);
  // Neither point nor box.
  EXPECT_EQ(sphere->Extend(nullptr, nullptr, false, nullptr), Error::Invalid_specification);
  // A box around the whole sphere spans a full turn, moved next to the current U.
  IntervalVector3D const all(Interval(-3.0, 3.0), Interval(-3.0, 3.0), Interval(-3.0, 3.0));
  // Here the spanned range is a whole turn. Moved by 360 it becomes [360, 720], which contains the
  // current [360, 420], so the union is still just one turn wide and passes the width test. Left
  // at [0, 360], the union would be [0, 420], which is too wide.
  ASSERT_EQ(sphere->Extend(nullptr, &all, false, nullptr), Error::No_errors);
  ExpectLimits(*sphere, IntervalVector2D(360.0, 720.0, -90.0, 90.0), "the whole sphere");
}

TEST_F(ElementarySurfaceTest, PeriodicInUOnly)
{
  auto sphere = MakeSphere();
  Interval period = Interval::Invalid();
  EXPECT_TRUE(sphere->Inquire_Periodic(RQ::Surface::iU, &period));
  EXPECT_EQ(period, Interval(0.0, 360.0));
  EXPECT_TRUE(sphere->Inquire_Periodic(RQ::Surface::iU, nullptr));
  // A recognisable value, to show that the out parameter is left untouched when the direction is
  // not periodic. The 7 below stands for a direction that is neither iU nor iV; it is answered
  // like a non-periodic one.
  period = Interval(5.0, 6.0);
  EXPECT_FALSE(sphere->Inquire_Periodic(RQ::Surface::iV, &period));
  EXPECT_FALSE(sphere->Inquire_Periodic(7, &period));
  EXPECT_EQ(period, Interval(5.0, 6.0));
}

TEST_F(ElementarySurfaceTest, TwoThreadsBuildOneRevolutionAndTheLaterLogs)
{
  // The first thread's build is held inside the one error it logs (a frame whose X axis is
  // its Z axis gives no profile circle) until the second thread, started from there, sleeps
  // on the cache's lock; the second then finds the value built and logs the skip. Nothing
  // is left to the scheduler.
  class HoldingHandler : public RQTest::RecordingErrorHandler
  {
  public:
    std::function<void()> whileHeld; // run inside the first error only
    // Taken by exchange, so just one error runs the hook. Should a second build log an error as
    // well, it must not start another thread: assigning to a std::thread that is still joinable
    // ends the program.
    std::atomic<bool> first{true};
    void HandleError(RQ::CharString const& text) override
    {
      // Recorded before the hook runs, so the text is in the log while the build is held.
      RecordingErrorHandler::HandleError(text);
      if (first.exchange(false) && whileHeld)
        whileHeld();
    }
    using RecordingErrorHandler::HandleError;
  };
  HoldingHandler held;
  Frame broken;
  // The bad frame is essential to the method: the error it causes during the build is the place
  // where the first thread is held and the second one started. A frame that builds without an
  // error would never run the hook.
  broken.XAxis() = broken.ZAxis();
  auto sphere = MakeSphere(2.0, broken);
  std::atomic<long> laterTid{0};
  Revolution const* seen[2] = {nullptr, nullptr};
  Error errors[2] = {Error::No_errors, Error::No_errors};
  std::thread later;
  held.whileHeld = [&] {
    later = std::thread([&] {
      // The kernel's thread number is needed, since that is what names the folders under
      // /proc/self/task; std::thread's own id does not serve there. Storing it also tells the
      // holding thread that the second one is running.
      laterTid = syscall(SYS_gettid);
      errors[1] = sphere->Inquire_CachedRevolution(&seen[1]);
    });
    // Until the number is published there is no thread whose state could be read. The wait only
    // yields, as the second thread has just been started and has nothing to do before this store.
    while (laterTid.load() == 0)
      std::this_thread::yield();
    // Waits at most 20000 times 500 microseconds, about ten seconds, so a thread that does not go
    // to sleep leads to a failed check and not to a test that hangs.
    for (int i = 0; i < 20000 && ThreadState(laterTid.load()) != 'S'; ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
  };
  errors[0] = sphere->Inquire_CachedRevolution(&seen[0]);
  // Both results written by the second thread are read after this join and not before, so those
  // plain variables need no lock of their own.
  later.join();
  // One build: one error, the same value for both.
  EXPECT_EQ(held.Texts("error"), std::vector<std::string>{"Circle::Create:  Invalid normal or start direction!\n"});
  EXPECT_EQ(errors[0], Error::Invalid_specification);
  EXPECT_EQ(errors[1], Error::Invalid_specification);
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_EQ(seen[1], nullptr);
  // The skip message names the owning sphere by address, which ties it to this surface. Exactly
  // one is expected, from the thread that waited.
  EXPECT_EQ(held.Texts("debug"),
            std::vector<std::string>{RQ::CharString::Sprintf("LazyPointer::Value():  Skipping concurrent "
                                                             "instantiation of value for RQ::CachedRevolution "
                                                             "owned by RQ::Sphere %p\n",
                                                             static_cast<void const*>(sphere.get()))
                                         .ConstData()});
}

TEST_F(ElementarySurfaceTest, ThreadsAskingAtOnceShareOneRevolution)
{
  // Whether the threads meet inside the build is up to the scheduler here; whichever way,
  // they get one revolution, and a thread that waited says so once.
  for (int round = 0; round < 50; ++round)
  {
    // A new sphere in each round, as the race is about an empty cache: on a used one both threads
    // would just read it. The radius changes slightly with the round.
    auto sphere = MakeSphere(1.0 + round * 1e-3);
    log_.Forget();
    std::atomic<int> ready{0};
    Revolution const* seen[2] = {nullptr, nullptr};
    // Each thread reports in and then spins until both have arrived, which brings the two calls as
    // close together as can be arranged without a hook in the build.
    auto race = [&](int i) {
      ready.fetch_add(1);
      while (ready.load() < 2)
        std::this_thread::yield();
      EXPECT_EQ(sphere->Inquire_CachedRevolution(&seen[i]), Error::No_errors);
    };
    std::thread first(race, 0), second(race, 1);
    first.join();
    second.join();
    ASSERT_NE(seen[0], nullptr);
    ASSERT_EQ(seen[0], seen[1]);
    std::vector<std::string> const debug = log_.Texts("debug");
    // None when one thread finished before the other asked, one when they met; two would mean that
    // both had waited.
    ASSERT_LE(debug.size(), 1u);
    for (std::string const& text : debug)
      EXPECT_EQ(text, std::string(RQ::CharString::Sprintf("LazyPointer::Value():  Skipping concurrent "
                                                          "instantiation of value for RQ::CachedRevolution "
                                                          "owned by RQ::Sphere %p\n",
                                                          static_cast<void const*>(sphere.get()))
                                      .ConstData()));
  }
}

TEST_F(ElementarySurfaceTest, TheRevolutionTurnsTheProfileThroughTheULimits)
{
  auto sphere = MakeSphere(IntervalVector2D(30.0, 120.0, -45.0, 60.0));
  Revolution const* revolution = CachedOf(*sphere);
  ASSERT_NE(revolution, nullptr);
  // The revolution's V is the turning angle, so it takes the sphere's U limits directly in
  // degrees. The profile, which runs along the sphere's v, becomes the revolution's U.
  EXPECT_EQ(revolution->Inquire_IntervalV(), Interval(30.0, 120.0));
  ExpectNear(revolution->Inquire_Point(), sphere->Inquire_Frame().Origin(), 0.0, "axis point");
  ExpectNear(revolution->Inquire_Axis(), sphere->Inquire_Frame().ZAxis(), 1e-15, "axis");
  // The revolution's u is the sphere's v, its v the sphere's u.
  for (Vector2D uv : {Vector2D(30.0, -45.0), Vector2D(75.0, 10.0), Vector2D(120.0, 60.0)})
    ExpectNear(At(revolution, Vector2D(uv.V(), uv.U())), At(sphere.get(), uv), 1e-14, "revolution");
  // Asked again, the same one.
  EXPECT_EQ(CachedOf(*sphere), revolution);
}

TEST_F(ElementarySurfaceTest, ABuildThatFailedStaysCachedUntilAFlush)
{
  // A frame whose X axis is its Z axis gives no profile circle.
  Frame broken;
  broken.XAxis() = broken.ZAxis();
  std::string const noCircle = "Circle::Create:  Invalid normal or start direction!\n";
  struct Flush
  {
    char const* what;
    std::function<Error(Sphere*)> run;
    int changes; // change events of the surface, -1 not counted
  };
  // The calls that must empty the cache, each followed by a successful build. Relimit and
  // Apply_Transform do not mend the frame themselves; they succeed because the frame has been put
  // right through FrameOf before they run. The event count of the transform is left open by the
  // -1.
  Flush const flushes[] = {
      {"Assign_Radius", [](Sphere* s) { return s->Assign_Radius(3.0); }, 1},
      {"Assign_Frame", [](Sphere* s) { return s->Assign_Frame(Frame()); }, 1},
      {"Relimit", [](Sphere* s) { return s->Relimit(IntervalVector2D(0.0, 90.0, -90.0, 90.0)); }, 1},
      {"Apply_Transform", [](Sphere* s) { return s->Apply_Transform(TransformMatrix::Identity()); }, -1},
  };
  for (Flush const& flush : flushes)
  {
    auto sphere = MakeSphere();
    // Storing the bad frame is itself accepted without an error and leaves no cached value behind,
    // so the next request really builds and fails.
    ASSERT_EQ(sphere->Assign_Frame(broken), Error::No_errors);
    log_.Forget();
    BSplineSurface* form = nullptr;
    // Set to the values a failed call should not leave: the checks below show that null, false and
    // 0 are written on failure too.
    bool approximate = true;
    double deviation = 1.0;
    EXPECT_EQ(sphere->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::Invalid_specification);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(deviation, 0.0);
    // Mended behind the cache's back, the surface still answers from the cache.
    FrameOf(sphere.get()) = Frame();
    // The frame is good by now, so a fresh build would succeed. The old error coming back proves
    // that the answer was taken from the cache.
    EXPECT_EQ(CachedOf(*sphere, Error::Invalid_specification), nullptr);
    EXPECT_EQ(sphere->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::Invalid_specification);
    // Three requests have been made so far, two for the form and one for the revolution, yet the
    // circle's error is logged once: the failed build ran a single time.
    EXPECT_EQ(Errors(log_), std::vector<std::string>{noCircle}) << flush.what;
    RQTest::ChangeCounter changes(sphere.get());
    ASSERT_EQ(flush.run(sphere.get()), Error::No_errors) << flush.what;
    if (flush.changes >= 0)
    {
      EXPECT_EQ(changes.changes, flush.changes) << flush.what;
    }
    EXPECT_NE(CachedOf(*sphere), nullptr) << flush.what;
  }
}

TEST_F(ElementarySurfaceTest, TheBSplineFormIsTheRevolutionsTransposed)
{
  auto sphere = MakeSphere(IntervalVector2D(30.0, 120.0, -45.0, 60.0));
  IntervalVector2D const part(40.0, 100.0, -20.0, 50.0);
  // Null stands for the surface's own limits, the second for a part strictly inside them. The two
  // rounds share the checks by way of `box`, which holds whichever limits apply.
  for (IntervalVector2D const* limits : {static_cast<IntervalVector2D const*>(nullptr), &part})
  {
    IntervalVector2D const box = limits ? *limits : LimitsOf(*sphere);
    BSplineSurface* made = nullptr;
    bool approximate = false;
    double deviation = -1.0;
    ASSERT_EQ(sphere->Create_BSpline(limits, 0.0, &made, &approximate, &deviation), Error::No_errors);
    // The form is made for the caller, who must release it, unlike the cached revolution, which is
    // borrowed.
    Owned<BSplineSurface> form(made);
    // The circles' form is not parameterised by angle: reported approximate.
    EXPECT_TRUE(approximate);
    IntervalVector2D st;
    ASSERT_EQ(form->Inquire_Limits(st), Error::No_errors);
    // Its corners are the sphere's corners in the same order, so u runs about the axis.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        ExpectNear(At(form.get(), Vector2D(st.U()[i], st.V()[j])), At(sphere.get(), Vector2D(box.U()[i], box.V()[j])),
                   1e-12, "corner");
    // Inside, every point lies on the sphere; along the form's u the sphere's u grows and
    // v stays, along its v the sphere's v grows and u stays.
    Vector2D previous(-1e300, -1e300);
    // Walks along u with v held at three tenths of its range, a value away from both ends. The
    // sphere's U limits stay between 30 and 120 here, so the angle does not jump at 360 and a
    // plain comparison shows that it grows.
    for (int i = 0; i <= 8; ++i)
    {
      Vector3D const P = At(form.get(), Vector2D(st.U().Interpolate(i / 8.0), st.V().Interpolate(0.3)));
      EXPECT_NEAR(P.Distance(sphere->Inquire_Frame().Origin()), 2.0, 1e-12);
      Vector2D const uv = sphere->Point_Compute_Parameter(P);
      EXPECT_GT(uv.U(), previous.U());
      if (i > 0)
      {
        EXPECT_NEAR(uv.V(), previous.V(), 1e-9);
      }
      previous = uv;
    }
  }
}

TEST_F(ElementarySurfaceTest, TheExtentBoxIsThatOfTheCachedForm)
{
  auto sphere = MakeSphere(IntervalVector2D(0.0, 90.0, 0.0, 90.0));
  IntervalVector3D box;
  ASSERT_EQ(sphere->Inquire_ExtentBox(box), Error::No_errors);
  BSplineSurface const* cached = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  // The pointer is borrowed from the cacher and is not wrapped in Owned. The box of this form must
  // equal the surface's box exactly, since both are meant to come from the same form.
  ASSERT_EQ(BSplineSurfaceCacher::Inquire_CachedBSpline(sphere.get(), 0.0, false, &cached, &approximate, &deviation),
            Error::No_errors);
  IntervalVector3D formBox;
  ASSERT_EQ(cached->Inquire_ExtentBox(formBox), Error::No_errors);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(box[axis], formBox[axis]) << axis;
  // The octant's points are inside it.
  for (Vector2D uv : {Vector2D(0.0, 0.0), Vector2D(45.0, 45.0), Vector2D(90.0, 89.0), Vector2D(10.0, 80.0)})
  {
    Vector3D const P = At(sphere.get(), uv);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_TRUE(box[axis].ContainsValue(P[axis], 1e-12)) << axis;
  }

  // The box follows the surface: a wider relimit grows it, a move moves it.
  ASSERT_EQ(sphere->Relimit(IntervalVector2D(0.0, 180.0, 0.0, 90.0)), Error::No_errors);
  IntervalVector3D wider;
  ASSERT_EQ(sphere->Inquire_ExtentBox(wider), Error::No_errors);
  // Longitude 150 lies outside the first octant's U range of [0, 90], so at least one axis of the
  // old box must exclude the point. Which axis it is depends on the frame, which is why the three
  // tests are joined before being negated.
  Vector3D const far = At(sphere.get(), Vector2D(150.0, 0.0));
  EXPECT_FALSE(box[0].ContainsValue(far[0], 1e-3) && box[1].ContainsValue(far[1], 1e-3) &&
               box[2].ContainsValue(far[2], 1e-3));
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_TRUE(wider[axis].ContainsValue(far[axis], 1e-12)) << axis;
  Vector3D const shift(10.0, 0.0, 0.0);
  ASSERT_EQ(sphere->Apply_Transform(TransformMatrix::Translation(shift)), Error::No_errors);
  IntervalVector3D moved;
  ASSERT_EQ(sphere->Inquire_ExtentBox(moved), Error::No_errors);
  // Shows that the transform drops the cached form as well: a stale one would return the box from
  // before the move.
  EXPECT_NEAR(moved[0].Min(), wider[0].Min() + 10.0, 1e-12);
  EXPECT_NEAR(moved[0].Max(), wider[0].Max() + 10.0, 1e-12);

  // Without a form, the box is empty and the error comes back.
  Frame broken;
  broken.XAxis() = broken.ZAxis();
  auto failing = MakeSphere(2.0, broken);
  // The variable still holds the box of the first octant, so finding it invalid afterwards shows
  // that the failing call resets it.
  EXPECT_EQ(failing->Inquire_ExtentBox(box), Error::Invalid_specification);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(box[axis], Interval::Invalid()) << axis;
}

TEST_F(ElementarySurfaceTest, TheClosestPointStartsFromOneColumnPerBegunQuarterTurn)
{
  double const sa = Tolerance::SameAngle;
  struct Case
  {
    Interval angles;
    int starts;
  };
  // One start for each quarter turn that is begun, with a small allowance at the border: 90
  // degrees plus half a same-angle still counts as one, plus three same-angles as two. A range of
  // 270 degrees gives three, and a very narrow one still gives one, so the search has somewhere to
  // start.
  Case const cases[] = {
      {Interval(0.0, 360.0), 4},      {Interval(0.0, 90.0), 1},        {Interval(-45.0, 45.0), 1},
      {Interval(0.0, 90.0 + 0.5 * sa), 1},  {Interval(0.0, 90.0 + 3.0 * sa), 2}, {Interval(0.0, 180.0), 2},
      {Interval(10.0, 280.0), 3},     {Interval(0.0, 2.0 * sa), 1},    {Interval(-90.0, 90.0), 2},
  };
  for (Case const& c : cases)
    EXPECT_EQ(ElementarySurfaceRules::Compute_StartCount(c.angles), c.starts) << c.angles.ToCharString().ConstData();

  // The answer: the radial foot of the point, on the tilted sphere and on a part of it.
  auto sphere = MakeSphere(IntervalVector2D(0.0, 360.0, -90.0, 90.0));
  Vector3D const O = sphere->Inquire_Frame().Origin();
  for (Vector2D uv : {Vector2D(10.0, 20.0), Vector2D(200.0, -70.0), Vector2D(300.0, 5.0)})
    for (double scale : {0.3, 1.7})
    {
      Vector3D const onSurface = At(sphere.get(), uv);
      // Moves the surface point along its own radius: the query is the centre plus `scale` times
      // the radius vector. Both 0.3 and 1.7 leave a distance of 0.7 * 2 = 1.4, once from inside
      // and once from outside, and the foot must be the point started from.
      Vector3D point = onSurface;
      point -= O;
      point *= scale;
      point += O;
      RQ::IsectProjPoint result;
      ASSERT_EQ(sphere->Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
      ExpectNear(result.end1.P, onSurface, 1e-9, "closest point");
      EXPECT_NEAR(result.distance, std::fabs(scale - 1.0) * 2.0, 1e-9);
      EXPECT_EQ(result.end1.entity, sphere.get());
    }
  // A range sets the flag false first.
  bool stop = true;
  RQ::IsectProjPoint result;
  Interval const range(0.0, 100.0);
  // A point on the sphere itself, so the distance is about zero, at the lower end of the range;
  // the search must not report a stop for it.
  Vector3D point = At(sphere.get(), Vector2D(30.0, 30.0));
  point *= 1.0;
  EXPECT_EQ(sphere->Compute_CoordMinimumDistance(point, &range, &stop, &result), Error::No_errors);
  EXPECT_FALSE(stop);
}

TEST_F(ElementarySurfaceTest, OnlyRigidTransformsWithUniformScaleAreAccepted)
{
  Vector3D const centre(0.5, -1.0, 2.0);
  TransformMatrix mirror = TransformMatrix::Identity();
  // Flips x alone. Lengths are kept, yet the matrix changes the handedness of the axes, and so it
  // is refused although it scales uniformly.
  mirror[0] = -1.0;
  TransformMatrix turnAndScale = TransformMatrix::Rotation(40.0, Vector3D(0.6, 0.0, 0.8), centre);
  // Doubles the radius from 2 to 4. The limits are angles and so must come through the scaling
  // unchanged, as they do through the other accepted transforms.
  turnAndScale.Concatenate(TransformMatrix::Scale(2.0, Vector3D(1.0, 1.0, 1.0)));
  TransformMatrix projective = TransformMatrix::Identity();
  projective[3] = 1e-3;
  struct Case
  {
    char const* what;
    TransformMatrix M;
    Error expected;
    double radius;
  };
  Case const cases[] = {
      {"identity", TransformMatrix::Identity(), Error::No_errors, 2.0},
      {"rotation and scale 2", turnAndScale, Error::No_errors, 4.0},
      {"translation", TransformMatrix::Translation(Vector3D(1.0, 2.0, 3.0)), Error::No_errors, 2.0},
      {"mirror", mirror, Error::Invalid_transform, 2.0},
      {"scale (1, 1, 2)", TransformMatrix::NonUniformScale(2.0, Vector3D(0.0, 0.0, 1.0), centre),
       Error::Invalid_transform, 2.0},
      {"projective", projective, Error::Invalid_transform, 2.0},
  };
  IntervalVector2D const limits(30.0, 120.0, -45.0, 60.0);
  for (Case const& c : cases)
  {
    auto sphere = MakeSphere(limits);
    // The old revolution is held here, so a rebuilt one cannot take its address.
    RQ::BindingEntityReference<Revolution> before(const_cast<Revolution*>(CachedOf(*sphere)));
    ASSERT_NE(before.Get(), nullptr);
    Frame const frame = sphere->Inquire_Frame();
    std::vector<Vector2D> const uvs = {Vector2D(30.0, -45.0), Vector2D(70.0, 10.0), Vector2D(120.0, 60.0)};
    std::vector<Vector3D> points;
    // Points on the sphere before the move, at two opposite corners of its limits and one place
    // inside. After an accepted transform the same (u, v) must give these points moved by the
    // matrix, which checks frame and radius together.
    for (Vector2D const& uv : uvs)
      points.push_back(At(sphere.get(), uv));
    log_.Forget();
    EXPECT_EQ(sphere->Apply_Transform(c.M), c.expected) << c.what;
    EXPECT_EQ(sphere->Inquire_Radius(), c.radius) << c.what;
    ExpectLimits(*sphere, limits, c.what);
    if (c.expected != Error::No_errors)
    {
      EXPECT_EQ(Errors(log_), std::vector<std::string>{"Sphere::Internal_Transform:  Transform must be rigid with "
                                                       "uniform scale!\n"})
          << c.what;
      ExpectNear(sphere->Inquire_Frame().Origin(), frame.Origin(), 0.0, c.what);
      ExpectNear(sphere->Inquire_Frame().ZAxis(), frame.ZAxis(), 0.0, c.what);
      // A refused transform must not flush either: the very same revolution is still cached. The
      // accepted ones rebuild it, the identity included.
      EXPECT_EQ(CachedOf(*sphere), before.Get()) << c.what;
      continue;
    }
    EXPECT_NE(CachedOf(*sphere), before.Get()) << c.what;
    for (size_t i = 0; i < uvs.size(); ++i)
    {
      Vector3D moved = points[i];
      c.M.Transform_Point3D(moved);
      ExpectNear(At(sphere.get(), uvs[i]), moved, 1e-12, c.what);
    }
  }
}

TEST_F(ElementarySurfaceTest, ACopySharesTheCachedRevolutionWhenThereIsOne)
{
  auto sphere = MakeSphere(IntervalVector2D(30.0, 120.0, -45.0, 60.0));
  // Taken before anything has asked for the revolution, so there is nothing to share yet; the
  // order of these lines is what separates this copy from the next.
  Owned<Sphere> bare(sphere->Copy(false));
  Revolution const* revolution = CachedOf(*sphere);
  Owned<Sphere> copy(sphere->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), sphere.get());
  EXPECT_EQ(copy->Inquire_Radius(), 2.0);
  ExpectLimits(*copy, LimitsOf(*sphere), "copy");
  ExpectNear(copy->Inquire_Frame().Origin(), sphere->Inquire_Frame().Origin(), 0.0, "origin");
  ExpectNear(copy->Inquire_Frame().XAxis(), sphere->Inquire_Frame().XAxis(), 0.0, "x axis");
  EXPECT_EQ(CachedOf(*copy), revolution);
  // The copy made before the cache existed builds its own.
  Revolution const* own = CachedOf(*bare);
  // The two surfaces have the same shape, so a difference in address is the only sign that the
  // revolution was built separately.
  EXPECT_NE(own, nullptr);
  EXPECT_NE(own, revolution);
  // Either one going leaves the other's revolution alive.
  sphere.reset();
  // The revolution outlives the sphere that built it, because the copy holds it too. A cache that
  // deleted its value along with its first owner would leave a dangling pointer here.
  EXPECT_EQ(CachedOf(*copy), revolution);
  ExpectNear(At(revolution, Vector2D(0.0, 45.0)), At(copy.get(), Vector2D(45.0, 0.0)), 1e-14, "still there");
  // A copy keeps a failed build's error too.
  Frame broken;
  broken.XAxis() = broken.ZAxis();
  auto failing = MakeSphere(2.0, broken);
  CachedOf(*failing, Error::Invalid_specification);
  // Mended after the failure was cached, so the copy receives a good frame. Had it built a
  // revolution of its own, that would have succeeded; the error shows that the cached failure was
  // copied.
  FrameOf(failing.get()) = Frame();
  Owned<Sphere> failedCopy(failing->Copy(false));
  EXPECT_EQ(CachedOf(*failedCopy, Error::Invalid_specification), nullptr);
}

TEST_F(ElementarySurfaceTest, CheckIntegrityEmptiesTheListWhateverTheOutcome)
{
  for (double radius : {2.0, -1.0})
  {
    auto sphere = MakeSphere(radius);
    RQ::Array<RQ::EntityError> errors;
    // Puts one entry in, so that an empty list afterwards is the work of the call. The returned
    // code is not looked at, as the radius of -1 is there to vary the outcome.
    errors.Append(RQ::EntityError());
    sphere->Check_Integrity(0, &errors);
    EXPECT_EQ(errors.Size(), 0) << radius;
  }
}

TEST_F(ElementarySurfaceTest, AnIsoparameterCircleOverARangeNoCircleTakesIsNotMade)
{
  // Every kind makes its constant-v curve as a circle and limits it to the range; a range
  // wider than a turn is refused with the circle's own message and nothing is handed out
  // (the circle made meanwhile is deleted: the sanitizer run sees no leak).
  auto made = [](RQ::Surface* surface) { return Owned<RQ::Surface>(surface); };
  Frame const frame;
  RQ::Cone* cone = nullptr;
  RQ::Cylinder* cylinder = nullptr;
  Sphere* sphere = nullptr;
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Cone::Create(frame, 1.0, 30.0, &cone), Error::No_errors);
  ASSERT_EQ(RQ::Cylinder::Create(frame, 1.0, &cylinder), Error::No_errors);
  ASSERT_EQ(Sphere::Create(frame, 2.0, &sphere), Error::No_errors);
  ASSERT_EQ(RQ::Torus::Create(frame, 3.0, 1.0, &torus), Error::No_errors);
  // The array takes ownership of the four surfaces; the raw pointers above are not used after
  // this.
  Owned<RQ::Surface> const surfaces[] = {made(cone), made(cylinder), made(sphere), made(torus)};
  Interval const tooWide(0.0, 400.0);
  for (Owned<RQ::Surface> const& surface : surfaces)
  {
    log_.Forget();
    RQ::Curve* curve = nullptr;
    double deviation = 1.0;
    // The value 1.0 is a height for the cone and the cylinder and an angle in degrees for the
    // sphere and the torus, and it gives a proper circle on each, so the range is the one thing to
    // refuse.
    EXPECT_EQ(surface->Internal_Create_CurveFromIsoparameter(1.0, RQ::Surface::iV, &tooWide, 0.0, &curve, &deviation),
              Error::Parameter_outofrange)
        << surface->Inquire_Description();
    EXPECT_EQ(curve, nullptr) << surface->Inquire_Description();
    EXPECT_EQ(Errors(log_), std::vector<std::string>{"Circle::Relimit:  Limits too large!!\n\tLimits = [0.000000, "
                                                     "400.0000], max width = 360.000000\n"})
        << surface->Inquire_Description();
  }
}

// The parameter selects the file format: true writes XML, false binary. Each test run gets a
// scratch folder of its own, so the two formats do not meet in one place.
class ElementarySurfaceRecord : public testing::TestWithParam<bool>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  varntest::ScratchFolder folder_{"rq_elementary"};
  std::string Path() const { return folder_.file(GetParam() ? "sphere.xml" : "sphere.bin"); }
};

TEST_P(ElementarySurfaceRecord, TheRecordComesBackWithItsLimitsUntested)
{
  // A U range across 360, kept as [300, 420]: reading must not bring the angles back into a single
  // turn.
  auto sphere = MakeSphere(IntervalVector2D(300.0, 420.0, -30.0, 45.0));
  auto odd = MakeSphere(-1.5, TiltedFrame(Vector3D(0.0, 0.0, 7.0)));
  // Limits no Relimit would take are written and read as they are.
  LimitsFieldOf(odd.get()) = IntervalVector2D(0.0, 400.0, -100.0, 100.0);
  // One sphere is written with a filled cache and the other without, and both must come back
  // alike.
  CachedOf(*sphere);
  RQ::EntityList<RQ::Entity> list;
  list.Append(sphere.get());
  list.Append(odd.get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(Write_AndReadBack<Sphere>(Path(), GetParam(), list, "Sphere", &read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  Sphere const* originals[2] = {sphere.get(), odd.get()};
  for (int i = 0; i < 2; ++i)
  {
    // The entities read are taken over here one by one, which releases them at the end of each
    // round.
    Owned<Sphere> back(Sphere::Downcast(read[i]));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Inquire_Radius(), originals[i]->Inquire_Radius());
    ExpectLimits(*back, LimitsOf(*originals[i]), "read back");
    Frame const& a = back->Inquire_Frame();
    Frame const& b = originals[i]->Inquire_Frame();
    // The origin must return exactly, while the axes are allowed an error of 1e-15, about the
    // rounding of numbers near one.
    ExpectNear(a.Origin(), b.Origin(), 0.0, "origin");
    ExpectNear(a.XAxis(), b.XAxis(), 1e-15, "x axis");
    ExpectNear(a.YAxis(), b.YAxis(), 1e-15, "y axis");
    ExpectNear(a.ZAxis(), b.ZAxis(), 1e-15, "z axis");
  }
}

// Runs the record test twice, once for each value of the parameter.
INSTANTIATE_TEST_SUITE_P(XmlAndBinary, ElementarySurfaceRecord, testing::Bool());
