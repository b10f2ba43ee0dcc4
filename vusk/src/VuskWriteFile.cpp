// Writing the export's database to a VUSK file through the native file writer, over the
// XML text stream or the binary stream, in place of the file at the path.
#include "vusk/VuskWriteFile.h"

#include "rq/base/BinaryDataStream.h"
#include "rq/base/CharString.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/XMLDataStream.h"
#include "rq/object/Database.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ReplacingFile.h"

namespace VUSK
{

namespace
{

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
  RQ::ReplacingFile replacing("WriteFile");
  if (!replacing.Open(fileName, ascii))
    return RQ::Error::Cannot_write_file;
  RQ::Error error;
  if (ascii)
  {
    RQ::XMLDataStream stream(replacing.File());
    error = Write_Stream(&stream, database);
  }
  else
  {
    RQ::UnformattedCStream raw(replacing.File());
    RQ::BinaryDataStream stream(&raw);
    error = Write_Stream(&stream, database);
  }
  // Only a whole file replaces the one at the path.
  if (!replacing.Finish(error == RQ::Error::No_errors) && error == RQ::Error::No_errors)
    error = RQ::Error::Cannot_write_file;
  return error;
}

} // namespace VUSK
