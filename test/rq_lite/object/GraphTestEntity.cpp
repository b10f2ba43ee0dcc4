// The graph test entity: its references, scan, copy and mapping of references.
#include "GraphTestEntity.h"

#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/UIDMapper.h"

namespace RQTest
{

// Gives a graph test entity its two kinds of reference, parent links and one private support.
// Scanning, copying and mapping walk the same two stores, the parents in the order they were added
// and then the private support. The constructor and destructor keep the count of living entities,
// so copies are counted too.
RQ_DEFINE_CLASSID(GraphTestEntity, TestEntity)

int GraphTestEntity::live = 0;

GraphTestEntity::GraphTestEntity(bool major, bool* destroyed)
  : TestEntity(destroyed), major_(major),
    privateSupport_(std::make_unique<RQ::PrivateSupportEntityReference<RQ::Entity>>(this))
{
  live++;
}

GraphTestEntity::~GraphTestEntity()
{
  live--;
}

void GraphTestEntity::Add_Parent(RQ::Entity* parent, bool forceMajor, bool neverMajor)
{
  // The reference lives on the heap and is built with this entity as its owner, so growth of the
  // vector moves only the pointer to it.
  ParentLink link{std::make_unique<RQ::ParentReference<RQ::Entity>>(this), forceMajor, neverMajor};
  *link.reference = parent;
  parents_.push_back(std::move(link));
}

void GraphTestEntity::Assign_PrivateSupport(RQ::Entity* support)
{
  *privateSupport_ = support;
}

void GraphTestEntity::Drop_References()
{
  // Releasing the parents can delete this entity, so they move to a local vector and go last,
  // after the final use of a member.
  std::vector<ParentLink> parents;
  parents.swap(parents_);
  *privateSupport_ = nullptr;
  parents.clear();
}

RQ::Entity* GraphTestEntity::Internal_Copy() const
{
  if (failCopy)
    return nullptr;
  // The scan count, scan result and failCopy are not carried over; the copy starts with their
  // defaults.
  GraphTestEntity* const copy = new GraphTestEntity(major_);
  for (ParentLink const& link : parents_)
    copy->Add_Parent(link.reference->Get(), link.forceMajor, link.neverMajor);
  copy->Assign_PrivateSupport(privateSupport_->Get());
  copy->reportChildren = reportChildren;
  return copy;
}

RQ::Error GraphTestEntity::Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const
{
  // Counted before the forced result is looked at, so failed scans count as well.
  scans++;
  if (scanResult != RQ::Error::No_errors)
    return scanResult;
  for (ParentLink const& link : parents_)
  {
    RQ::Error const result =
      scanner->Scan_Parent(link.reference->Get(), link.forceMajor, link.neverMajor);
    if (result != RQ::Error::No_errors)
      return result;
  }
  if (reportChildren)
  {
    RQ::EntityList<RQ::Entity> children;
    RQ::EntitySupportScanner::Entity_Inquire_ReferencingEntities(
      this, RQ::EntitySupportScanner::Relation_Child, RQ::Entity::Static_ClassID(), children);
    for (int i = 0; i < children.Size(); i++)
    {
      RQ::Error const result = scanner->Scan_Child(children[i]);
      if (result != RQ::Error::No_errors)
        return result;
    }
  }
  return scanner->Scan_PrivateSupportEntity(privateSupport_->Get());
}

namespace
{

// The reference names the mapped entity when its target is mapped to one.
template<class Reference>
void Map_Reference(Reference& reference, RQ::UIDMapper const* mapper)
{
  // A result of 0 means no mapping and leaves the reference as it is.
  unsigned long const mapped = mapper->Map_UID(RQ::UIDMapper::Entity_UID(reference.Get()));
  if (mapped != 0)
    reference = RQ::UIDMapper::UID_Entity(mapped);
}

} // namespace

RQ::Error GraphTestEntity::Map_EntityReferences(RQ::UIDMapper const* mapper)
{
  for (ParentLink& link : parents_)
    Map_Reference(*link.reference, mapper);
  Map_Reference(*privateSupport_, mapper);
  return RQ::Error::No_errors;
}

} // namespace RQTest
