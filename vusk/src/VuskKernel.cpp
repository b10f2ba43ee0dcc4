// The export's kernel call wrappers: each asks the kernel once and fills its record, and
// the report line of a failed call.
#include "vusk/VuskKernel.h"

#include <cstdio>

namespace VUSK
{

// Reads the object's fields directly, without a kernel call that could return a status, so object
// must not be null.
KernelHeader Kernel_Inquire_Header(kvo object)
{
  KernelHeader header;
  header.magicNumber = object->magicnumber;
  header.classCode = object->oclass;
  header.typeCode = object->mtype;
  return header;
}

int Kernel_Inquire_Topology(kvo object, KernelTopology& out)
{
  // Cleared first so that a failed call leaves no values of an earlier object behind.
  out = KernelTopology();
  return KV_getTopology(object, &out.geom, &out.classCode, &out.typeCode, out.limits, &out.nChildren,
                        &out.children, &out.senses);
}

int Kernel_Inquire_BodyIndex(kvo body, kvo object)
{
  return KV_indexBodyTopo(body, object);
}

int Kernel_Inquire_Geometry(kvo geometry, KernelGeometry& out)
{
  // Only the scalar fields are reset here. A caller that reuses a record frees ints and reals
  // itself beforehand, as the B-spline conversions do.
  out.classCode = 0;
  out.typeCode = 0;
  out.reference = nullptr;
  return KV_getGeometry(geometry, &out.classCode, &out.typeCode, &out.reference, out.ints.Slot(),
                        out.reals.Slot());
}

int Kernel_Inquire_Range(kvo object, KernelRange& out)
{
  out = KernelRange();
  return KV_getRange(object, out.values, &out.periodic);
}

int Kernel_Convert_BSpline(kvo object, kvo* bspline)
{
  *bspline = nullptr;
  return KV_convertToBSpline(object, bspline);
}

int Kernel_Inquire_AttributeCount(kvo object, int& count)
{
  count = 0;
  return KV_attributeNum(object, &count);
}

int Kernel_Inquire_Attribute(kvo object, int index, KernelAttribute& out)
{
  // AttributeSet passes one record through its whole loop, so without this reset an attribute
  // could show the arrays or text of the one before.
  out = KernelAttribute();
  return KV_attributeGet(object, index, &out.name, &out.type, &out.count, &out.ints, &out.reals,
                         &out.text);
}

// The kernel's status goes only into the printed line; the caller gets Invalid_entity whatever it
// was, and can report and return in one statement.
RQ::Error Report_KernelFailure(char const* call, int status, char const* step)
{
  std::printf(" Error: %s = %d (%s)!\n", call, status, step);
  return RQ::Error::Invalid_entity;
}

} // namespace VUSK
