// InstalledTable: the process-wide slot of one table of operations that a higher layer
// installs for this one (BSplineCurveServices, BSplineSurfaceServices and
// CurveProjectionServices here, CurveRepairServices of the surface layer), and the report
// of a table that is not installed.
//
// Contract: Install keeps the pointer (null uninstalls); Inquire gives the table installed
// last, or null. Report_Missing logs "<operation>:  <layer> services are not installed!\n"
// and gives Missing_callback.
#ifndef RQ_CURVES_INSTALLEDTABLE_H
#define RQ_CURVES_INSTALLEDTABLE_H

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

template<class Table>
struct InstalledTable
{
  static void Install(Table const* table)
  {
    slot.store(table, std::memory_order_release);
  }

  static Table const* Inquire()
  {
    return slot.load(std::memory_order_acquire);
  }

  static Error Report_Missing(char const* operation, char const* layer)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("%s:  %s services are not installed!\n", operation, layer));
    return Error::Missing_callback;
  }

private:
  static inline std::atomic<Table const*> slot{nullptr};
};

} // namespace RQ

#endif
