// Writing curved entities to a native file and reading them back, for the record tests: a
// reader that knows the curved records, and a write-then-read of one model.
#ifndef TEST_RQ_LITE_CURVED_CURVEDTESTFILES_H
#define TEST_RQ_LITE_CURVED_CURVEDTESTFILES_H

#include <gtest/gtest.h>

#include <string>

#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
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
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }
};

// Writes the model to `path` and reads the file back into `read` (null when either step
// failed, which the failed check reports).
inline void Write_AndReadBack(RQ::CurvedModel const* model, std::string const& path, bool ascii,
                              RQ::CurvedModel** read)
{
  *read = nullptr;
  RQ::EntityList<RQ::Entity> written(model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), RQ::Error::No_errors);
  FileStream in(path, ascii, false);
  CurvedFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
  ASSERT_EQ(result.Size(), 1);
  *read = RQ::CurvedModel::Downcast(result[0]);
  ASSERT_NE(*read, nullptr);
}

} // namespace RQTest

#endif
