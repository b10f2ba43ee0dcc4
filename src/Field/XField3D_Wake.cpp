// The wake grid's construction, release and its table of boundary-frame groups.
#include "Field/XField3D_Wake.h"

#include "tools/VARNException.h"

namespace VARN
{

// Keeps the slot table and its count in step: resizing renews both, and a lookup tests the index
// against the count before it reads the slot.
XField3D_Wake::XField3D_Wake() : dupPointOffset_(0), nBoundaryFrameGroups_(0) {}

XField3D_Wake::~XField3D_Wake()
{
  boundaryFrameGroups_.clear();
}

void
XField3D_Wake::resizeBoundaryFrameGroups(int nBoundaryFrameGroups)
{
  VARN_ASSERT(nBoundaryFrameGroups >= 0);
  // Clearing first destroys every group held; resize alone would keep the leading groups, so their
  // slots would not come back null.
  boundaryFrameGroups_.clear();
  boundaryFrameGroups_.resize(nBoundaryFrameGroups);
  nBoundaryFrameGroups_ = nBoundaryFrameGroups;
}

const XField3D_Wake::FieldFrameGroupType&
XField3D_Wake::getBoundaryFrameGroup(int group) const
{
  VARN_ASSERT_MSG(group >= 0, "group =%d", group);
  VARN_ASSERT_MSG(group < nBoundaryFrameGroups_, "group =%d, nBoundaryFrameGroups_ = %d", group,
                  nBoundaryFrameGroups_);
  if (boundaryFrameGroups_[group] == nullptr)
    VARN_THROW(AssertionException("boundaryFrameGroups_[group] != __null", "group = %d", group));
  return *boundaryFrameGroups_[group];
}

} // namespace VARN
