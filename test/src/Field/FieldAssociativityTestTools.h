// What the group tests share: the builder and record types of a topology, the filling
// of a builder with given DOF numbers, a node group over NullBase (the library's node
// groups are grid traces, whose connectivity base lives with the connectivity class;
// this one runs the same template), distinct values of every value type, and the text
// of an element's rank and signs.
#ifndef VARN_TEST_FIELD_FIELDASSOCIATIVITYTESTTOOLS_H
#define VARN_TEST_FIELD_FIELDASSOCIATIVITYTESTTOOLS_H

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Field/FieldAssociativity_impl.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "src/Field/Element/ElementAssociativityTestTools.h"

namespace VARNTest
{

template<class Topology>
using RecordOf = VARN::ElementAssociativityConstructor<typename Topology::TopoDim, Topology>;
template<class Topology>
using BuilderOf = VARN::FieldAssociativityConstructor<RecordOf<Topology>>;
template<class Topology>
using BasisOf = typename BuilderOf<Topology>::BasisType;
template<class T, class Topology>
using ElementOf = VARN::Element<T, typename Topology::TopoDim, Topology>;

struct NodeGroupTraits : VARN::FieldGroupTraitsBase<VARN::Node, VARN::DLA::VectorS<2, double>, VARN::NullBase> {};

// Record elem's signs: +1 and -1 alternating, starting with -1 on odd elements; node
// records get +1 on the left and -1 on the right.
template<class Topology>
void setSigns(RecordOf<Topology>& record, int elem)
{
  constexpr int D = Topology::TopoDim::D;
  if constexpr (D == 0)
  {
    record.setNormalSignL(1);
    record.setNormalSignR(-1);
  }
  else if constexpr (D == 2)
    for (int k = 0; k < Topology::NEdge; k++)
      record.edgeSign()[k] = (k + elem) % 2 ? -1 : 1;
  else if constexpr (D >= 3)
    for (int k = 0; k < Topology::NFace; k++)
      record.faceSign()[k] = (k + elem) % 2 ? -1 : 1;
}

// A builder of globals.size() elements, element e with rank 10 + e, the DOF numbers
// globals[e] in local order, and the signs of setSigns.
template<class Topology>
void fill(BuilderOf<Topology>& builder, const std::vector<std::vector<int>>& globals)
{
  builder.resize(builder.basis(), static_cast<int>(globals.size()));
  for (int e = 0; e < static_cast<int>(globals.size()); e++)
  {
    RecordOf<Topology>& record = builder.setAssociativity(e);
    record.setRank(10 + e);
    record.setGlobalMapping(globals[e]);
    setSigns<Topology>(record, e);
  }
}

// nElem elements of n DOFs each; element e lists e*shift + n - 1 down to e*shift, so
// that elements overlap when shift < n.
inline std::vector<std::vector<int>> numbering(int nElem, int n, int shift)
{
  std::vector<std::vector<int>> globals(nElem, std::vector<int>(n));
  for (int e = 0; e < nElem; e++)
    for (int k = 0; k < n; k++)
      globals[e][k] = e*shift + n - 1 - k;
  return globals;
}

// Distinct values of every value type: v in the first component, then v + 0.01, ...
inline void setValue(double& x, double v) { x = v; }
template<int N>
void setValue(VARN::DLA::VectorS<N, double>& x, double v)
{
  for (int i = 0; i < N; i++)
    x[i] = v + 0.01*i;
}
inline void setValue(VARN::DLA::MatrixSymS<3, double>& x, double v)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j <= i; j++)
      x(i, j) = v + 0.01*(3*i + j);
}

inline bool same(const double& a, const double& b) { return a == b; }
template<int N>
bool same(const VARN::DLA::VectorS<N, double>& a, const VARN::DLA::VectorS<N, double>& b)
{
  for (int i = 0; i < N; i++)
    if (a[i] != b[i]) return false;
  return true;
}
inline bool same(const VARN::DLA::MatrixSymS<3, double>& a, const VARN::DLA::MatrixSymS<3, double>& b)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j <= i; j++)
      if (a(i, j) != b(i, j)) return false;
  return true;
}

template<class T>
std::vector<T> valuesOf(int n, double offset)
{
  std::vector<T> values(n);
  for (int i = 0; i < n; i++)
    setValue(values[i], offset + i);
  return values;
}

// The element's rank and orientation data as text.
template<class T, class TopoDim, class Topology>
std::string handedOf(const VARN::Element<T, TopoDim, Topology>& elem)
{
  std::string text = "rank " + std::to_string(elem.rank()) + " signs";
  if constexpr (TopoDim::D == 0)
    text += " " + std::to_string(elem.normalSignL()) + " " + std::to_string(elem.normalSignR());
  else if constexpr (TopoDim::D == 2)
    for (int s : elem.edgeSign()) text += " " + std::to_string(s);
  else if constexpr (TopoDim::D >= 3)
    for (int s : elem.faceSign()) text += " " + std::to_string(s);
  return text;
}

// The rank and signs of record elem as setSigns gives them, in the same text.
template<class Topology>
std::string handedOf(int elem)
{
  std::string text = "rank " + std::to_string(10 + elem) + " signs";
  constexpr int D = Topology::TopoDim::D;
  if constexpr (D == 0)
    text += " 1 -1";
  else if constexpr (D == 2)
    for (int k = 0; k < Topology::NEdge; k++) text += (k + elem) % 2 ? " -1" : " 1";
  else if constexpr (D >= 3)
    for (int k = 0; k < Topology::NFace; k++) text += (k + elem) % 2 ? " -1" : " 1";
  return text;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_FIELDASSOCIATIVITYTESTTOOLS_H
