// Helpers shared by the trace finders: the searches for a canonical trace among a cell's
// nodes, the orientation search over permutation tables, the texts of their failures and
// the record part of a trace quadrature point mapped into the cell.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H

#include <ostream>
#include <sstream>
#include <string>

#include "Quadrature/CanonicalTraceToCell.h"

namespace VARN
{
namespace TraceToCellTools
{

inline bool isAmong(const int node, const int* nodes, const int n)
{
  for (int j = 0; j < n; j++)
    if (nodes[j] == node) return true;
  return false;
}

// Index of the first of the nCell cell nodes that is none of the nTrace trace nodes; -1
// when every one is.
inline int firstNodeNotIn(const int* cellNodes, const int nCell, const int* traceNodes, const int nTrace)
{
  for (int k = 0; k < nCell; k++)
    if (!isAmong(cellNodes[k], traceNodes, nTrace)) return k;
  return -1;
}

// Index of the first canonical trace (a row of local cell nodes) whose N cell nodes are all
// among the N trace nodes; -1 when none is.
template<int NTrace, int N>
inline int firstTraceWithin(const int (&traces)[NTrace][N], const int* cellNodes, const int* traceNodes)
{
  for (int k = 0; k < NTrace; k++)
  {
    bool all = true;
    for (int i = 0; i < N && all; i++)
      all = isAmong(cellNodes[traces[k][i]], traceNodes, N);
    if (all) return k;
  }
  return -1;
}

// The cell's nodes of one canonical trace, in canonical order.
template<int N>
inline void gatherNodes(const int* cellNodes, const int (&trace)[N], int* nodes)
{
  for (int i = 0; i < N; i++)
    nodes[i] = cellNodes[trace[i]];
}

// True when nodes[j] == canonical[perm[j]] for every j.
template<int N>
inline bool matches(const int* nodes, const int* canonical, const int (&perm)[N])
{
  for (int j = 0; j < N; j++)
    if (nodes[j] != canonical[perm[j]]) return false;
  return true;
}

// Orientation of nodes against canonical: rows are tried in order, the positive row r
// (orientation r + 1) before the negative row r (orientation -(r + 1)); 0 when none fits.
template<int NRow, int N>
inline int findOrientation(const int* nodes, const int* canonical,
                           const int (&orientPos)[NRow][N], const int (&orientNeg)[NRow][N])
{
  for (int r = 0; r < NRow; r++)
  {
    if (matches(nodes, canonical, orientPos[r])) return r + 1;
    if (matches(nodes, canonical, orientNeg[r])) return -(r + 1);
  }
  return 0;
}

// The numbers separated by ", ".
inline void writeNumbers(std::ostream& out, const int* nodes, const int n)
{
  for (int i = 0; i < n; i++)
  {
    if (i > 0) out << ", ";
    out << nodes[i];
  }
}

// "<heading>{ a, b, c } " and a line break.
inline void writeNodeLine(std::ostream& out, const char* heading, const int* nodes, const int n)
{
  out << heading << "{ ";
  writeNumbers(out, nodes, n);
  out << " } \n";
}

// "Valid <kind>s are:" and a line "<kind>[k] = { a, b }" for every canonical trace.
template<int NTrace, int N>
inline void writeCanonicalTraces(std::ostream& out, const char* kind, const int (&traces)[NTrace][N],
                                 const int* cellNodes)
{
  out << "Valid " << kind << "s are:\n";
  for (int k = 0; k < NTrace; k++)
  {
    int nodes[N];
    gatherNodes(cellNodes, traces[k], nodes);
    out << kind << "[" << k << "] = { ";
    writeNumbers(out, nodes, N);
    out << " }\n";
  }
}

// "Cannot find <what> canonical orientation." and the node lists of a trace that fits no
// orientation of the canonical trace found for it in the cell.
inline std::string noTraceOrientationText(const char* what, const std::string& traceName, const int* traceNodes,
                                          const int nTraceNodes, const int trace, const int* canonicalNodes,
                                          const std::string& cellName, const int* cellNodes, const int nCellNodes)
{
  std::ostringstream msg;
  msg << "Cannot find " << what << " canonical orientation.\n";
  writeNodeLine(msg, (traceName + " nodes = ").c_str(), traceNodes, nTraceNodes);
  msg << "Canonical Trace = " << trace << "\n";
  writeNodeLine(msg, "Canonical Trace nodes = ", canonicalNodes, nTraceNodes);
  writeNodeLine(msg, (cellName + " nodes = ").c_str(), cellNodes, nCellNodes);
  return msg.str();
}

// "Cannot find <what> canonical orientation." and the two node lists of a node list that
// fits no orientation of a given canonical node list.
inline std::string noOrientationText(const char* what, const std::string& name, const int* nodes,
                                     const int* canonicalNodes, const int nNodes)
{
  std::ostringstream msg;
  msg << "Cannot find " << what << " canonical orientation.\n";
  writeNodeLine(msg, (name + " nodes = ").c_str(), nodes, nNodes);
  writeNodeLine(msg, ("Canonical " + name + " nodes = ").c_str(), canonicalNodes, nNodes);
  return msg.str();
}

// The trace point's rule members and the canonical trace it lies on, set in the cell point;
// its coordinates are the map's.
template<class TracePoint, class CellPoint>
inline void setPointRecord(const CanonicalTraceToCell& canonicalTrace, const TracePoint& pointTrace,
                           CellPoint& pointCell)
{
  pointCell.kind = pointTrace.kind;
  pointCell.n = pointTrace.n;
  pointCell.orderidx = pointTrace.orderidx;
  pointCell.canonicalTrace = canonicalTrace;
}

} // namespace TraceToCellTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H
