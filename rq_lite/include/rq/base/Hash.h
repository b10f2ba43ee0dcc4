// Hash<K,V>: the associative container of RQ, a chained hash table whose bucket counts
// are the primes of HashData and whose entries come from a slot pool of their own.
//
// Keys hash through the function given at construction. Without one, integer and pointer
// keys hash to their own value and CharString keys by CharString::Key_Hash; any other key
// type logs "INTERNAL ERROR:  KeyHash not specified for non-trivial data type!\n" through
// ErrorLoggerBase each time it is hashed and hashes to 0 (the table still works, with
// every key in one chain). Full hashes are kept in the entries, so keys are compared only
// when their hashes agree and resizing never hashes again.
//
// The table starts with 11 buckets. After every insertion of a new key, removal and
// Clear it is rebuilt with NextPrime(3 * entries) buckets (11 to 13845163) when it has
// become too sparse (buckets >= 9 * entries and more than 11) or too dense (entries >=
// 3 * buckets); a failed bucket allocation keeps it as it was. Keys, Values and Scan
// visit the entries bucket by bucket, each chain from its head; new keys go to the end
// of their chain.
//
// Missing keys read as the default value (V's default constructor). Exhaustion of the
// entry pool throws std::bad_alloc.
//
// Threads: only the entry pool is locked; a table that is being changed is used by one
// thread at a time.
#ifndef RQ_BASE_HASH_H
#define RQ_BASE_HASH_H

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/HashData.h"
#include "rq/base/MemoryChunk.h"

namespace RQ
{

template<class K, class V>
struct HashEntry
{
  HashEntry* next;
  unsigned long hash;
  K key;
  V value;
};

// The hash of a key when the table has no hash function.
template<class K, class Enable = void>
struct DefaultKeyHash
{
  static unsigned long Of(K const&)
  {
    ErrorLoggerBase::LogError("INTERNAL ERROR:  KeyHash not specified for non-trivial data type!\n");
    return 0;
  }
};

template<class K>
struct DefaultKeyHash<K, typename std::enable_if<std::is_integral<K>::value>::type>
{
  static unsigned long Of(K const& key) { return static_cast<unsigned long>(key); }
};

template<class K>
struct DefaultKeyHash<K*, void>
{
  static unsigned long Of(K* const& key) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(key)); }
};

template<>
struct DefaultKeyHash<CharString, void>
{
  static unsigned long Of(CharString const& key) { return CharString::Key_Hash(key); }
};

template<class K, class V>
class Hash
{
public:
  typedef HashEntry<K, V> Entry;
  typedef unsigned long (*KeyHashFunction)(K const&);
  typedef void (*ScanFunction)(K const&, V const&, void*);

  explicit Hash(KeyHashFunction keyHash = nullptr);
  Hash(Hash const& other);
  Hash& operator=(Hash const& other);
  ~Hash();

  // True for a new key; an existing key gets the value and the result is false.
  bool Insert(K const& key, V const& value);
  // The stored value, or the default value for a missing key.
  V const& Value(K const& key) const;
  V const& Lookup(K const& key) const { return Value(key); }
  bool Contains(K const& key) const;
  int Size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  int BucketCount() const { return bucketCount_; }
  // False when the key is absent.
  bool Remove(K const& key);

  // The link where the key's entry is (*link is the entry) or would be appended (*link is
  // null); `hash` receives the key's hash. With Create_Entry, tests and inserts in one
  // pass; any change of the table in between invalidates the link.
  Entry** Lookup_Entry(K const& key, unsigned long& hash) const;
  // A new entry stored at the link (before what the link held), counted, and the resizing
  // rule applied; returns the entry.
  Entry* Create_Entry(unsigned long hash, K const& key, V const& value, Entry** link);

  void Clear();
  Array<K> Keys() const;
  Array<V> Values() const;
  void Scan(ScanFunction function, void* data) const;
  // Inserts every entry of the other table; keys already present take its value.
  void Unite(Hash const& other);

  // Same entry count, and for every key of this table the other's value equals this one.
  bool operator==(Hash const& other) const;
  bool operator!=(Hash const& other) const { return !(*this == other); }

  // Rebuilds the chains with NextPrime(3 * entries) buckets; false when the bucket array
  // cannot be had (the table stays as it was).
  bool ResizeChains();
  // Applies the resizing rule; false only when a needed resize failed.
  bool Conditionally_ResizeChains();

private:
  static constexpr int firstBuckets = 11;

  std::unique_ptr<Entry*[]> buckets_;
  int bucketCount_;
  MemoryChunk pool_;
  int count_ = 0;
  KeyHashFunction keyHash_;
  V defaultValue_;

  unsigned long HashOf(K const& key) const { return keyHash_ ? keyHash_(key) : DefaultKeyHash<K>::Of(key); }
  void Destroy_Entry(Entry* entry);
  template<class Visit>
  void ForEach(Visit visit) const
  {
    for (int b = 0; b < bucketCount_; ++b)
      for (Entry* e = buckets_[b]; e; e = e->next)
        visit(*e);
  }
};

template<class K, class V>
Hash<K, V>::Hash(KeyHashFunction keyHash)
  : buckets_(new Entry*[firstBuckets]()), bucketCount_(firstBuckets), pool_(sizeof(Entry)), keyHash_(keyHash),
    defaultValue_()
{
}

template<class K, class V>
Hash<K, V>::Hash(Hash const& other) : Hash(other.keyHash_)
{
  *this = other;
}

template<class K, class V>
Hash<K, V>& Hash<K, V>::operator=(Hash const& other)
{
  if (this != &other)
  {
    Clear();
    Unite(other);
  }
  return *this;
}

template<class K, class V>
Hash<K, V>::~Hash()
{
  for (int b = 0; b < bucketCount_; ++b)
    for (Entry* e = buckets_[b]; e;)
    {
      Entry* const next = e->next;
      e->~Entry(); // the pool frees the slots with its blocks
      e = next;
    }
}

template<class K, class V>
typename Hash<K, V>::Entry** Hash<K, V>::Lookup_Entry(K const& key, unsigned long& hash) const
{
  hash = HashOf(key);
  Entry** link = &buckets_[hash % static_cast<unsigned long>(bucketCount_)];
  while (*link && !((*link)->hash == hash && (*link)->key == key))
    link = &(*link)->next;
  return link;
}

template<class K, class V>
typename Hash<K, V>::Entry* Hash<K, V>::Create_Entry(unsigned long hash, K const& key, V const& value, Entry** link)
{
  void* slot = pool_.ObjectCreate();
  if (!slot)
    throw std::bad_alloc();
  Entry* entry = new (slot) Entry{*link, hash, key, value};
  *link = entry;
  ++count_;
  Conditionally_ResizeChains();
  return entry;
}

template<class K, class V>
bool Hash<K, V>::Insert(K const& key, V const& value)
{
  unsigned long hash;
  Entry** link = Lookup_Entry(key, hash);
  if (*link)
  {
    (*link)->value = value;
    return false;
  }
  Create_Entry(hash, key, value, link);
  return true;
}

template<class K, class V>
V const& Hash<K, V>::Value(K const& key) const
{
  unsigned long hash;
  Entry* entry = *Lookup_Entry(key, hash);
  return entry ? entry->value : defaultValue_;
}

template<class K, class V>
bool Hash<K, V>::Contains(K const& key) const
{
  unsigned long hash;
  return *Lookup_Entry(key, hash) != nullptr;
}

template<class K, class V>
void Hash<K, V>::Destroy_Entry(Entry* entry)
{
  entry->~Entry();
  pool_.ObjectFree(entry);
  --count_;
}

template<class K, class V>
bool Hash<K, V>::Remove(K const& key)
{
  unsigned long hash;
  Entry** link = Lookup_Entry(key, hash);
  Entry* entry = *link;
  if (!entry)
    return false;
  *link = entry->next;
  Destroy_Entry(entry);
  Conditionally_ResizeChains();
  return true;
}

template<class K, class V>
void Hash<K, V>::Clear()
{
  for (int b = 0; b < bucketCount_; ++b)
  {
    for (Entry* e = buckets_[b]; e;)
    {
      Entry* const next = e->next;
      Destroy_Entry(e);
      e = next;
    }
    buckets_[b] = nullptr;
  }
  count_ = 0;
  Conditionally_ResizeChains();
}

template<class K, class V>
Array<K> Hash<K, V>::Keys() const
{
  Array<K> keys;
  keys.Reserve(count_);
  ForEach([&keys](Entry const& e) { keys.Append(e.key); });
  return keys;
}

template<class K, class V>
Array<V> Hash<K, V>::Values() const
{
  Array<V> values;
  values.Reserve(count_);
  ForEach([&values](Entry const& e) { values.Append(e.value); });
  return values;
}

template<class K, class V>
void Hash<K, V>::Scan(ScanFunction function, void* data) const
{
  ForEach([function, data](Entry const& e) { function(e.key, e.value, data); });
}

template<class K, class V>
void Hash<K, V>::Unite(Hash const& other)
{
  if (this == &other)
    return;
  other.ForEach([this](Entry const& e) { Insert(e.key, e.value); });
}

template<class K, class V>
bool Hash<K, V>::operator==(Hash const& other) const
{
  if (count_ != other.count_)
    return false;
  bool equal = true;
  ForEach([&](Entry const& e) {
    if (equal && !(other.Value(e.key) == e.value))
      equal = false;
  });
  return equal;
}

template<class K, class V>
bool Hash<K, V>::ResizeChains()
{
  long long const wanted = 3LL * count_;
  int const largest = HashData::primes_[HashData::numPrimes_ - 1];
  int newCount = HashData::NextPrime(wanted > largest ? largest : static_cast<int>(wanted));
  if (newCount < firstBuckets)
    newCount = firstBuckets;
  std::unique_ptr<Entry*[]> chains(new (std::nothrow) Entry*[newCount]());
  if (!chains)
    return false;
  for (int b = 0; b < bucketCount_; ++b)
    for (Entry* e = buckets_[b]; e;)
    {
      Entry* const next = e->next;
      Entry*& head = chains[e->hash % static_cast<unsigned long>(newCount)];
      e->next = head;
      head = e;
      e = next;
    }
  buckets_ = std::move(chains);
  bucketCount_ = newCount;
  return true;
}

template<class K, class V>
bool Hash<K, V>::Conditionally_ResizeChains()
{
  long long const buckets = bucketCount_;
  long long const entries = count_;
  bool const sparse = buckets >= 9 * entries && buckets > firstBuckets;
  bool const dense = entries >= 3 * buckets && buckets < HashData::primes_[HashData::numPrimes_ - 1];
  if (sparse || dense)
    return ResizeChains();
  return true;
}

} // namespace RQ

#endif
