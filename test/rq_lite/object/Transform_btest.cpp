// The Transform entity: the identity it starts with and its record, the order in which it
// takes a transform, the refused extent box, copies, integrity checks, and a record cut
// short that hands out nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeFileTools.h"
#include "NativeTestEntities.h"
#include "RecordingDataStream.h"
#include "RecordingErrorHandler.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/Transform.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using namespace RQTest;

namespace
{

Transform* New_Transform()
{
  Transform* transform = nullptr;
  EXPECT_EQ(Transform::Create(&transform), Error::No_errors);
  return transform;
}

} // namespace

TEST(Transform, StartsAsTheIdentityAndWritesItsSixteenEntriesByColumns)
{
  Transform* const transform = New_Transform();
  EXPECT_TRUE(transform->Inquire_Transform().Inquire_Identity());
  EXPECT_FALSE(transform->Is_Major());
  EXPECT_STREQ(transform->Inquire_Description(), "Transform");
  EXPECT_STREQ(transform->Inquire_ClassID().Inquire_Description(), "Transform");

  // Written as the support of a major entity that it places.
  PlacedEntity* const placed = new PlacedEntity();
  placed->placement = transform;
  RecordingDataStream stream;
  NativeFileWriter writer(&stream, nullptr, 0);
  EntityList<Entity> const list(placed);
  ASSERT_EQ(writer.Queue_Entities(&list), Error::No_errors);
  ASSERT_EQ(writer.Write_Data(), Error::No_errors);
  EXPECT_EQ(stream.ObjectHeaders().front(), "Header Transform 1");
  std::vector<std::string> const expected = {
    "Real64 1", "Real64 0", "Real64 0", "Real64 0", "Real64 0", "Real64 1", "Real64 0", "Real64 0",
    "Real64 0", "Real64 0", "Real64 1", "Real64 0", "Real64 0", "Real64 0", "Real64 0", "Real64 1"};
  EXPECT_EQ(stream.ObjectValues("Header Transform 1"), expected);
  placed->Delete();
}

TEST(Transform, TakesEachTransformAfterTheOnesItHolds)
{
  Transform* const transform = New_Transform();
  ASSERT_EQ(TransformAccess::Run(transform, TransformMatrix::Translation(Vector3D(1, 0, 0))), Error::No_errors);
  ASSERT_EQ(TransformAccess::Run(transform, TransformMatrix::Rotation(90.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0))),
            Error::No_errors);
  // Translated to (1, 0, 0) first, then turned about Z onto (0, 1, 0).
  Vector3D origin(0, 0, 0);
  transform->Inquire_Transform().Transform_Point3D(origin);
  EXPECT_NEAR(origin.X(), 0.0, 1e-15);
  EXPECT_NEAR(origin.Y(), 1.0, 1e-15);
  EXPECT_NEAR(origin.Z(), 0.0, 1e-15);
  transform->Delete();
}

TEST(Transform, RefusesAnExtentBox)
{
  RecordingErrorHandler handler;
  Transform* const transform = New_Transform();
  IntervalVector3D box = IntervalVector3D::Unit();
  EXPECT_EQ(transform->Inquire_ExtentBox(box), Error::Invalid_entity);
  for (int axis = 0; axis < 3; axis++)
    EXPECT_EQ(box[axis], Interval(1.0, 0.0)) << axis;
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Transform::Inquire_ExtentBox:  Unsupported entity type\n"});
  transform->Delete();
}

TEST(Transform, CopiedWithWhatItPlacesAndChecksFindNothing)
{
  Transform* const transform = New_Transform();
  TransformAccess::Run(transform, TransformMatrix::Scale(2.0, Vector3D(1, 2, 3)));
  PlacedEntity* const placed = new PlacedEntity();
  placed->placement = transform;
  // A Transform is minor: it is copied as the support of the entity it places.
  PlacedEntity* const copy = PlacedEntity::Downcast(placed->Copy(false));
  ASSERT_NE(copy, nullptr);
  Transform const* const copied = copy->placement.Get();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, transform);
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(copied->Inquire_Transform()[i], transform->Inquire_Transform()[i]) << i;
  EXPECT_EQ(copied->Inquire_FirstAttribute(nullptr)->Inquire_ClassID(), ChildReferenceAttribute::Static_ClassID());

  Array<EntityError> errors;
  errors.Append(EntityError(Error::Invalid_entity, transform));
  EXPECT_EQ(copied->Check_Integrity(3, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  copy->Delete();
  placed->Delete();
}

TEST(Transform, RecordCutShortHandsOutNothing)
{
  varntest::ScratchFolder folder("rq_transform");
  std::string const path = folder.file("short.xml");
  Write_CraftedFile(path, true, [](DataStream& stream) {
    stream.WriteObjectHeader("Transform", 1);
    for (int i = 0; i < 5; i++)
      stream.WriteReal64(i == 0 ? 1.0 : 0.0);
    stream.WriteObjectFooter();
  });

  RecordingErrorHandler handler;
  FileStream in(path, true, false);
  TestFileReader reader(in.Get(), nullptr);
  ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);
  // Not null, so that the read is seen to clear it.
  int notNull = 0;
  Entity* out = reinterpret_cast<Entity*>(&notNull);
  // The sixth entry meets the end of the record: the stream's own error.
  EXPECT_EQ(Transform::Read_Native(&reader, &out), Error::Parsing_error);
  EXPECT_EQ(out, nullptr);
}
