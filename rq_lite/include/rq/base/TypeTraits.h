// TypeTraits: how the RQ containers treat an element type. Primitive types (pointers and
// char, unsigned char, bool, int and double) are moved as raw memory and their new slots
// are zero-filled; every other type is static: copied, constructed and destroyed element
// by element.
#ifndef RQ_BASE_TYPETRAITS_H
#define RQ_BASE_TYPETRAITS_H

namespace RQ
{

enum TypeTraitsFlags
{
  PRIMITIVE_TYPE = 1,
  MOVABLE_TYPE = 2
};

template<class T>
struct TypeTraits
{
  static constexpr int flags = 0;
  static constexpr bool isPrimitive = false;
};

template<class T>
struct PrimitiveTypeTraits
{
  static constexpr int flags = PRIMITIVE_TYPE | MOVABLE_TYPE;
  static constexpr bool isPrimitive = true;
};

template<class T> struct TypeTraits<T*> : PrimitiveTypeTraits<T*> {};
template<> struct TypeTraits<char> : PrimitiveTypeTraits<char> {};
template<> struct TypeTraits<unsigned char> : PrimitiveTypeTraits<unsigned char> {};
template<> struct TypeTraits<bool> : PrimitiveTypeTraits<bool> {};
template<> struct TypeTraits<int> : PrimitiveTypeTraits<int> {};
template<> struct TypeTraits<double> : PrimitiveTypeTraits<double> {};

} // namespace RQ

#endif
