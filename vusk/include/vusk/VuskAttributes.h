// Attribute dictionaries of the export: the kernel id and the attributes of a kernel
// object are carried over to the boundary-model entity made from it as DictionaryAttributes
// that are written with the entity.
//
//  - "subClass" "ZR::Kelvane": on every entity made from a kernel object, with "kelvaneID"
//    (the kernel id in decimal) and every kernel attribute not named "name", "layer" or
//    "color";
//  - "subClass" "ZR::Common": only when the kernel object has an attribute "name", "layer"
//    or "color", holding those.
// Value texts: integers "%8d " each, reals "%20.14le " each (minimum widths: a longer
// number is written whole), a coordinate-system attribute (type 12) is left out entirely,
// any other type gives its string (empty when it has none).
//
// Registry: the dictionaries are made in the dictionary-attribute registry of the process,
// which is kept for the life of the process (several exports in one process share it).
// dictionaryAttributeRegistry holds it once Export_DictionaryRegistry has been asked.
//
// Messages: a failed attribute count prints " Warning: KV_attributeNum = %d
// (attributeSet)!" to standard output and leaves the entity without dictionaries; a failed
// read of one attribute skips it. Threads: one export at a time.
#ifndef VUSK_VUSKATTRIBUTES_H
#define VUSK_VUSKATTRIBUTES_H

#include <cstdint>

#include "kelvane/kelvane.h"
#include "rq/base/CharString.h"
#include "vusk/VuskParseID.h"

namespace RQ
{
class AttributeRegistry;
class DictionaryAttribute;
class Entity;
}

namespace VUSK
{

// The registry the export's dictionaries are made in (null until first asked).
extern RQ::AttributeRegistry* dictionaryAttributeRegistry;

// The process's dictionary-attribute registry (made on first use, never deleted), also
// stored in dictionaryAttributeRegistry.
RQ::AttributeRegistry* Export_DictionaryRegistry();

// A new dictionary on the entity with "subClass" = subClass; the entity owns it.
RQ::DictionaryAttribute* Attach_Dictionary(RQ::Entity* entity, char const* subClass);

// The kernel id in decimal, as written under "kelvaneID" and "orig_kelvaneID".
RQ::CharString KelvaneID_Text(std::uint64_t kelvaneID);

// The value text of a kernel attribute by its type (see the header comment).
RQ::CharString AttributeValue_Text(int type, int count, int const* ints, double const* reals,
                                   char const* text);

// Carries the kernel id and (unless kelvaneIDOnly) the kernel attributes of
// parseID.entity over to the entity.
void AttributeSet(ParseID const& parseID, RQ::Entity* entity, bool kelvaneIDOnly);

} // namespace VUSK

#endif
