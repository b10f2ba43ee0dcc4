// ProjectionBSPTree: the snapshot geometry of a tree, the edges of its leaf boxes as
// Lines, gathered from the cells and written to a native file for viewing.
#include "rq/base/CharString.h"
#include "rq/curves/Line.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBSPTreeCell.h"

namespace
{

// The corners of a box face at one z, in the order the edges run: (x0, y0), (x1, y0),
// (x1, y1), (x0, y1); each entry selects the low (0) or high (1) bound of x and y.
constexpr int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

RQ::Vector3D Corner(RQ::IntervalVector3D const& box, int corner, int z)
{
  return RQ::Vector3D(box.X()[corners[corner][0]], box.Y()[corners[corner][1]], box.Z()[z]);
}

void Append_Line(RQ::Vector3D const& start, RQ::Vector3D const& end, RQ::EntityList<RQ::Entity>& lines)
{
  RQ::Line* line = nullptr;
  if (RQ::Line::Create(start, end, 0.0, &line) == RQ::Error::No_errors && line)
    lines.Append(line);
}

} // namespace

RQ::EntityList<RQ::Entity> ProjectionBSPTreeCell::Create_Geometry() const
{
  RQ::EntityList<RQ::Entity> lines;
  for (int z = 0; z < 2; z++)
    for (int c = 0; c < 4; c++)
      Append_Line(Corner(extentBox_, c, z), Corner(extentBox_, (c + 1) % 4, z), lines);
  for (int c = 0; c < 4; c++)
    Append_Line(Corner(extentBox_, c, 0), Corner(extentBox_, c, 1), lines);
  return lines;
}

RQ::Error ProjectionBSPTree::Create_Geometry_Recursively(ProjectionBSPTreeCell const* cell,
                                                         RQ::EntityList<RQ::Entity>& lines,
                                                         int minimumObjects) const
{
  if (!cell->Is_Leaf())
  {
    RQ::Error const low = Create_Geometry_Recursively(cell->Inquire_LowCell(), lines, minimumObjects);
    if (low != RQ::Error::No_errors)
      return low;
    return Create_Geometry_Recursively(cell->Inquire_HighCell(), lines, minimumObjects);
  }
  // A negative minimum draws every leaf, as 0 does.
  if (minimumObjects <= 0 || cell->Inquire_NumObjects() >= static_cast<unsigned long>(minimumObjects))
  {
    RQ::EntityList<RQ::Entity> const edges = cell->Create_Geometry();
    for (RQ::Entity* edge : edges)
      lines.Append(edge);
  }
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBSPTree::Output_GeometryToFile(char const* path, int minimumObjects) const
{
  RQ::EntityList<RQ::Entity> lines;
  RQ::Error gathered;
  if (ProjectionBSPTreeCell const* const root = Inquire_RootProjectionCell())
    gathered = Create_Geometry_Recursively(root, lines, minimumObjects);
  RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf("Writing snapshot file to %s\n", path));
  RQ::Error const written = RQ::NativeFileWriter::Write(path, &lines, false);
  if (!lines.IsEmpty())
    RQ::Entity::Delete_Multiple(&lines);
  if (written != RQ::Error::No_errors)
    return written;
  return gathered;
}
