// Helpers shared by the trace finders: the orientation search over permutation tables and
// the node-list lines of their diagnostics.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H

#include <ostream>

namespace VARN
{
namespace TraceToCellTools
{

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

} // namespace TraceToCellTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TOOLS_H
