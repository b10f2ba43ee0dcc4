// ProjectionStatistics: the counter table of a projection tree's query statistics and the
// sum of the tables of nested trees.
#include "rq/base/CharString.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/surfaces/ProjectionObjectStatistics.h"

namespace
{

// Sums and prints the query counters that projection trees keep per class identifier, the
// identifier being the index into the table. Attempts and hits of another table can be added in,
// while the kept counts stay those of this table. The printed ratio sets each kind's attempts
// against the kept answers of all kinds together.
char const* const header =
  "           ClassID          # Attempts    # Hits      # Kept    # Att/Kept\n";
char const* const rule =
  "  ------------------------  ----------  ----------  ----------  ----------\n";
// Names are padded and cut to 24 characters to keep the columns aligned: "CurvedFace Bezier
// Isoparm Segment" prints as "CurvedFace Bezier Isopar".
char const* const row = "  %-24.24s  %10u  %10u  %10u  %10.2f\n";

} // namespace

void ProjectionStatistics::Add_AttemptsAndHits(ProjectionStatistics const& other)
{
  for (int i = 0; i < NumRecords; i++)
  {
    ProjectionObjectStatistics const& added = other.records_[i];
    if (added.numAttempts == 0 && added.numHits == 0)
      continue; // leaves a shared table shared when there is nothing to add
    ProjectionObjectStatistics& record = records_[i];
    record.numAttempts += added.numAttempts;
    record.numHits += added.numHits;
  }
}

RQ::CharString ProjectionStatistics::ToCharString() const
{
  RQ::CharString text(header);
  text += rule;

  unsigned int kept = 0;
  for (int i = 0; i < NumRecords; i++)
    kept += records_[i].numKept;
  // One stands in for a kept count of zero and avoids the division by zero. Kinds with 30 and 10
  // attempts and 4 kept answers between them show 7.50 and 2.50.
  double const perAnswer = kept != 0 ? static_cast<double>(kept) : 1.0;

  ProjectionObjectStatistics total;
  for (int i = 0; i < NumRecords; i++)
  {
    ProjectionObjectStatistics const& record = records_[i];
    if (record.numAttempts == 0)
      continue;
    text += RQ::CharString::Sprintf(
      row, ProjectionObject::ClassID_Inquire_Description(static_cast<unsigned char>(i)), record.numAttempts,
      record.numHits, record.numKept, static_cast<double>(record.numAttempts) / perAnswer);
    total.numAttempts += record.numAttempts;
    total.numHits += record.numHits;
    total.numKept += record.numKept;
  }
  double const totalPerAnswer = total.numKept != 0 ? static_cast<double>(total.numKept) : 1.0;
  text += RQ::CharString::Sprintf(row, "Total", total.numAttempts, total.numHits, total.numKept,
                                  static_cast<double>(total.numAttempts) / totalPerAnswer);
  return text;
}
