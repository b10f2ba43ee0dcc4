// Shared pieces of the record tests of the curves on surfaces: a file reader of the entity
// kinds a test names (read by each kind's own Read_Native), with the 2-D and 3-D B-spline
// records such files hold and a way to meet a line where the file holds a plane; the
// entity of one class among those read; what a failed read made, reached through its
// UIDs; and the read of a curve whose surface UID names a line.
#ifndef TEST_RQ_LITE_SURFACES_SURFACECURVERECORDTOOLS_H
#define TEST_RQ_LITE_SURFACES_SURFACECURVERECORDTOOLS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace RQTest
{

// Reads the records the test registers and nothing else; no preparation or completion
// steps. A second registration of a token replaces the first.
class SurfaceCurveFileReader : public RQ::NativeFileReader
{
public:
  explicit SurfaceCurveFileReader(RQ::DataStream* stream) : NativeFileReader(stream, "") {}

  // The records of `token`, read by the kind's own Read_Native.
  template<class Kind>
  SurfaceCurveFileReader& Reading(char const* token)
  {
    Register_EntityReader(token, &KindReading<Kind>::Read_Native);
    return *this;
  }

  // The 2-D B-spline records, in both their forms.
  SurfaceCurveFileReader& Reading_PSpaceBSplines()
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken_PSpace, &RQ::BSplineCurve::Read_Native_ParameterSpace);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_PSpaceBezier,
                          &RQ::BSplineCurve::Read_Native_ParameterSpace);
    return *this;
  }

  // The 3-D B-spline records, in both their forms.
  SurfaceCurveFileReader& Reading_BSplines()
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_Bezier, &RQ::BSplineCurve::Read_Native);
    return *this;
  }

  // A plane record is read as a plane and handed out as a unit line in its place, so that
  // a UID naming the plane names an entity of another class.
  SurfaceCurveFileReader& Reading_PlanesAsLines()
  {
    Register_EntityReader("Plane", &ReadPlaneAsLine);
    return *this;
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }

private:
  template<class Kind>
  struct KindReading : Kind
  {
    using Kind::Read_Native;
  };

  static RQ::Error ReadPlaneAsLine(RQ::NativeFileReader const* reader, RQ::Entity** entity)
  {
    RQ::Error const error = KindReading<RQ::Plane>::Read_Native(reader, entity);
    if (error != RQ::Error::No_errors)
      return error;
    (*entity)->Delete();
    RQ::Line* line = nullptr;
    RQ::Line::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Interval(0, 1), &line);
    *entity = line;
    return RQ::Error::No_errors;
  }
};

// The last entity of class C among those read; null when there is none.
template<class C>
C* Last_Read(RQ::EntityList<RQ::Entity> const& read)
{
  C* found = nullptr;
  for (int i = 0; i < read.Size(); ++i)
    if (C* c = C::Downcast(read[i]))
      found = c;
  return found;
}

// What a read made under the UIDs 1 to `last` (a failed read hands out nothing): the last
// entity of class C, null when there is none; every other entity goes to `others`.
template<class C>
C* Made_UnderUIDs(RQ::NativeFileReader const& reader, unsigned long last, std::vector<RQ::Entity*>* others)
{
  C* found = nullptr;
  for (unsigned long uid = 1; uid <= last; ++uid)
  {
    RQ::Entity* const entity = reader.UID_Inquire_Entity(uid);
    if (C* c = C::Downcast(entity))
      found = c;
    else if (entity)
      others->push_back(entity);
  }
  return found;
}

// Writes `curve` with its supports to `path` (XML text when `ascii`) and reads the file
// back through a `Reader` that reads the plane records as lines, so that the curve's
// surface UID names a line: the read answers Invalid_entitymap (checked here) and hands
// out nothing. The curve of class C it made is returned (null when none) and is the
// caller's; the lines are deleted here. `named` tells whether an error named the class
// the UID should have had ("expecting Surface").
template<class C, class Reader>
C* Read_WithPlanesAsLines(std::string const& path, bool ascii, RQ::Entity* curve, bool* named)
{
  *named = false;
  RQ::EntityList<RQ::Entity> list;
  list.Append(curve);
  EXPECT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &list, ascii), RQ::Error::No_errors);
  FileStream stream(path, ascii, false);
  EXPECT_NE(stream.Get(), nullptr);
  if (!stream.Get())
    return nullptr;
  Reader reader(stream.Get());
  reader.Reading_PlanesAsLines();
  RQ::EntityList<RQ::Entity> read;
  RecordingErrorHandler handler;
  EXPECT_EQ(reader.ReadDataStream(&read), RQ::Error::Invalid_entitymap);
  std::vector<RQ::Entity*> others;
  C* const back = Made_UnderUIDs<C>(reader, 3, &others);
  for (std::string const& text : handler.Texts("error"))
    *named = *named || text.find("expecting Surface") != std::string::npos;
  for (RQ::Entity* other : others)
    if (RQ::Line::Downcast(other))
      other->Delete();
  return back;
}

} // namespace RQTest

#endif
