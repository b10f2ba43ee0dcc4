// ProjectionBSPTree: the build report, the gathering of the query counters over nested
// trees and the projection report.
#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

namespace
{

// The quotient as the reports print it: a plain floating-point division, so an empty or
// unbuilt tree prints the C library's texts for 0/0 and x/0.
double Quotient(double numerator, double denominator)
{
  return numerator / denominator;
}

// The extent of the box along one axis; an empty (unset) interval has none.
double Extent(RQ::Interval const& interval)
{
  return interval.Valid() ? interval.Width() : 0.0;
}

} // namespace

RQ::CharString ProjectionBSPTree::TreeStatistics_ToCharString() const
{
  // In two dimensions this is an area, the same measure that the cells add to nonEmptyVolume_.
  // Leaves of 12 in a box of 16 print as 75.00.
  double volume = Extent(extentBox_.X()) * Extent(extentBox_.Y());
  if (!twoDimensional_)
    volume *= Extent(extentBox_.Z());

  RQ::CharString text("====> ProjectionBSPTree Build Statistics <====\n");
  text += RQ::CharString::Sprintf("  # of objects\t\t\t= %d\n", numObjects_);
  text += RQ::CharString::Sprintf("  # of cells\t\t\t= %u\n", numCells_);
  text += RQ::CharString::Sprintf("  # of leaf cells\t\t= %u\n", numLeafCells_);
  text += RQ::CharString::Sprintf("  # of non-empty leaf cells\t= %u\n", numNonEmptyLeafCells_);
  text += RQ::CharString::Sprintf("  %% volume non-empty\t\t= %.2f\n", 100.0 * Quotient(nonEmptyVolume_, volume));
  text += RQ::CharString::Sprintf("  # of obj refs\t\t\t= %u\n", numObjectRefs_);
  // An object is referenced by each leaf it reaches, so 10 objects with 15 references print 1.50.
  text += RQ::CharString::Sprintf("  Avg obj refs/object\t\t= %.2f\n", Quotient(numObjectRefs_, numObjects_));
  text += RQ::CharString::Sprintf("  Avg obj refs/non-empty leaf\t= %.2f\n",
                                  Quotient(numObjectRefs_, numNonEmptyLeafCells_));
  // This can exceed the specified maximum below, since a cell at the deepest level, or one with no
  // axis left to split, keeps all its objects.
  text += RQ::CharString::Sprintf("  Max obj refs/cell\t\t= %u\n", maxObjectRefsPerCell_);
  text += RQ::CharString::Sprintf("  Max obj refs/cell (specified)\t= %d\n", maxObjectsPerCell_);
  // The average runs over all leaves, empty ones included, because sumLeafLevels_ counts them too.
  // The average of references above leaves the empty ones out.
  text += RQ::CharString::Sprintf("  Avg leaf cell level\t\t= %.2f\n", Quotient(sumLeafLevels_, numLeafCells_));
  text += RQ::CharString::Sprintf("  Max leaf cell level\t\t= %u\n", maxLeafLevel_);
  text += RQ::CharString::Sprintf("  Max level (specified)\t\t= %d\n", maxLevel_);
  text += "  Extents:\n";
  text += extentBox_.ToCharString(RQ::CharString::Format_Default, 0);
  text += "\n";
  text += "==============================================\n";
  return text;
}

void ProjectionBSPTree::Print_TreeStatistics() const
{
  RQ::ErrorLogger::LogInfo(TreeStatistics_ToCharString());
}

// Gathers the counters of this tree and, on request, those of the trees nested in it at any depth.
// A nested tree is added once for each object that refers to it.
ProjectionStatistics ProjectionBSPTree::Inquire_ProjectionStatistics(bool withSubordinateTrees) const
{
  // Adding to a copy leaves the tree's own counters alone, so repeated reports do not pile up.
  ProjectionStatistics gathered = statistics_;
  if (!withSubordinateTrees)
    return gathered;
  ProjectionObject const* object = firstObject_;
  // The list is walked by count, not to a null end. With no objects the test fails before
  // firstObject_ is followed.
  for (int i = 0; i < numObjects_; i++, object = object->next_)
    if (ProjectionBSPTree const* const nested = object->Inquire_SubordinateProjectionBSPTree())
      gathered.Add_AttemptsAndHits(nested->Inquire_ProjectionStatistics(true));
  return gathered;
}

RQ::CharString ProjectionBSPTree::ProjectionStatistics_ToCharString() const
{
  RQ::CharString text("================> ProjectionBSPTree Projection Statistics <===============\n");
  // This covers the queries put to this tree, box queries included. Queries passed on to nested
  // trees raise only their own counts, although the counters printed below do include nested
  // trees.
  text += RQ::CharString::Sprintf("  Total Projections\t= %u\n", static_cast<unsigned int>(queryCount_));
  text += "\n";
  text += Inquire_ProjectionStatistics(true).ToCharString();
  text += "==========================================================================\n";
  return text;
}

void ProjectionBSPTree::Print_ProjectionStatistics() const
{
  RQ::ErrorLogger::LogInfo(ProjectionStatistics_ToCharString());
}
