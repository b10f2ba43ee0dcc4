// Tests of face planes: reversal and transform of valid and not yet computed planes, the
// refused box, and the record (read back as written; a record cut short hands out
// nothing, clean under the sanitizers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/FacePlane.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/RecordReadBack.h"
#include "rq_lite/topology/TopologyTestRealisations.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::FacePlane;
using RQ::UnparameterizedPlane;
using RQ::Vector3D;

namespace
{

// Reaches the transform slot as the entity transformer does.
struct TransformablePlane : FacePlane
{
  // Forming the member pointer through the derived class lets the test call the function on a
  // plain FacePlane that FacePlane::Create made, so no TransformablePlane object is ever needed.
  static Error Transform(FacePlane* plane, RQ::TransformMatrix const& matrix)
  {
    // A pointer to the member, named through this class, calls it on any face plane.
    auto const slot = &TransformablePlane::Internal_Transform;
    // The first argument is null, so the call rests on the matrix alone.
    return (plane->*slot)(nullptr, matrix);
  }
};

void ExpectPlane(UnparameterizedPlane const& got, Vector3D const& normal, double offset)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got.normal[k], normal[k], 1e-14) << k;
  EXPECT_NEAR(got.offset, offset, 1e-14);
}

} // namespace

// A plane that is not yet computed is told by its normal (2, 0, 0), whose length 2 no unit normal
// has. Reversal and transform must return No_errors on it and still leave it as it is, or the mark
// would be lost.
TEST(FacePlane, ReversalAndTransformChangeOnlyAValidPlane)
{
  RQ::TransformMatrix const shift = RQ::TransformMatrix::Translation(Vector3D(0, 0, 1));
  struct Case
  {
    char const* name;
    UnparameterizedPlane start;  // normal x 2: the plane as created
    bool reverse;
    Vector3D normal;
    double offset;
  };
  // The offset is the distance along the normal, so the plane z = 5 is (0, 0, 1) with 5. Reversing
  // negates both, giving (0, 0, -1) with -5; a shift by 1 in z keeps the normal and gives 6.
  Case const cases[] = {
    {"new plane reversed", {Vector3D(2, 0, 0), 0}, true, Vector3D(2, 0, 0), 0},
    {"new plane transformed", {Vector3D(2, 0, 0), 0}, false, Vector3D(2, 0, 0), 0},
    {"valid plane reversed", {Vector3D(0, 0, 1), 5}, true, Vector3D(0, 0, -1), -5},
    {"valid plane moved up by 1", {Vector3D(0, 0, 1), 5}, false, Vector3D(0, 0, 1), 6},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FacePlane* const plane = FacePlane::Create();
    ExpectPlane(plane->Inquire_Plane(), Vector3D(2, 0, 0), 0);
    EXPECT_FALSE(plane->Inquire_Valid());
    // A start normal with x = 2 means "leave the plane as created", so nothing is assigned. A new
    // case whose normal has an x above 1 would be skipped here as well.
    if (c.start.normal[0] <= 1.0)
      plane->Assign_Plane(c.start);
    EXPECT_EQ(c.reverse ? plane->Reverse_Orientation() : TransformablePlane::Transform(plane, shift),
              Error::No_errors);
    ExpectPlane(plane->Inquire_Plane(), c.normal, c.offset);
    plane->Delete();
  }
}

TEST(FacePlane, ExtentBoxIsRefused)
{
  FacePlane* const plane = FacePlane::Create();
  plane->Assign_Plane(UnparameterizedPlane(Vector3D(0, 1, 0), 2));
  RQTest::RecordingErrorHandler log;
  // The box starts as [0, 1] on each axis, so the inverted bounds checked below can only come from
  // the call.
  RQ::IntervalVector3D box(RQ::Interval(0, 1), RQ::Interval(0, 1), RQ::Interval(0, 1));
  EXPECT_EQ(plane->Inquire_ExtentBox(box), Error::Invalid_entity);
  for (int axis = 0; axis < 3; axis++)
  {
    // Minimum 1 above maximum 0 is an empty interval: the refused call also empties the box, and a
    // caller that ignores the error gets no stale extent.
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"FacePlane::Inquire_ExtentBox:  Unsupported entity type\n"});
  EXPECT_STREQ(plane->Inquire_Description(), "Face Plane");
  plane->Delete();
}

TEST(FacePlane, RecordReadsBackAsWrittenAndACutRecordHandsOutNothing)
{
  varntest::ScratchFolder const folder("rq_topology_faceplane");
  struct Case
  {
    char const* name;
    bool computed;
    bool ascii;
  };
  Case const cases[] = {
    {"not yet computed, XML", false, true},
    {"computed, binary", true, false},
    {"computed, XML", true, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FacePlane* const plane = FacePlane::Create();
    if (c.computed)
      plane->Assign_Plane(UnparameterizedPlane(Vector3D(0.6, 0, -0.8), -2.5));
    // A model carries the plane (a minor entity) into the file.
    RQTest::TestModel* const holder = new RQTest::TestModel();
    holder->testSupport.Append(plane);
    RQ::EntityList<RQ::Entity> written(holder);
    std::string const path = folder.file(c.ascii ? "plane.xml" : "plane.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, c.ascii), Error::No_errors);
    // The list is emptied before the deletions, so the holder no longer refers to the plane when
    // either of them goes.
    holder->testSupport.Clear();
    holder->Delete();
    plane->Delete();
    RQ::Entity* entity = nullptr;
    RQTest::Read_SupportedEntity(path, c.ascii, &entity);
    FacePlane* const read = FacePlane::Downcast(entity);
    // This one is an ASSERT because the lines below dereference the pointer.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Inquire_Valid(), c.computed);
    // The record must keep the uncomputed state too: that plane comes back invalid and with the
    // normal (2, 0, 0).
    if (c.computed)
      ExpectPlane(read->Inquire_Plane(), Vector3D(0.6, 0, -0.8), -2.5);
    else
      ExpectPlane(read->Inquire_Plane(), Vector3D(2, 0, 0), 0);
    read->Delete();
  }
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "cut, XML" : "cut, binary");
    std::string const path = folder.file(ascii ? "short.xml" : "short.bin");
    {
      // The file ends after the normal.
      RQTest::FileStream out(path, ascii, true);
      out.Get()->WriteStreamHeader(RQTest::LibraryHeader());
      out.Get()->WriteObjectHeader("FacePlane", 1);
      out.Get()->WriteVector3(Vector3D(0, 0, 1));
    }
    RQTest::RecordingErrorHandler log;
    // The writing stream ended with the block above, so the file is complete on disk before it is
    // opened again.
    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    // Which error comes back is left open; the test only requires that the read fails and that the
    // half-read plane shows up neither in the result nor in the lookup by number.
    EXPECT_NE(reader.ReadDataStream(&result), Error::No_errors);
    EXPECT_EQ(result.Size(), 0);
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
  }
}
