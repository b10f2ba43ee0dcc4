// DictionaryAttribute: a dictionary of text keys and text values hung on one entity, where
// a caller keeps loose key/value data about it (for example the attributes of a model
// taken over from another modelling system). Class name "DictionaryAttribute", parent
// UnsharedAttribute; description "Dictionary Attribute". The key "subClass"
// (SubClass_Key) names the category of the contents; it is an ordinary pair otherwise.
//
// Registry: the process-wide singleton of the class, several per entity. Creation:
// `new (registry) DictionaryAttribute(registry, entity)` appends an empty dictionary to
// the entity's chain.
//
// It follows its carrier: a copy or a split piece of the carrier gets a new dictionary
// attribute (in the singleton registry) with a copy of the pairs; when the carrier is
// merged away, the attribute moves to the survivor, or, when the survivor carries one of
// the same registry already, its pairs go into the survivor's first one (the dying
// entity's value wins for a key both hold) and it is deleted. A merge that names the
// carrier neither way is refused: "INTERNAL ERROR:  DictionaryAttribute::
// Handle_MergeEvent:  Attribute %p (%s) not tied to Event!" with the event's line and
// Invalid_event (2098). Changes do nothing; the attribute dies with its carrier and
// ignores replacements.
//
// Native record: it is writable, so the writer puts it right after its carrier's record:
// the entity header "DictionaryAttribute" (UID 0), then the dictionary (count, then key
// and value of each pair, in the table's order). Read_Native is the attribute reader of
// the record; it is registered by applications, not by the library. Given no carrier it
// makes nothing: "DictionaryAttribute::Read_Native:  No Entity to carry the attribute!"
// and Parsing_error (2091). A failed read returns the reader's error and hands out
// nothing; the attribute made stays on the entity with the pairs read so far.
//
// Threads: creation and destruction take the registry's, the carrier's and the pool's
// mutexes one at a time; the dictionary itself is not locked and is changed by one thread
// at a time.
#ifndef RQ_OBJECT_DICTIONARYATTRIBUTE_H
#define RQ_OBJECT_DICTIONARYATTRIBUTE_H

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Dictionary.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class NativeFileReader;

class DictionaryAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(DictionaryAttribute)

public:
  // "subClass".
  static char const* const SubClass_Key;

  // Enters the registry and attaches to the entity, with an empty dictionary.
  DictionaryAttribute(AttributeRegistry* registry, Entity* entity);
  ~DictionaryAttribute() override;

  static AttributeRegistry* Singleton_AttributeRegistry();
  // True when the singleton registry exists already (it is never made here).
  static bool Valid_AttributeRegistry();

  // The dictionary's own operations (Dictionary.h).
  bool Insert(CharString const& key, CharString const& value) { return dictionary_.Insert(key, value); }
  bool Remove(CharString const& key) { return dictionary_.Remove(key); }
  bool Contains(CharString const& key) const { return dictionary_.Contains(key); }
  // The empty text for a missing key.
  CharString const& Value(CharString const& key) const { return dictionary_.Value(key); }
  // In hash order; SortedKeys in ascending byte order.
  Array<CharString> Keys() const { return dictionary_.Keys(); }
  Array<CharString> SortedKeys() const { return dictionary_.SortedKeys(); }
  int Size() const { return dictionary_.Size(); }
  bool IsEmpty() const { return dictionary_.IsEmpty(); }
  void Clear() { dictionary_.Clear(); }
  Dictionary& Inquire_Dictionary() { return dictionary_; }
  Dictionary const& Inquire_Dictionary() const { return dictionary_; }

  // Inserts ("subClass", subClass); Insert's result.
  bool Assign_SubClass(CharString const& subClass);
  // The value under "subClass", or the empty text.
  CharString const& Inquire_SubClass() const;

  char const* Inquire_Description() const override;
  bool Inquire_Writable() const override;
  DictionaryAttribute* Copy(bool share) const override;

  // The attribute reader of "DictionaryAttribute" records (a null registry means the
  // singleton).
  static Error Read_Native(NativeFileReader const* reader, AttributeRegistry* registry, Entity* entity,
                           Attribute** out);

  // True: the copy reaction reads the pairs and gives the copy an attribute of its own.
  bool Inquire_CopyReactionLocal() const override;

protected:
  Error Write_Native(NativeFileWriter* writer) const override;
  // 0: nothing changes.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_CopyEvent(CopyEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;

private:
  // A new attribute of the singleton registry on the entity, holding a copy of the pairs.
  void Copy_To(Entity* entity) const;

  Dictionary dictionary_;
};

} // namespace RQ

#endif
