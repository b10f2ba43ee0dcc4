// Writing curved entities to a native file and reading them back, for the record tests: a
// reader that knows the curved records, and a write-then-read of one model.
#ifndef TEST_RQ_LITE_CURVED_CURVEDTESTFILES_H
#define TEST_RQ_LITE_CURVED_CURVEDTESTFILES_H

#include <gtest/gtest.h>

#include <string>

#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/topology/Wire.h"
#include "rq_lite/object/NativeFileTools.h"

namespace RQTest
{

class CurvedFileReader : public RQ::NativeFileReader
{
public:
  explicit CurvedFileReader(RQ::DataStream* stream) : NativeFileReader(stream, nullptr)
  {
    Register_EntityReader("Wire", &RQ::Wire::Read_Native);
    Register_EntityReader("CurvedModel", &RQ::CurvedModel::Read_Native);
    Register_EntityReader("CurvedRegion", &RQ::CurvedRegion::Read_Native);
    Register_EntityReader("CurvedShell", &RQ::CurvedShell::Read_Native);
    Register_EntityReader("CurvedVertex", &RQ::CurvedVertex::Read_Native);
    Register_EntityReader("CurvedEdge", &RQ::CurvedEdge::Read_Native);
    Register_EntityReader("CurvedString", &RQ::CurvedString::Read_Native);
    Register_EntityReader("CurvedCoedge", &RQ::CurvedCoedge::Read_Native);
    Register_EntityReader("Line", &Reading<RQ::Line>::Read_Native);
    Register_EntityReader("Circle", &Reading<RQ::Circle>::Read_Native);
    Register_EntityReader("TrimmedCurve", &Reading<RQ::TrimmedCurve>::Read_Native);
    Register_EntityReader("CurvedSheet", &RQ::CurvedSheet::Read_Native);
    Register_EntityReader("CurvedFace", &RQ::CurvedFace::Read_Native);
    Register_EntityReader("Plane", &Reading<RQ::Plane>::Read_Native);
    Register_EntityReader("Cylinder", &Reading<RQ::Cylinder>::Read_Native);
    // The surface curves of coedges: curves in the parameter space of surfaces.
    Register_EntityReader("PSpaceCurve", &Reading<RQ::PSpaceCurve>::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_PSpace, &RQ::BSplineCurve::Read_Native_ParameterSpace);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_PSpaceBezier, &RQ::BSplineCurve::Read_Native_ParameterSpace);
    Register_EntityReader("CurvedLoop", &RQ::CurvedLoop::Read_Native);
    Register_EntityReader("IsoparameterCurve", &Reading<RQ::IsoparameterCurve>::Read_Native);
    Register_EntityReader("SeamCurve", &Reading<RQ::SeamCurve>::Read_Native);
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }

private:
  // The curve kinds keep their record readers for the file readers.
  template<class Kind>
  struct Reading : Kind
  {
    using Kind::Read_Native;
  };
};

// Writes the model to `path` and reads the file back into `read` (null when either step
// failed, which the failed check reports). The file holds `entities` entities: the model
// and the geometry its topology stands on (which the model's topology binds after reading).
inline void Write_AndReadBack(RQ::CurvedModel const* model, std::string const& path, bool ascii,
                              RQ::CurvedModel** read, int entities = 1)
{
  *read = nullptr;
  RQ::EntityList<RQ::Entity> written(model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), RQ::Error::No_errors);
  FileStream in(path, ascii, false);
  CurvedFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
  ASSERT_EQ(result.Size(), entities);
  for (int i = 0; i < result.Size() && !*read; i++)
    *read = RQ::CurvedModel::Downcast(result[i]);
  ASSERT_NE(*read, nullptr);
}

} // namespace RQTest

#endif
