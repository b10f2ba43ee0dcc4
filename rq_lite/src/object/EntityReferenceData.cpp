// EntityReferenceData: storing a UID in an empty reference record.
#include "rq/object/EntityReferenceData.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

void EntityReferenceData::Assign_EntityUID(unsigned long uid)
{
  if (attribute_ || uid_)
  {
    ErrorLogger::LogError(
      "EntityReferenceData::Assign_EntityUID:  Reference must be NULL initially!\n");
    return;
  }
  uid_ = uid;
}

} // namespace RQ
