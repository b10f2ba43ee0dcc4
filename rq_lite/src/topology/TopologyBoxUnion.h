// TopologyBoxUnion: the box of a container entity as the union of its parts' boxes, the
// rule the sheet's, shell's, region's and model's boxes share. A part's failure is kept
// as the result's error (the last one wins), an invalid box adds nothing, and where no
// box was added and nothing failed the result's error is No_extents.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYBOXUNION_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYBOXUNION_H

#include "rq/object/EntityExtentBox.h"

namespace RQ
{

class TopologyBoxUnion
{
public:
  // Asks `part` for its box and adds it.
  template<class P>
  void Add(P const* part)
  {
    IntervalVector3D box = IntervalVector3D::Invalid();
    Error const status = part->Inquire_ExtentBox(box);
    if (status != Error::No_errors)
      result_.error = status;
    if (box.Valid())
      Unite(box);
  }

  // Adds a box as it is (the first one added is copied).
  void Unite(IntervalVector3D const& box)
  {
    if (merged_)
      result_.box.Unite(box);
    else
      result_.box = box;
    merged_ = true;
  }

  void Fail(Error status) { result_.error = status; }

  // The union (an invalid box where none was added).
  EntityExtentBox Result() const
  {
    EntityExtentBox result = result_;
    if (!merged_ && result.error == Error::No_errors)
      result.error = Error::No_extents;
    return result;
  }

private:
  EntityExtentBox result_;
  bool merged_ = false;
};

} // namespace RQ

#endif
