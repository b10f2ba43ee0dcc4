// ElementXField<PhysDim, TopoDim, Topology>: the geometry of one element, an element
// whose values are the physical coordinates of its DOFs. This header only declares the
// class template; each family of topologies defines its own forms (ElementXFieldLine.h,
// ElementXFieldVolume.h, ElementXFieldSpacetime.h).
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELD_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELD_H

#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class Topology>
class ElementXField;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELD_H
