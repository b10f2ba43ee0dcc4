// DatabaseEvent: the text of a membership change; the broadcast is the change event's.
#include "rq/object/DatabaseEvent.h"

#include "rq/object/Entity.h"

namespace RQ
{

RQ_DEFINE_CLASSID(DatabaseEvent, ChangeEvent)

CharString DatabaseEvent::ToCharString() const
{
  Entity const* const database = Inquire_Entity();
  return CharString::Sprintf("Event:\t%sDATABASE:  Database %p (%s) - Entity %p (%s) %s\n",
                             Inquire_Unhandled() ? "UNHANDLED " : "",
                             static_cast<void const*>(database), database->Inquire_Description(),
                             static_cast<void const*>(member_), member_->Inquire_Description(),
                             added_ ? "was just added" : "is about to be removed");
}

} // namespace RQ
