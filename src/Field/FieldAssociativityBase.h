// FieldAssociativityBase<T, Base>: the abstract root of every element group of a grid or
// a solution field, the type through which a field's group tables hold their groups,
// and NullBase, the empty tag that marks the groups of solution fields and the cell
// groups of grids (the trace groups of grids pass their connectivity base instead).
//
// Contract:
// - A group holds its element count and a view of its owning field's DOF array: the
//   address of the first value (DOF()) and the length of the whole array (nDOF()). The
//   view is not owned: the group never allocates, copies or frees a value, and a group
//   and its copies address the same array. A built group views nothing (null, 0) until
//   its owner points it at the field's array with setDOF; an owner that replaces its
//   storage calls setDOF again on every group before the group is used.
// - setDOF refuses a negative count ("nDOF >= 0") and a null array of a positive count
//   ("DOF != nullptr || nDOF == 0"), changing nothing.
// - clone() is a new copy owned by the caller, typed as what the field's tables hold:
//   this root for groups of NullBase, the Base class (which derives from this root)
//   for the others. Groups are destroyed through the virtual destructor.
// - The queries and the dump neither fail nor change the group; not thread-safe for
//   writing, any number of readers.
#ifndef VARN_FIELD_FIELDASSOCIATIVITYBASE_H
#define VARN_FIELD_FIELDASSOCIATIVITYBASE_H

#include <memory>
#include <ostream>
#include <type_traits>
#include <typeinfo>

#include "BasisFunction/BasisFunctionCategory.h"
#include "tools/VARNException.h"

namespace VARN
{

// The base tag of the groups that carry nothing beyond their DOF map.
struct NullBase {};

template<class T_, class Base>
class FieldAssociativityBase
{
public:
  typedef T_ T;
  // What a field's group table holds and clone() returns.
  typedef typename std::conditional<std::is_same<Base, NullBase>::value, FieldAssociativityBase, Base>::type
    GroupBaseType;

  virtual ~FieldAssociativityBase() = default;

  virtual std::unique_ptr<GroupBaseType> clone() const = 0;
  // typeid of the group's topology, the only run-time topology tag a group carries.
  virtual const std::type_info& topoTypeID() const = 0;
  virtual int nTrace() const = 0;
  virtual int nBasis() const = 0;
  virtual int order() const = 0;
  virtual BasisFunctionCategory basisCategory() const = 0;
  virtual void dump(int indentSize, std::ostream& out) const = 0;

  int nElem() const { return nElem_; }
  int nDOF() const { return nDOF_; }
  T* DOF() const { return DOF_; }

  // Points the group at its owner's DOF array of nDOF values (not owned).
  void setDOF(T* DOF, int nDOF)
  {
    VARN_ASSERT(nDOF >= 0);
    VARN_ASSERT(DOF != nullptr || nDOF == 0);
    DOF_ = DOF;
    nDOF_ = nDOF;
  }

protected:
  FieldAssociativityBase() : nElem_(0), nDOF_(0), DOF_(nullptr) {}
  FieldAssociativityBase(const FieldAssociativityBase&) = default;
  FieldAssociativityBase& operator=(const FieldAssociativityBase&) = default;

  int nElem_;
  int nDOF_;
  T* DOF_; // the owning field's array; not owned
};

} // namespace VARN

#endif // VARN_FIELD_FIELDASSOCIATIVITYBASE_H
