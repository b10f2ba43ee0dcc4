// KindFileReader<Kind>: a reader of record files that hold entities of one curve-layer
// kind, read by the kind's own Read_Native under the token given; no preparation or
// completion steps. Shared by the record tests of the curve kinds.
#ifndef TEST_RQ_LITE_CURVES_KINDFILEREADER_H
#define TEST_RQ_LITE_CURVES_KINDFILEREADER_H

#include "rq/base/Error.h"
#include "rq/object/NativeFileReader.h"

namespace RQTest
{

template<class Kind>
class KindFileReader : public RQ::NativeFileReader
{
public:
  KindFileReader(RQ::DataStream* stream, char const* token) : NativeFileReader(stream, "")
  {
    Register_EntityReader(token, &Reading::Read_Native);
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }

private:
  struct Reading : Kind
  {
    using Kind::Read_Native;
  };
};

} // namespace RQTest

#endif
