// The condition and detail texts of the group accessors of every field and grid.
#include "Field/FieldBase.h"

namespace VARN
{
namespace detail
{

// Entries are positional, in the member order of FieldGroupTableTexts. The last one is a format
// that baseGroup fills with the table size first, then the index: index 5 in a table of 3 gives
// "cellGroups_.size() = 3, group = 5".
const FieldGroupTableTexts cellGroupTexts = {
  "group >=0 && group < cellGroups_.size()", "cellGroups_[group] != __null",
  "cellGroups_[group]->topoTypeID() == typeid(Topology)", "group >= 0 && group < cellGroups_.size()",
  "cellGroups_.size() = %d, group = %d"};
const FieldGroupTableTexts hubTraceGroupTexts = {
  "group >=0 && group < hubTraceGroups_.size()", "hubTraceGroups_[group] != __null",
  "hubTraceGroups_[group]->topoTypeID() == typeid(Topology)", "group >= 0 && group < hubTraceGroups_.size()",
  "hubTraceGroups_.size() = %d, group = %d"};
// The slot text serves both typedGroup and baseGroup, so changing it alters the failures of both
// accessor kinds.
const FieldGroupTableTexts interiorTraceGroupTexts = {
  "group >=0 && group < interiorTraceGroups_.size()", "interiorTraceGroups_[group] != __null",
  "interiorTraceGroups_[group]->topoTypeID() == typeid(Topology)",
  "group >= 0 && group < interiorTraceGroups_.size()", "interiorTraceGroups_.size() = %d, group = %d"};
// These const objects have external linkage only through the extern declarations in the included
// header.
const FieldGroupTableTexts boundaryTraceGroupTexts = {
  "group >=0 && group < boundaryTraceGroups_.size()", "boundaryTraceGroups_[group] != __null",
  "boundaryTraceGroups_[group]->topoTypeID() == typeid(Topology)",
  "group >= 0 && group < boundaryTraceGroups_.size()", "boundaryTraceGroups_.size() = %d, group = %d"};

} // namespace detail
} // namespace VARN
