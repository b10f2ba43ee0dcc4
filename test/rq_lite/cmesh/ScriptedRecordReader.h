// ScriptedStream and ScriptReader: a native reader over a stream that answers the reads
// of a compressed-element record from a script, type bytes and UIDs in order; a read
// past the script is a parsing error. Every other read is the recording stream's (a
// parsing error too). `reads` counts the scripted reads asked for.
#ifndef TEST_RQ_LITE_CMESH_SCRIPTEDRECORDREADER_H
#define TEST_RQ_LITE_CMESH_SCRIPTEDRECORDREADER_H

#include <deque>

#include "rq/object/NativeFileReader.h"
#include "rq_lite/object/RecordingDataStream.h"

namespace RQTest
{

class ScriptedStream : public RecordingDataStream
{
public:
  std::deque<unsigned> script;
  int reads = 0;

  RQ::Error ReadUInt8(unsigned char* n) override
  {
    unsigned value = 0;
    RQ::Error const error = Next(&value);
    *n = static_cast<unsigned char>(value);
    return error;
  }
  RQ::Error ReadUID(unsigned int* uid) override { return Next(uid); }

private:
  RQ::Error Next(unsigned* value)
  {
    ++reads;
    if (script.empty())
      return RQ::Error::Parsing_error;
    *value = script.front();
    script.pop_front();
    return RQ::Error::No_errors;
  }
};

class ScriptReader : public RQ::NativeFileReader
{
public:
  explicit ScriptReader(RQ::DataStream* stream) : RQ::NativeFileReader(stream, nullptr) {}

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }
};

} // namespace RQTest

#endif
