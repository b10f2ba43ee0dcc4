// ProjectionObjectStatistics and ProjectionStatistics: the query counters of a projection
// tree, one record per projection class identifier (0 to 255).
//   numAttempts  evaluations: a projection object adds 1 to the record it is handed when
//                it actually evaluates its geometry;
//   numHits      counted by the tree's searches: each time an object of the kind improves
//                the best distance (point search) or reports a hit (ray search);
//   numKept      once per successful point or ray search, for the kind of the object whose
//                answer is final.
// ProjectionStatistics holds the 256 records in one implicitly shared Array, copied on
// write: a copy handed out stays as it was when the tree counts on.
#ifndef RQ_SURFACES_PROJECTIONOBJECTSTATISTICS_H
#define RQ_SURFACES_PROJECTIONOBJECTSTATISTICS_H

#include "rq/base/Array.h"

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

private:
  RQ::Array<ProjectionObjectStatistics> records_;
};

#endif
