// ProjectionObjectStatistics and ProjectionStatistics: the query counters of a projection
// tree, one record per projection class identifier (0 to 255).
//   numAttempts  evaluations: a projection object adds 1 to the record it is handed when
//                it actually evaluates its geometry;
//   numHits      counted by the tree's searches: each time an object of the kind improves
//                the best distance (point search) or reports a hit (ray search);
//   numKept      once per successful point or ray search, for the kind of the object whose
//                answer is final.
// ProjectionStatistics holds the 256 records in one implicitly shared Array, copied on
// write: a copy handed out stays as it was when the tree counts on. Its counter table
// (ToCharString) and the gathering over nested trees are in ProjectionStatistics.cpp.
#ifndef RQ_SURFACES_PROJECTIONOBJECTSTATISTICS_H
#define RQ_SURFACES_PROJECTIONOBJECTSTATISTICS_H

#include "rq/base/Array.h"

namespace RQ
{
class CharString;
} // namespace RQ

struct ProjectionObjectStatistics
{
  unsigned int numAttempts = 0;
  unsigned int numHits = 0;
  unsigned int numKept = 0;
};

class ProjectionStatistics
{
public:
  static constexpr int NumRecords = 256;

  // 256 zeroed records.
  ProjectionStatistics() : records_(NumRecords) {}

  ProjectionObjectStatistics const& Record(unsigned char classID) const { return records_[classID]; }
  // The record, after the array was made private to this holder.
  ProjectionObjectStatistics& Private_Record(unsigned char classID) { return records_[classID]; }
  RQ::Array<ProjectionObjectStatistics> const& Records() const { return records_; }

  // Adds the attempts and hits of every identifier of the other table to this one (made
  // private first); the kept counts stay: a final answer of a nested tree is counted
  // once already, under the identifier of the sub-tree object, in the outer tree.
  void Add_AttemptsAndHits(ProjectionStatistics const& other);
  // The counter table: a header and a rule, one row per identifier with attempts (its
  // description cut to 24 characters, the three counters and the attempts per kept
  // answer of the whole table), then "Total" with the sums of the printed rows and their
  // attempts per kept answer. A divisor of 0 counts as 1.
  RQ::CharString ToCharString() const;

private:
  RQ::Array<ProjectionObjectStatistics> records_;
};

#endif
