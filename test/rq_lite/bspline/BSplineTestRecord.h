// A test-only entity that carries one B-spline and stores it as the B-spline curve and
// surface records do: the entity header ("BSplineTestCurve" or "BSplineTestSurface"),
// then the B-spline block. BSplineTestReader registers the readers of both records; the
// reader of a record makes the entity (which fixes the number of directions) and reads
// the block into its B-spline, deleting the entity when the block fails.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINETESTRECORD_H
#define TEST_RQ_LITE_BSPLINE_BSPLINETESTRECORD_H

#include "rq/bspline/BSpline.h"
#include "rq/object/Entity.h"
#include "rq/object/NativeFileReader.h"

namespace RQTest
{

class BSplineTestRecord : public RQ::Entity
{
  RQ_DECLARE_CLASSID(BSplineTestRecord)

public:
  explicit BSplineTestRecord(RQ::BSpline::NumIndepVars numIndepVars) : spline(numIndepVars, nullptr) {}

  static RQ::Error Read_Curve(RQ::NativeFileReader const* reader, RQ::Entity** out);
  static RQ::Error Read_Surface(RQ::NativeFileReader const* reader, RQ::Entity** out);

  bool Is_Major() const override { return true; }
  char const* Inquire_Description() const override { return "B-spline Test Record"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }

  RQ::BSpline spline;

protected:
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  RQ::Entity* Internal_Copy() const override { return nullptr; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
};

class BSplineTestReader : public RQ::NativeFileReader
{
public:
  explicit BSplineTestReader(RQ::DataStream* stream);

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }
};

} // namespace RQTest

#endif
