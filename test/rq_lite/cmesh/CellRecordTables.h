// Helpers of the cell record tests (cell edges, cell faces): a cell type with the text
// forms of its records as the tables list them, and the text forms of the records a
// lookup hands out for a type, the lookup checked to succeed with a count of zero or more.
#ifndef TEST_RQ_LITE_CMESH_CELLRECORDTABLES_H
#define TEST_RQ_LITE_CMESH_CELLRECORDTABLES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"

namespace RQTest
{

struct ExpectedTable
{
  RQ::CMeshElement::Type type;
  std::vector<std::string> rows;
};

// A lookup of the records of a cell type, as CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges.
template<class Record>
using CellRecordLookup = bool (*)(RQ::CMeshElement::Type, Record const**, int*);

template<class Record>
std::vector<std::string> Record_Texts(CellRecordLookup<Record> lookup, RQ::CMeshElement::Type type)
{
  Record const* records = nullptr;
  int count = -1;
  EXPECT_TRUE(lookup(type, &records, &count)) << static_cast<int>(type);
  EXPECT_GE(count, 0) << static_cast<int>(type);
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k)
    texts.push_back(records[k].ToCharString().ConstData());
  return texts;
}

} // namespace RQTest

#endif
