// FieldTypeBase and FieldType<Derived>: the empty bases through which the group loops of
// the field algorithms take any grid or field as const FieldType<FieldClass>& and reach
// the concrete class again with cast(). They hold nothing and declare nothing virtual.
#ifndef VARN_FIELD_FIELDTYPE_H
#define VARN_FIELD_FIELDTYPE_H

namespace VARN
{

class FieldTypeBase
{
};

template<class Derived>
class FieldType : public FieldTypeBase
{
public:
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
  Derived& cast() { return static_cast<Derived&>(*this); }
};

} // namespace VARN

#endif // VARN_FIELD_FIELDTYPE_H
