// Attribute dictionaries of the export: the process's dictionary registry, the value texts
// of kernel attributes and the carrying over of a kernel object's id and attributes.
#include "vusk/VuskAttributes.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "rq/object/DictionaryAttribute.h"
#include "rq/object/Entity.h"
#include "vusk/VuskKernel.h"

namespace VUSK
{

RQ::AttributeRegistry* dictionaryAttributeRegistry = nullptr;

namespace
{

char const* const kelvaneSubClass = "ZR::Kelvane";
char const* const commonSubClass = "ZR::Common";
// A pointer attribute keeps an address, not a text: its value is written empty.
constexpr int pointerAttribute = KV_ATTRPTR;

// Attributes of these names go to the common dictionary (exact, case-sensitive).
bool Is_CommonName(char const* name)
{
  return name && (std::strcmp(name, "name") == 0 || std::strcmp(name, "layer") == 0 ||
                  std::strcmp(name, "color") == 0);
}

// The attributes of a kernel object that the export carries over: those that read and
// are not of the skipped type.
bool Read_Carried(kvo object, int index, KernelAttribute& attribute)
{
  return Kernel_Inquire_Attribute(object, index, attribute) == KV_SUCCESS &&
         attribute.type != Kernel_SkippedAttribute;
}

} // namespace

RQ::AttributeRegistry* Export_DictionaryRegistry()
{
  if (!dictionaryAttributeRegistry)
    dictionaryAttributeRegistry = RQ::DictionaryAttribute::Singleton_AttributeRegistry();
  return dictionaryAttributeRegistry;
}

RQ::DictionaryAttribute* Attach_Dictionary(RQ::Entity* entity, char const* subClass)
{
  RQ::AttributeRegistry* const registry = Export_DictionaryRegistry();
  RQ::DictionaryAttribute* const dictionary = new (registry) RQ::DictionaryAttribute(registry, entity);
  dictionary->Assign_SubClass(RQ::CharString(subClass));
  return dictionary;
}

RQ::CharString KelvaneID_Text(std::uint64_t kelvaneID)
{
  char text[32];
  *std::to_chars(text, text + sizeof text - 1, kelvaneID).ptr = '\0';
  return RQ::CharString(text);
}

RQ::CharString AttributeValue_Text(int type, int count, int const* ints, double const* reals, char const* text)
{
  RQ::CharString value;
  // The formats are minimum widths: each number is appended whole, however long.
  if (type == Kernel_IntegerAttribute)
  {
    for (int i = 0; ints && i < count; i++)
      value.Append(RQ::CharString::Sprintf("%8d ", ints[i]));
    return value;
  }
  if (type == Kernel_RealAttribute)
  {
    for (int i = 0; reals && i < count; i++)
      value.Append(RQ::CharString::Sprintf("%20.14le ", reals[i]));
    return value;
  }
  if (type == pointerAttribute || !text)
    return value;
  return RQ::CharString(text);
}

void AttributeSet(ParseID const& parseID, RQ::Entity* entity, bool kelvaneIDOnly)
{
  kvo const object = parseID.entity;
  int count = 0;
  int const status = Kernel_Inquire_AttributeCount(object, count);
  if (status != KV_SUCCESS)
  {
    std::printf(" Warning: KV_attributeNum = %d (attributeSet)!\n", status);
    return;
  }
  RQ::DictionaryAttribute* const kelvane = Attach_Dictionary(entity, kelvaneSubClass);
  kelvane->Insert(RQ::CharString("kelvaneID"), KelvaneID_Text(parseID.kelvaneID));
  if (kelvaneIDOnly)
    return;

  int common = 0, specific = 0;
  KernelAttribute attribute;
  for (int i = 1; i <= count; i++)
    if (Read_Carried(object, i, attribute))
      (Is_CommonName(attribute.name) ? common : specific)++;
  if (common > 0)
  {
    RQ::DictionaryAttribute* const commonDictionary = Attach_Dictionary(entity, commonSubClass);
    for (int i = 1; i <= count; i++)
      if (Read_Carried(object, i, attribute) && Is_CommonName(attribute.name))
        commonDictionary->Insert(RQ::CharString(attribute.name),
                                 AttributeValue_Text(attribute.type, attribute.count, attribute.ints,
                                                     attribute.reals, attribute.text));
  }
  if (specific > 0)
    for (int i = 1; i <= count; i++)
      if (Read_Carried(object, i, attribute) && !Is_CommonName(attribute.name))
        kelvane->Insert(RQ::CharString(attribute.name ? attribute.name : ""),
                        AttributeValue_Text(attribute.type, attribute.count, attribute.ints, attribute.reals,
                                            attribute.text));
}

} // namespace VUSK
