// The kernel calls of the export: the codes of the Kelvane kernel that the export tests,
// the three header fields it reads from a kernel object, and thin wrappers around the
// kernel queries that hand their results out as records. Arrays the kernel hands over to
// the caller (KV_getGeometry's integer and real data, KV_alloc blocks) are held by
// KernelArray, which gives them back with KV_free when it goes, also while an exception
// passes; arrays that point into a kernel object (children, senses, attribute values) are
// the kernel's and are only borrowed.
//
// Errors: every wrapper returns the kernel's status unchanged (0 success). A failed call
// is reported by the caller with Report_KernelFailure, which prints one line to standard
// output and answers Invalid_entity (2088). Nothing here throws except std::bad_alloc.
//
// Threads: the kernel is used by one thread at a time; these functions keep no state.
#ifndef VUSK_VUSKKERNEL_H
#define VUSK_VUSKKERNEL_H

#include <cstddef>

#include "kelvane/kelvane.h"
#include "rq/base/Error.h"

namespace VUSK
{

// Codes fixed by the kernel that the export tests.
constexpr int Kernel_ObjectMagic = 98789;       // magic number of every kernel object
constexpr short Kernel_ModelClass = 26;         // class code of a model
constexpr int Kernel_WireBody = 6;              // body types
constexpr int Kernel_FaceBody = 7;
constexpr int Kernel_SheetBody = 8;
constexpr int Kernel_DegenerateEdge = 5;        // edge type of a collapsed edge
constexpr int Kernel_BSpline = 8;               // geometry type of a B-spline
constexpr int Kernel_SkippedAttribute = 12;     // attribute type the export leaves out
constexpr int Kernel_IntegerAttribute = 1;
constexpr int Kernel_RealAttribute = 2;

// The three header fields of a kernel object that the export reads directly.
struct KernelHeader
{
  int magicNumber = 0;
  short classCode = 0;
  short typeCode = 0;
};

// The header of a non-null handle.
KernelHeader Kernel_Inquire_Header(kvo object);

// Owner of one array that the kernel handed to the caller; frees it with KV_free.
template<class T>
class KernelArray
{
public:
  KernelArray() = default;
  explicit KernelArray(T* data) : data_(data) {}
  KernelArray(KernelArray const&) = delete;
  KernelArray& operator=(KernelArray const&) = delete;
  KernelArray(KernelArray&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  KernelArray& operator=(KernelArray&& other) noexcept
  {
    if (this != &other)
    {
      Free();
      data_ = other.data_;
      other.data_ = nullptr;
    }
    return *this;
  }
  ~KernelArray() { Free(); }

  // Gives the array back to the kernel (nothing when there is none).
  void Free()
  {
    if (data_)
      KV_free(data_);
    data_ = nullptr;
  }
  // The slot a kernel call writes the array's address into; frees the old one first.
  T** Slot()
  {
    Free();
    return &data_;
  }
  T* Data() const { return data_; }
  T& operator[](std::size_t i) const { return data_[i]; }
  explicit operator bool() const { return data_ != nullptr; }

private:
  T* data_ = nullptr;
};

// KV_getTopology's results. children and senses point into the object (borrowed).
struct KernelTopology
{
  kvo geom = nullptr;
  int classCode = 0;
  int typeCode = 0;
  double limits[4] = {0, 0, 0, 0};  // node x, y, z; edge t0, t1; face u0, u1, v0, v1
  int nChildren = 0;
  kvo* children = nullptr;
  int* senses = nullptr;
};
int Kernel_Inquire_Topology(kvo object, KernelTopology& out);

// 1-based index of the object in the body; below 1 is a failure.
int Kernel_Inquire_BodyIndex(kvo body, kvo object);

// KV_getGeometry's results; the arrays are owned here.
struct KernelGeometry
{
  int classCode = 0;
  int typeCode = 0;
  kvo reference = nullptr;
  KernelArray<int> ints;
  KernelArray<double> reals;
};
int Kernel_Inquire_Geometry(kvo geometry, KernelGeometry& out);

// KV_getRange's results: two reals for curves and edges, four for surfaces and faces.
struct KernelRange
{
  double values[4] = {0, 0, 0, 0};
  int periodic = 0;
};
int Kernel_Inquire_Range(kvo object, KernelRange& out);

// KV_convertToBSpline on an edge or a face: a new kernel B-spline the caller deletes.
int Kernel_Convert_BSpline(kvo object, kvo* bspline);

// KV_attributeNum and KV_attributeGet (index from 1). The texts and values are borrowed.
struct KernelAttribute
{
  char const* name = nullptr;
  int type = 0;
  int count = 0;
  int const* ints = nullptr;
  double const* reals = nullptr;
  char const* text = nullptr;
};
int Kernel_Inquire_AttributeCount(kvo object, int& count);
int Kernel_Inquire_Attribute(kvo object, int index, KernelAttribute& out);

// Prints " Error: <call> = <status> (<step>)!\n" to standard output and answers
// Invalid_entity: the export's report of a failed kernel call.
RQ::Error Report_KernelFailure(char const* call, int status, char const* step);

} // namespace VUSK

#endif
