// The object wrapper's attributes: writers, validated readers, queries and printing.
#include <iostream>

#include "Meshing/Kelvane/KVObject.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "tools/stringify.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
// Raises the status of a failed kernel call with the operation's context appended; the
// context text is only built on failure.
template<class Context>
void check(int status, const Context& context)
{
  if (status >= 0)
    return;
  // The exception is caught by reference and sent on with a plain throw, so the text added by
  // during travels with the same object. The context is a callable, run only on this path.
  try
  {
    VARN_THROW(KelvaneException(status));
  }
  catch (KelvaneException& e)
  {
    e.during(context());
    throw;
  }
}

// The type code says which of the three pointers carries the values: 1 for ints, 2 for reals, 3
// for str. The callers pass null for the other two.
void add(kvo obj, const std::string& name, int type, int length, const int* ints,
         const double* reals, const char* str, const std::string& what)
{
  check(KV_attributeAdd(obj, name.c_str(), type, length, ints, reals, str),
        [&] { return "While trying to add " + what + " attribute : " + name; });
}
} // namespace

// A single value is stored as an array of length one, which is why the vector reader can read it
// back as well.
void KVObject::addAttribute(const std::string& name, int value)
{
  check(KV_attributeAdd(obj_, name.c_str(), 1, 1, &value, nullptr, nullptr),
        [&] { return "While trying to add 'int' attribute : " + name + " = " + stringify(value); });
}

void KVObject::addAttribute(const std::string& name, double value)
{
  check(KV_attributeAdd(obj_, name.c_str(), 2, 1, nullptr, &value, nullptr),
        [&] { return "While trying to add 'double' attribute : " + name + " = " + stringify(value); });
}

// The length is the character count without the terminator, so "wing" is stored with length 4. The
// string reader relies on this count.
void KVObject::addAttribute(const std::string& name, const std::string& value)
{
  check(KV_attributeAdd(obj_, name.c_str(), 3, (int)value.size(), nullptr, nullptr, value.c_str()),
        [&] { return "While trying to add 'string' attribute : " + name + " = " + value; });
}

// An empty vector is passed on with length 0 and a data pointer that may be null; the kernel's
// status decides whether that is accepted.
void KVObject::addAttribute(const std::string& name, const std::vector<int>& values)
{
  add(obj_, name, 1, (int)values.size(), values.data(), nullptr, nullptr, "'int array'");
}

// The count is passed on untested, so values must point to at least n ints.
void KVObject::addAttribute(const std::string& name, const int* values, int n)
{
  add(obj_, name, 1, n, values, nullptr, nullptr, "'int array'");
}

// The list is copied into a vector that lives until the call returns, and then takes the vector
// writer's path.
void KVObject::addAttribute(const std::string& name, const std::initializer_list<int>& values)
{
  addAttribute(name, std::vector<int>(values));
}

void KVObject::addAttribute(const std::string& name, const std::vector<double>& values)
{
  add(obj_, name, 2, (int)values.size(), nullptr, values.data(), nullptr, "'double array'");
}

void KVObject::addAttribute(const std::string& name, const double* values, int n)
{
  add(obj_, name, 2, n, nullptr, values, nullptr, "'double array'");
}

void KVObject::addAttribute(const std::string& name, const std::initializer_list<double>& values)
{
  addAttribute(name, std::vector<double>(values));
}

// ---------------------------------------------------------------------------
void KVObject::delAttribute(const std::string& name)
{
  check(KV_attributeDel(obj_, name.c_str()),
        [&] { return "While trying to delete attribute : " + name; });
}

// Only status 0 counts as present. A missing attribute and any other kernel failure both give
// false, so the answer does not tell them apart.
bool KVObject::hasAttribute(const std::string& name) const
{
  int type = 0, length = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  return KV_attributeRet(obj_, name.c_str(), &type, &length, &ints, &reals, &str) == 0;
}

// Asks the kernel directly, without the type and length checks of the readers, so it works for an
// attribute of any type. For a string the result is its number of characters.
int KVObject::getAttributeSize(const std::string& name) const
{
  int type = 0, length = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  check(KV_attributeRet(obj_, name.c_str(), &type, &length, &ints, &reals, &str),
        [&] { return "While trying to retrieve size of attribute : " + name; });
  return length;
}

// Returns the same codes the writers pass: 1 for int, 2 for double, 3 for string.
int KVObject::getAttributeType(const std::string& name) const
{
  int type = 0, length = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  check(KV_attributeRet(obj_, name.c_str(), &type, &length, &ints, &reals, &str),
        [&] { return "While trying to retrieve 'int' attribute : " + name; });
  return type;
}

// The index is not range checked here; a negative status from the kernel raises with the index in
// the message.
int KVObject::getAttributeSize(int index) const
{
  int type = 0, length = 0;
  const char* name = nullptr;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  check(KV_attributeGet(obj_, index, &name, &type, &length, &ints, &reals, &str),
        [&] { return "While trying to retrieve size buy index : " + stringify(index); });
  return length;
}

int KVObject::getAttributeType(int index) const
{
  int type = 0, length = 0;
  const char* name = nullptr;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  check(KV_attributeGet(obj_, index, &name, &type, &length, &ints, &reals, &str),
        [&] { return "While trying to retrieve attribute 'type' buy index : " + stringify(index); });
  return type;
}

// The count is also the last valid index, because attributes are numbered from 1.
int KVObject::numAttributes() const
{
  int count = 0;
  const int status = KV_attributeNum(obj_, &count);
  checkStatus(status);
  return count;
}

// The kernel call takes the source first and the target second; swapping them would write onto the
// source.
void KVObject::dupAttributes(const KVObject& source)
{
  const int status = KV_attributeDup(source.obj_, obj_);
  checkStatus(status);
}

// ---------------------------------------------------------------------------
void KVObject::getAttribute(const std::string& name, int& type, int& length, const int*& ints,
                            const double*& reals, const char*& str, int T, int L) const
{
  const int status = KV_attributeRet(obj_, name.c_str(), &type, &length, &ints, &reals, &str);
  // Status -1 is reported as a missing attribute, together with the type and length that were
  // wanted. Other negative statuses go through checkStatus, so they raise the general exception.
  if (status == -1)
    VARN_THROW(KelvaneAttributeException(name, T, L));
  checkStatus(status);
  // With T = 1 and L = 1 an int array of length 3 is refused, while L = -1 accepts it. The
  // exception gets both the found and the expected shape, so a caller can see the difference.
  if (type != T || (L > 0 && length != L))
    VARN_THROW(KelvaneAttributeException(name, type, length, ints, reals, str, T, L));
}

void KVObject::getAttribute(int index, const char*& name, int& type, int& length, const int*& ints,
                            const double*& reals, const char*& str, int T, int L) const
{
  const int status = KV_attributeGet(obj_, index, &name, &type, &length, &ints, &reals, &str);
  // Here the exception carries the index, since no name is known when the lookup fails. On a
  // mismatch below, the name found is passed along too.
  if (status == -1)
    VARN_THROW(KelvaneAttributeException(index, T, L));
  checkStatus(status);
  if (type != T || (L > 0 && length != L))
    VARN_THROW(KelvaneAttributeException(index, name, type, length, ints, reals, str, T, L));
}

namespace
{
// One attribute as the kernel hands it out, read and checked through a raw reader.
struct RawAttribute
{
  // The pointers refer to kernel storage, so the values must be taken out before the object's
  // attributes change.
  const char* name = nullptr;
  int type = 0, length = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
};

template<class Key>
RawAttribute read(const KVObject& object, const Key& key, int T, int L)
{
  // Reading into a local keeps the caller's variables out of reach of the kernel call: if a check
  // raises, they still hold their old values.
  RawAttribute a;
  // The index reader has one more argument, the name found. The choice must be made at compile
  // time, because with an int key the call by name would not compile.
  if constexpr (std::is_same<Key, int>::value)
    object.getAttribute(key, a.name, a.type, a.length, a.ints, a.reals, a.str, T, L);
  else
    object.getAttribute(key, a.type, a.length, a.ints, a.reals, a.str, T, L);
  return a;
}

// The value of an accepted attribute in the reader's type.
void take(const RawAttribute& a, int& value) { value = a.ints[0]; }
// Element 0 exists because Expect asks for length 1 for single values, and the raw reader refuses
// any other length.
void take(const RawAttribute& a, double& value) { value = a.reals[0]; }
// Uses the stored length and not a terminator, so embedded null characters are kept.
void take(const RawAttribute& a, std::string& value) { value.assign(a.str, a.length); }
void take(const RawAttribute& a, std::vector<int>& values) { values.assign(a.ints, a.ints + a.length); }
void take(const RawAttribute& a, std::vector<double>& values) { values.assign(a.reals, a.reals + a.length); }

// Expected type and length of each reader's value type.
template<class T> struct Expect;
// The general template is only declared, so a reader for a type not listed here fails to compile.
// The codes must agree with those the writers pass.
template<> struct Expect<int> { static const int type = 1, length = 1; };
template<> struct Expect<double> { static const int type = 2, length = 1; };
// A length of -1 switches the length check off, so strings and vectors of any length are accepted.
template<> struct Expect<std::string> { static const int type = 3, length = -1; };
template<> struct Expect<std::vector<int>> { static const int type = 1, length = -1; };
template<> struct Expect<std::vector<double>> { static const int type = 2, length = -1; };

// T is deduced from the caller's variable and selects both the expected shape and the matching
// take.
template<class T>
void readByName(const KVObject& object, const std::string& name, T& value)
{
  const RawAttribute a = read(object, name, Expect<T>::type, Expect<T>::length);
  take(a, value);
}

template<class T>
void readByIndex(const KVObject& object, int index, std::string& name, T& value)
{
  const RawAttribute a = read(object, index, Expect<T>::type, Expect<T>::length);
  // Name and value are first copied into locals, which may raise. The caller's two outputs are
  // then set by moves, so a failure leaves neither of them half updated.
  std::string found(a.name);
  T got;
  take(a, got);
  name = std::move(found);
  value = std::move(got);
}
} // namespace

// These overloads differ only in the type of value, which is what picks the accepted attribute. An
// int variable refuses a stored double; nothing is converted.
void KVObject::getAttribute(const std::string& name, int& value) const { readByName(*this, name, value); }
void KVObject::getAttribute(const std::string& name, double& value) const { readByName(*this, name, value); }
void KVObject::getAttribute(const std::string& name, std::string& value) const { readByName(*this, name, value); }
void KVObject::getAttribute(const std::string& name, std::vector<int>& values) const { readByName(*this, name, values); }
void KVObject::getAttribute(const std::string& name, std::vector<double>& values) const { readByName(*this, name, values); }

// The index overloads also give back the attribute's name, which a caller stepping through the
// list does not know beforehand.
void KVObject::getAttribute(int index, std::string& name, int& value) const { readByIndex(*this, index, name, value); }
void KVObject::getAttribute(int index, std::string& name, double& value) const { readByIndex(*this, index, name, value); }
void KVObject::getAttribute(int index, std::string& name, std::string& value) const { readByIndex(*this, index, name, value); }
void KVObject::getAttribute(int index, std::string& name, std::vector<int>& values) const { readByIndex(*this, index, name, values); }
void KVObject::getAttribute(int index, std::string& name, std::vector<double>& values) const { readByIndex(*this, index, name, values); }

// ---------------------------------------------------------------------------
namespace
{
// The separator goes before each value but the first, so 4, 7, 9 has no trailing comma and an
// empty list prints nothing.
template<class T>
void writeList(const std::vector<T>& values)
{
  for (std::size_t i = 0; i < values.size(); ++i)
    std::cout << (i == 0 ? "" : ", ") << values[i];
}
} // namespace

void KVObject::printAttributes() const
{
  const int n = numAttributes();
  // Counts from 1 to n inclusive, as the kernel's index does.
  for (int i = 1; i <= n; ++i)
  {
    // The type is asked first, because a typed reader raises when the stored type differs from its
    // own.
    const int t = getAttributeType(i);
    std::string name;
    if (t == 2)
    {
      // The vector reader is used even for single values, since the scalar one would refuse longer
      // arrays. The int branch does the same: an attribute ids holding 4 and 7 prints as 'int' ids
      // : 4, 7.
      std::vector<double> reals;
      getAttribute(i, name, reals);
      std::cout << "'double' " << name << " : ";
      writeList(reals);
      std::cout << std::endl;
    }
    else if (t == 3)
    {
      std::string text;
      getAttribute(i, name, text);
      std::cout << "'string' " << name << " : " << text << std::endl;
    }
    else if (t == 1)
    {
      std::vector<int> ints;
      getAttribute(i, name, ints);
      std::cout << "'int' " << name << " : ";
      writeList(ints);
      std::cout << std::endl;
    }
    else
      VARN_DEVELOPER_EXCEPTION("Unknown attribute type : %d", t);
  }
}

} // namespace Kelvane
} // namespace VARN
