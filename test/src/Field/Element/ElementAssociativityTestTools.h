// What the DOF-map tests share: the texts of raised checks, a runner of refusal tables
// that also checks that a refused call changed nothing, the dump of a map as a string,
// and bases that report given DOF counts (for counts no basis of the catalogue has;
// they evaluate nothing and serve maps and builders only, never elements).
#ifndef VARN_TEST_FIELD_ELEMENT_ELEMENTASSOCIATIVITYTESTTOOLS_H
#define VARN_TEST_FIELD_ELEMENT_ELEMENTASSOCIATIVITYTESTTOOLS_H

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"
#include "tools/VARNException.h"

namespace VARNTest
{

inline std::string developerMessage(const std::string& text) { return "Developer Error!!!\n" + text; }

template<class T>
std::string dumpOf(const T& x, int indent = 0)
{
  std::ostringstream out;
  x.dump(indent, out);
  return out.str();
}

// One call that must be refused: what it is, the call, the full text after the call
// stack, and whether it raises DeveloperException (else AssertionException).
struct Refusal
{
  std::string what;
  std::function<void()> call;
  std::string text;
  bool developer = false;
};

// Runs every case; each must raise its exception with its text and leave the object's
// dump as it was.
template<class Object>
void expectRefusals(const Object& object, const std::vector<Refusal>& cases)
{
  for (const Refusal& c : cases)
  {
    const std::string before = dumpOf(object);
    try
    {
      c.call();
      ADD_FAILURE() << c.what << ": nothing raised";
    }
    catch (const VARN::VARNException& e)
    {
      EXPECT_EQ(dynamic_cast<const VARN::DeveloperException*>(&e) != nullptr, c.developer) << c.what;
      EXPECT_EQ(developerText(e), c.text) << c.what;
    }
    EXPECT_EQ(dumpOf(object), before) << c.what;
  }
}

// Bases that report an order and DOF counts.
template<class Topology>
class AreaCounts : public VARN::BasisFunctionAreaBase<Topology>
{
  typedef typename VARN::BasisFunctionAreaBase<Topology>::IntNedge IntNedge;

public:
  AreaCounts(int order, int nNode, int nEdge, int nCell) : order_(order), n_{nNode, nEdge, nCell} {}
  int order() const override { return order_; }
  int nBasis() const override { return n_[0] + n_[1] + n_[2]; }
  VARN::BasisFunctionCategory category() const override { return VARN::BasisFunctionCategory_Lagrange; }
  int nBasisNode() const override { return n_[0]; }
  int nBasisEdge() const override { return n_[1]; }
  int nBasisCell() const override { return n_[2]; }
  void evalBasis(const VARN::Real&, const VARN::Real&, const IntNedge&, VARN::Real*, int) const override {}
  void evalBasisDerivative(const VARN::Real&, const VARN::Real&, const IntNedge&,
                           VARN::Real*, VARN::Real*, int) const override {}
  void evalBasisHessianDerivative(const VARN::Real&, const VARN::Real&, const IntNedge&,
                                  VARN::Real*, VARN::Real*, VARN::Real*, int) const override {}

private:
  int order_;
  int n_[3];
};

template<class Topology>
class VolumeCounts : public VARN::BasisFunctionVolumeBase<Topology>
{
  typedef typename VARN::BasisFunctionVolumeBase<Topology>::IntNface IntNface;
  typedef VARN::Real Real;

public:
  VolumeCounts(int order, int nNode, int nEdge, int nFace, int nCell) : order_(order), n_{nNode, nEdge, nFace, nCell} {}
  int order() const override { return order_; }
  int nBasis() const override { return n_[0] + n_[1] + n_[2] + n_[3]; }
  VARN::BasisFunctionCategory category() const override { return VARN::BasisFunctionCategory_Lagrange; }
  int nBasisNode() const override { return n_[0]; }
  int nBasisEdge() const override { return n_[1]; }
  int nBasisFace() const override { return n_[2]; }
  int nBasisCell() const override { return n_[3]; }
  void evalBasis(const Real&, const Real&, const Real&, const IntNface&, Real*, int) const override {}
  void evalBasisDerivative(const Real&, const Real&, const Real&, const IntNface&,
                           Real*, Real*, Real*, int) const override {}
  void evalBasisHessianDerivative(const Real&, const Real&, const Real&, const IntNface&,
                                  Real*, Real*, Real*, Real*, Real*, Real*, int) const override {}

private:
  int order_;
  int n_[4];
};

class SpacetimeCounts : public VARN::BasisFunctionSpacetimeBase<VARN::Pentatope>
{
  typedef VARN::Real Real;

public:
  SpacetimeCounts(int order, int nNode, int nEdge, int nArea, int nFace, int nCell)
    : order_(order), n_{nNode, nEdge, nArea, nFace, nCell} {}
  int order() const override { return order_; }
  int nBasis() const override { return n_[0] + n_[1] + n_[2] + n_[3] + n_[4]; }
  VARN::BasisFunctionCategory category() const override { return VARN::BasisFunctionCategory_Lagrange; }
  int nBasisNode() const override { return n_[0]; }
  int nBasisEdge() const override { return n_[1]; }
  int nBasisArea() const override { return n_[2]; }
  int nBasisFace() const override { return n_[3]; }
  int nBasisCell() const override { return n_[4]; }
  void evalBasis(const Real&, const Real&, const Real&, const Real&, const VARN::Int5&, Real*, int) const override {}
  void evalBasisDerivative(const Real&, const Real&, const Real&, const Real&, const VARN::Int5&,
                           Real*, Real*, Real*, Real*, int) const override {}
  void evalBasisHessianDerivative(const Real&, const Real&, const Real&, const Real&, const VARN::Int5&,
                                  Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*) const override {}
  void coordinates(std::vector<double>&, std::vector<double>&, std::vector<double>&, std::vector<double>&) const override {}

private:
  int order_;
  int n_[5];
};

// 0, 1, ..., n - 1 plus offset.
inline std::vector<int> numbers(int n, int offset)
{
  std::vector<int> v(n);
  for (int k = 0; k < n; k++)
    v[k] = offset + k;
  return v;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_ELEMENT_ELEMENTASSOCIATIVITYTESTTOOLS_H
