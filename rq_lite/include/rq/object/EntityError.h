// EntityError: one finding of an entity integrity check (Entity::Check_Integrity fills an
// Array of them) or of an operation that reports on an entity: the error code, the entity
// the finding concerns, further entities involved, an optional coordinate and an optional
// free text. A plain copyable record; it owns none of the entities (the list and the text
// are shared copy-on-write).
//
// Fields and defaults: `entity` null; `relatedEntities` empty; `coord` unset, that is all
// three components -1.7976931348623157e308 (the most negative finite double; the
// coordinate counts as set as soon as its x differs from it); `error` 0; `message` empty.
//
// ToCharString joins, in order:
//   "\tEntity = %p (%s)\n\t\t%s\n" with the entity, its description and the code's message;
//   when the message is not empty, "\t\t" and the message, with a line end added when it
//   has none;
//   "\t\tRelated Entity #%d = %p (%s)\n" for each related entity, numbered from 0;
//   "\t\tCoord = %s\n" with the coordinate as "(x, y, z)", each component "%#.*g" with 7
//   digits, when the coordinate is set.
// A record without an entity (or with a null related entity) prints a null address and an
// empty description; nothing is read through a null pointer. It cannot fail.
#ifndef RQ_OBJECT_ENTITYERROR_H
#define RQ_OBJECT_ENTITYERROR_H

#include <cfloat>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class Entity;

class EntityError
{
public:
  // The x (and the default of every component) of a coordinate that is not set.
  static constexpr double UNSET_COORD = -DBL_MAX;

  EntityError() = default;
  EntityError(Error code, Entity* concerned, CharString const& text = CharString())
    : entity(concerned), error(code), message(text)
  {
  }

  // True when the coordinate's x differs from UNSET_COORD.
  bool Inquire_CoordSet() const { return coord.X() != UNSET_COORD; }

  CharString ToCharString() const;

  Entity* entity = nullptr;
  EntityList<Entity> relatedEntities;
  Vector3D coord{UNSET_COORD, UNSET_COORD, UNSET_COORD};
  Error error;
  CharString message;
};

} // namespace RQ

#endif
