// AttsInClassID: finding and making child nodes, the reference rings, and the pre-order
// listing of a subtree.
#include "rq/object/AttsInClassID.h"

#include "rq/object/DatabaseReference.h"

namespace RQ
{

// Forms one node of a class tree, with a ring of references for its own class and child nodes for
// the direct subclasses. Linking appends to the ring, and a listing walks the node's ring before
// its children, so asking for a class also yields the classes derived from it. Nodes only link and
// unlink references; they delete none.
AttsInClassID* AttsInClassID::Inquire_Subclass(ClassID const& classID)
{
  for (int i = 0; i < subclasses_.Size(); i++)
    if (subclasses_.ConstData()[i].class_ == classID)
      return &subclasses_[i];
  return nullptr;
}

AttsInClassID* AttsInClassID::Create_Subclass(ClassID const& classID)
{
  if (AttsInClassID* const found = Inquire_Subclass(classID))
    return found;
  subclasses_.Append(AttsInClassID(classID));
  // Returns the node inside the array, not the temporary that was appended.
  return &subclasses_[subclasses_.Size() - 1];
}

void AttsInClassID::Link_Reference(DatabaseReference* reference)
{
  if (!first_)
  {
    reference->Assign_Previous(reference);
    reference->Assign_Next(reference);
    first_ = reference;
    return;
  }
  // The first one's previous is the last, so appending needs no walk: A, B plus C becomes A, B, C
  // and back to A.
  DatabaseReference* const last = first_->Inquire_Previous();
  reference->Assign_Previous(last);
  reference->Assign_Next(first_);
  last->Assign_Next(reference);
  first_->Assign_Previous(reference);
}

void AttsInClassID::Unlink_Reference(DatabaseReference* reference)
{
  DatabaseReference* const next = reference->Inquire_Next();
  // A null next marks a reference that is in no ring, so unlinking it twice, or after
  // Release_References, does nothing.
  if (!next)
    return;
  if (next == reference)
    first_ = nullptr;
  else
  {
    DatabaseReference* const previous = reference->Inquire_Previous();
    previous->Assign_Next(next);
    next->Assign_Previous(previous);
    if (first_ == reference)
      first_ = next;
  }
  reference->Assign_Previous(nullptr);
  reference->Assign_Next(nullptr);
}

void AttsInClassID::Inquire_Entities(EntityList<Entity>* list, int* count) const
{
  // Reset here and not in Walk, which calls itself for the children and would wipe the running
  // count.
  if (count)
    *count = 0;
  Walk(list, count);
}

void AttsInClassID::Walk(EntityList<Entity>* list, int* count) const
{
  if (first_)
  {
    DatabaseReference const* reference = first_;
    do
    {
      if (count)
        (*count)++;
      else
        list->Append(reference->Inquire_FirstEntity());
      reference = reference->Inquire_Next();
    } while (reference != first_);
  }
  for (AttsInClassID const& child : subclasses_)
    child.Walk(list, count);
}

void AttsInClassID::Release_References()
{
  if (first_)
  {
    DatabaseReference* reference = first_;
    do
    {
      // Read before the links are cleared, or the walk would lose its way. first_ stays set until
      // the loop ends because it is the stop mark.
      DatabaseReference* const next = reference->Inquire_Next();
      reference->Assign_Previous(nullptr);
      reference->Assign_Next(nullptr);
      reference = next;
    } while (reference != first_);
    first_ = nullptr;
  }
  for (int i = 0; i < subclasses_.Size(); i++)
    subclasses_[i].Release_References();
}

} // namespace RQ
