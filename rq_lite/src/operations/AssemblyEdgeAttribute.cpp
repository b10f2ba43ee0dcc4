// AssemblyEdgeAttribute: the model assembler's per-edge cache of extent box and length,
// its fill and its reactions to the edge's change, copy and replace events.
#include "AssemblyEdgeAttribute.h"

#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/ReplaceEvent.h"

using RQ::AttributeRegistry;
using RQ::CurvedEdge;
using RQ::Entity;
using RQ::Error;

// Caches the extent box and length of one curved edge so that they need not be computed for each
// query. Conditionally_Fill calls Fill while length_ is 0; a change, a derived copy or a derived
// replacement puts 0 there to have the edge measured again. The box is not cleared along with the
// length, so it is current only after the next fill.
AssemblyEdgeAttribute::AssemblyEdgeAttribute(AttributeRegistry* registry, CurvedEdge* edge)
  : UnsharedAttribute(registry, edge)
{
}

AssemblyEdgeAttribute::~AssemblyEdgeAttribute() = default;

char const* AssemblyEdgeAttribute::Inquire_Description() const
{
  return "Assembly CurvedEdge Attribute";
}

Error AssemblyEdgeAttribute::Fill()
{
  CurvedEdge const* const edge = CurvedEdge::Downcast(Inquire_FirstEntity());
  if (!edge)
    return Error::Invalid_entity;
  double length = 0.0;
  Error const measured = edge->Compute_Length(RQ::Tolerance::LargeSamePoint_, &length);
  // An inaccurate length is still kept; any other error leaves both cached values as they were.
  if (measured != Error::No_errors && measured != Error::Inaccurate_length)
    return measured;
  length_ = length;
  return edge->Inquire_ExtentBox(box_);
}

// The length alone decides, so an edge that measures 0 is measured anew on each call.
Error AssemblyEdgeAttribute::Conditionally_Fill()
{
  return length_ > 0.0 ? Error(Error::No_errors) : Fill();
}

AssemblyEdgeAttribute* AssemblyEdgeAttribute::Edge_Find(Entity const* edge, AttributeRegistry const* registry)
{
  // The registry holds nothing but these attributes.
  return edge ? static_cast<AssemblyEdgeAttribute*>(edge->Inquire_FirstAttribute(registry)) : nullptr;
}

AttributeRegistry* AssemblyEdgeAttribute::Create_Registry()
{
  return new AttributeRegistry(sizeof(AssemblyEdgeAttribute), false, RQ::ClassID());
}

Error AssemblyEdgeAttribute::Handle_ChangeEvent(RQ::ChangeEvent const*)
{
  length_ = 0.0;
  return Error::No_errors;
}

bool AssemblyEdgeAttribute::Inquire_CopyReactionLocal() const
{
  return true;
}

Error AssemblyEdgeAttribute::Handle_CopyEvent(RQ::CopyEvent const* event)
{
  Entity* const copy = event->Inquire_NewEntity();
  CurvedEdge* const edge = CurvedEdge::Downcast(copy);
  if (!edge)
    return Error::No_errors;
  AttributeRegistry* const registry = Inquire_AttributeRegistry();
  bool const derived = event->Inquire_Derived();
  // A derived copy may already carry an attribute of this registry, which is then overwritten
  // instead of getting a second one beside it.
  AssemblyEdgeAttribute* target = derived ? Edge_Find(edge, registry) : nullptr;
  if (!target)
    target = new (registry) AssemblyEdgeAttribute(registry, edge);
  target->box_ = box_;
  // The 0 makes the next Conditionally_Fill measure the derived copy, which also renews the box
  // copied above.
  target->length_ = derived ? 0.0 : length_;
  return Error::No_errors;
}

Error AssemblyEdgeAttribute::Handle_ReplaceEvent(RQ::ReplaceEvent const* event)
{
  if (event->Inquire_Derived())
    length_ = 0.0;
  return Handle_ReplaceEvent_Swap(event);
}
