// The parameter sets of the four boundary conditions of the potential equation: the
// keys each condition type accepts in its sub-dictionary, the check of a sub-dictionary
// against them, and the option record that ties the "BCType" name to the check.
//
// Contract: one static instance `params` per set, built when the program is loaded and
// read-only afterwards. checkInputs works on its own copy of the sub-dictionary, from
// which the caller has removed "BCType"; it raises the dictionary exceptions of the
// typed reads (NoDefaultException, DictValueTypeException, ...) and
// UnknownInputsException for a key the type does not accept. The length of "hinge" is
// checked when the condition is built, not here.
#ifndef VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3DPARAMS_H
#define VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3DPARAMS_H

#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "tools/Real.h"

namespace VARN
{

// The condition types.
class BCTypeWall;
class BCTypeDirichlet;
class BCTypeNeumann;
class BCTypeControl;

template <class BCTypeTag>
struct BCLinearizedIncompressiblePotential3DParams;

// No flow through the surface; no parameters.
template <>
struct BCLinearizedIncompressiblePotential3DParams<BCTypeWall>
{
  BCLinearizedIncompressiblePotential3DParams() {}

  struct Option
  {
    const DictOption Wall{"Wall", BCLinearizedIncompressiblePotential3DParams::checkInputs};
    const DictOption& dictOption() const { return Wall; }
  };

  static void checkInputs(PyDict d);
  static const BCLinearizedIncompressiblePotential3DParams params;
};

// A prescribed potential "q".
template <>
struct BCLinearizedIncompressiblePotential3DParams<BCTypeDirichlet>
{
  BCLinearizedIncompressiblePotential3DParams() {}

  const ParameterNumeric<Real> q{"q", NoDefault, NoLimit, NoLimit, "Dirichlet BC value"};

  struct Option
  {
    const DictOption Dirichlet{"Dirichlet", BCLinearizedIncompressiblePotential3DParams::checkInputs};
    const DictOption& dictOption() const { return Dirichlet; }
  };

  static void checkInputs(PyDict d);
  static const BCLinearizedIncompressiblePotential3DParams params;
};

// A prescribed normal derivative "gradqn".
template <>
struct BCLinearizedIncompressiblePotential3DParams<BCTypeNeumann>
{
  BCLinearizedIncompressiblePotential3DParams() {}

  const ParameterNumeric<Real> gradqn{"gradqn", NoDefault, NoLimit, NoLimit, "Neumann BC value"};

  struct Option
  {
    const DictOption Neumann{"Neumann", BCLinearizedIncompressiblePotential3DParams::checkInputs};
    const DictOption& dictOption() const { return Neumann; }
  };

  static void checkInputs(PyDict d);
  static const BCLinearizedIncompressiblePotential3DParams params;
};

// A control surface turned by "deflect" degrees about the "hinge" line.
template <>
struct BCLinearizedIncompressiblePotential3DParams<BCTypeControl>
{
  BCLinearizedIncompressiblePotential3DParams() {}

  const ParameterNumericList<Real> hinge{"hinge", EmptyList, NoLimit, "Control Surface Hinge Vector"};
  const ParameterNumeric<Real> deflect{"deflect", 0.0, NoLimit, NoLimit, "Control Surface deflection in degrees"};

  struct Option
  {
    const DictOption ControlSurface{"ControlSurface", BCLinearizedIncompressiblePotential3DParams::checkInputs};
    const DictOption& dictOption() const { return ControlSurface; }
  };

  static void checkInputs(PyDict d);
  static const BCLinearizedIncompressiblePotential3DParams params;
};

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3DPARAMS_H
