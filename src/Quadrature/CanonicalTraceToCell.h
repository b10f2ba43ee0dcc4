// Which canonical trace of a cell a trace element is, and how the trace's node order
// relates to that canonical trace.
#ifndef VARN_QUADRATURE_CANONICALTRACETOCELL_H
#define VARN_QUADRATURE_CANONICALTRACETOCELL_H

namespace VARN
{

struct CanonicalTraceToCell
{
  CanonicalTraceToCell() : trace(-1), orientation(0) {}
  CanonicalTraceToCell(const int trace, const int orientation) : trace(trace), orientation(orientation) {}

  int trace;       // canonical trace number within the cell
  int orientation; // +1 for the canonical node order; 0 for node traces
};

} // namespace VARN

#endif // VARN_QUADRATURE_CANONICALTRACETOCELL_H
