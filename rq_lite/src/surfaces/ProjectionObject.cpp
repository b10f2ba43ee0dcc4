// ProjectionObject: the description table of the projection class identifiers, the base
// reactions to entity edits and the registration with a tree.
#include "rq/surfaces/ProjectionObject.h"

#include "rq/base/CharString.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace
{

// Gives the projection objects their common base: texts for the kinds, default refusals of entity
// edits, a point-distance helper and the tie to a tree. The tree may be absent, and registration,
// statistics and edit following each allow for that. After an edit, Follow_Change takes the object
// out of its tree, recomputes the geometry and puts the object back.
struct Description
{
  unsigned char classID;
  char const* text;
};

// The identifiers of the projection kinds and their texts.
constexpr Description descriptions[] = {
  {1, "Subordinate ProjectionBSPTree"},
  {2, "Instance or Group"},
  {17, "Bezier Segment"},
  {18, "Bezier Isoparm Segment"},
  {19, "Bezier Patch"},
  {26, "Implicit Geometry"},
  {27, "Implicit Curve Bezier Segment"},
  {28, "Implicit Surface Bezier Patch"},
  {129, "MeshFace"},
  {130, "CMeshSheetFace"},
  {131, "MeshEdge"},
  {132, "MeshVertex"},
  {138, "CurvedEdge Bezier Segment"},
  {139, "CurvedFace Bezier Isoparm Segment"},
  {140, "CurvedFace Bezier Patch"},
  {141, "CurvedVertex"},
};

} // namespace

ProjectionObject::ProjectionObject(unsigned char classID, RQ::Entity const* entity,
                                   RQ::Entity const* subEntity, RQ::IntervalVector3D* box)
  : classID_(classID), entity_(entity), subEntity_(subEntity), tree_(nullptr), extentBox_(box),
    queryStamp_(0), previous_(nullptr), next_(nullptr), boxDistance_(0.0)
{
}

ProjectionObject::~ProjectionObject() = default;

RQ::Error ProjectionObject::Compute_Geometry()
{
  return RQ::Error::No_errors;
}

RQ::Error ProjectionObject::Owner_Change()
{
  RQ::ErrorLogger::LogError("INTERNAL ERROR:  ProjectionObject::Owner_Change:  Entity not supported!\n");
  return RQ::Error::Invalid_entity;
}

RQ::Error ProjectionObject::Owner_Split(RQ::Entity*)
{
  RQ::ErrorLogger::LogError("INTERNAL ERROR:  ProjectionObject::Owner_Split:  Entity not supported!\n");
  return RQ::Error::Invalid_entity;
}

ProjectionBSPTree* ProjectionObject::Inquire_SubordinateProjectionBSPTree() const
{
  return nullptr;
}

// With false here, ProjectionObjectAttribute removes and deletes the object after a change or
// split, provided it has a tree. A kind that returns true stays in the tree and therefore has to
// override Owner_Change and Owner_Split, whose base versions only refuse.
bool ProjectionObject::Inquire_FollowsEdits() const
{
  return false;
}

char const* ProjectionObject::ClassID_Inquire_Description(unsigned char classID)
{
  // The table has gaps, so the identifier is searched for and not used as an index; one without an
  // entry gets the fallback text.
  for (Description const& d : descriptions)
    if (d.classID == classID)
      return d.text;
  return "Undefined ProjectionObject";
}

ProjectionObjectStatistics* ProjectionObject::Inquire_Stats() const
{
  return tree_ ? tree_->Private_ObjectStatistics(classID_) : nullptr;
}

// Measures from the fixed point `where` to the query point. stats, outside and result must not be
// null; range may be, and then no distance is refused.
void ProjectionObject::Compute_PointDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& where,
                                             RQ::Entity const* entity, RQ::Vector3D const& point,
                                             RQ::Interval const* range, bool* outside, RQ::IsectProjPoint* result)
{
  result->Invalidate();
  *outside = false;
  stats->numAttempts++;
  result->end1.P = where;
  result->end1.entity = entity;
  result->end2.P = point;
  result->Compute_Distance();
  if (!range)
    return;
  // The upper bound is exclusive and the lower one inclusive. With a range of 2 to 5, a distance
  // of 5 invalidates the result, a distance of 1 keeps it, and both set outside; a distance of 2
  // is accepted.
  if (result->distance >= range->Max())
  {
    result->Invalidate();
    *outside = true;
  }
  else if (result->distance < range->Min())
    *outside = true;
}

RQ::Error ProjectionObject::Register(ProjectionBSPTree* tree)
{
  return tree ? tree->Add_Object(this) : RQ::Error(RQ::Error::No_errors);
}

RQ::Error ProjectionObject::Follow_Change()
{
  // Removal comes before the recomputation, while the object still has the extent it was inserted
  // with. Insertion is tried even after an earlier failure, so that the object does not drop out
  // of the tree.
  RQ::Error const removal = tree_ ? tree_->Remove_Object(this) : RQ::Error(RQ::Error::No_errors);
  RQ::Error const geometry = Compute_Geometry();
  RQ::Error const insertion = tree_ ? tree_->Insert_Object(this) : RQ::Error(RQ::Error::No_errors);
  // Of several failures the insertion's is reported first, then the geometry's, then the
  // removal's.
  if (insertion != RQ::Error::No_errors)
    return insertion;
  if (geometry != RQ::Error::No_errors)
    return geometry;
  return removal;
}
