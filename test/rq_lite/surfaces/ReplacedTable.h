// ReplacedTable<Table>: for its lifetime, a copy of the services table in use (a default
// table when none is installed) with the entries a test changes is installed; the table in
// use before is put back when it goes. For any table with the static Install and Inquire
// of the installed tables (CurveProjectionServices, BSplineCurveServices, ...).
#ifndef TEST_RQ_LITE_SURFACES_REPLACEDTABLE_H
#define TEST_RQ_LITE_SURFACES_REPLACEDTABLE_H

namespace RQTest
{

template<class Table>
class ReplacedTable
{
public:
  // `edit` changes the copy before it is installed.
  template<class Edit>
  explicit ReplacedTable(Edit edit) : saved_(Table::Inquire())
  {
    if (saved_)
      table_ = *saved_;
    edit(table_);
    Table::Install(&table_);
  }
  ~ReplacedTable() { Table::Install(saved_); }
  ReplacedTable(ReplacedTable const&) = delete;
  ReplacedTable& operator=(ReplacedTable const&) = delete;

  // The table that was in use before (null when none was).
  Table const* Inquire_Saved() const { return saved_; }

private:
  Table const* saved_;
  Table table_;
};

} // namespace RQTest

#endif
