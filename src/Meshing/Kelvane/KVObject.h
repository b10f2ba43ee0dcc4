// Kelvane::KVObject: the wrapper of one kernel object: attributes (add, validated reads,
// queries, delete, copy, print) and copies, plain or transformed.
//
// Contract: the wrapper never deletes its kernel object when destroyed; copies share the
// handle and borrow the context. The object ends only through Delete (which nulls this
// wrapper's handle alone), through an owner that says so, or with its context. Every
// negative kernel status raises KelvaneException (writers, delAttribute and the size and
// type queries add the operation and the attribute with `during`); the validating readers
// raise KelvaneAttributeException for a missing attribute or a type or length mismatch,
// and write their outputs only after the checks passed. hasAttribute never raises.
// Pointers returned by the raw readers point into kernel storage: valid while the object
// lives and its attributes are not changed. Not thread safe.
#ifndef VARN_MESHING_KELVANE_KVOBJECT_H
#define VARN_MESHING_KELVANE_KVOBJECT_H

#include <initializer_list>
#include <string>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVContext.h"

namespace VARN
{
namespace Kelvane
{

class KVObject : public KVContext
{
public:
  // Wraps an existing object; the context is the object's, borrowed. A null handle
  // fails "obj_ != __null" (after the kernel was asked for the context).
  explicit KVObject(kvo object);
  // No object yet, on a borrowed copy of the context (for wrappers that make their own).
  explicit KVObject(const KVContext& context) : KVContext(context), obj_(nullptr) {}
  KVObject(const KVObject& other) : KVContext(other), obj_(other.obj_) {}
  ~KVObject() = default;

  // Takes the other's handle; both must live in one context ("context_ == copy.context_").
  KVObject& operator=(const KVObject& copy);

  // Deletes the kernel object (nothing for a null handle) and nulls this handle.
  void Delete();

  kvo obj() const { return obj_; }

  // Writers (replace an attribute of the same name).
  void addAttribute(const std::string& name, int value);
  void addAttribute(const std::string& name, double value);
  void addAttribute(const std::string& name, const std::string& value);
  void addAttribute(const std::string& name, const std::vector<int>& values);
  void addAttribute(const std::string& name, const int* values, int n);
  void addAttribute(const std::string& name, const std::initializer_list<int>& values);
  void addAttribute(const std::string& name, const std::vector<double>& values);
  void addAttribute(const std::string& name, const double* values, int n);
  void addAttribute(const std::string& name, const std::initializer_list<double>& values);

  void delAttribute(const std::string& name);
  bool hasAttribute(const std::string& name) const;
  int getAttributeSize(const std::string& name) const;
  int getAttributeType(const std::string& name) const;
  int getAttributeSize(int index) const;
  int getAttributeType(int index) const;
  int numAttributes() const;
  // Copies every attribute of source onto this object.
  void dupAttributes(const KVObject& source);

  // Raw validated readers: expected type T and length L (L <= 0: any length).
  void getAttribute(const std::string& name, int& type, int& length, const int*& ints,
                    const double*& reals, const char*& str, int T, int L) const;
  void getAttribute(int index, const char*& name, int& type, int& length, const int*& ints,
                    const double*& reals, const char*& str, int T, int L) const;

  // Typed readers by name and by 1-based index.
  void getAttribute(const std::string& name, int& value) const;
  void getAttribute(const std::string& name, double& value) const;
  void getAttribute(const std::string& name, std::string& value) const;
  void getAttribute(const std::string& name, std::vector<int>& values) const;
  void getAttribute(const std::string& name, std::vector<double>& values) const;
  void getAttribute(int index, std::string& name, int& value) const;
  void getAttribute(int index, std::string& name, double& value) const;
  void getAttribute(int index, std::string& name, std::string& value) const;
  void getAttribute(int index, std::string& name, std::vector<int>& values) const;
  void getAttribute(int index, std::string& name, std::vector<double>& values) const;

  // Writes one line per attribute to standard output; a type other than int, real or
  // string raises "Unknown attribute type : %d" after the earlier lines.
  void printAttributes() const;

  // Copies in the same context: plain, scaled about the origin, shifted by d, and rotated
  // by angle degrees about an axis through the origin (counterclockwise seen from the
  // axis tip; the axis need not be of unit length but must not be zero).
  KVObject clone() const;
  KVObject clone(double scale) const;
  KVObject clone(const DLA::VectorS<3, double>& d) const;
  KVObject clone(double angle, DLA::VectorS<3, double> axis) const;

protected:
  KVObject cloneTransformed(const double (&xform)[12]) const;

  kvo obj_;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVOBJECT_H
