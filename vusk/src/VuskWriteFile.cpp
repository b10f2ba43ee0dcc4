// Writing the export's database to a VUSK file through the native file writer, over the
// XML text stream or the binary stream.
#include "vusk/VuskWriteFile.h"

#include <cstdio>
#include <memory>

#include "rq/base/BinaryDataStream.h"
#include "rq/base/CharString.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/XMLDataStream.h"
#include "rq/object/Database.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"

namespace VUSK
{

namespace
{

// The open file; closed when it goes, also while an exception passes.
struct FileCloser
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

RQ::Error Write_Stream(RQ::DataStream* stream, RQ::Database const* database)
{
  RQ::NativeFileWriter writer(stream, nullptr, 0);
  RQ::EntityList<RQ::Entity> entities;
  RQ::Error error = database->InquireByClassID_Entities(RQ::Entity::Static_ClassID(), entities, false);
  if (error == RQ::Error::No_errors)
    error = writer.Queue_Entities(&entities);
  if (error == RQ::Error::No_errors)
    error = writer.Write_Data();
  return error;
}

} // namespace

RQ::Error WriteFile(char const* fileName, RQ::Database const* database, bool ascii,
                    RQ::ForeignEntityMapper const* /*feMapper: not needed for the writing*/)
{
  OpenFile file(std::fopen(fileName, ascii ? "w" : "wb"));
  if (!file)
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf("WriteFile:  Cannot open %s!\n", fileName));
    return RQ::Error::Cannot_write_file;
  }
  RQ::Error error;
  if (ascii)
  {
    RQ::XMLDataStream stream(file.get());
    error = Write_Stream(&stream, database);
  }
  else
  {
    RQ::UnformattedCStream raw(file.get());
    RQ::BinaryDataStream stream(&raw);
    error = Write_Stream(&stream, database);
  }
  // Bytes that never reach the disk are a failed write too.
  if (std::fclose(file.release()) != 0 && error == RQ::Error::No_errors)
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf("WriteFile:  Cannot close %s!\n", fileName));
    error = RQ::Error::Cannot_write_file;
  }
  return error;
}

} // namespace VUSK
