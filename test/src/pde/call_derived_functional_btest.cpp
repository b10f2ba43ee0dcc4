// Evaluating an output held by its base at a surface point: the force and moment
// adapters reached through the list, the three number-type combinations, and the
// message for an output outside the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "Surreal/SurrealS.h"
#include "pde/FullPotential/OutputLIP3D.h"
#include "pde/call_derived_functional.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using VARNTest::developerText;
using VARNTest::messageOf;

namespace
{
typedef DLA::VectorS<3, Real> V3;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> PDEND;
typedef NDOutputLIP3DVector<PDEND> NDOutputs;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND>> NDForce;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDEND>> NDMoment;
typedef SurrealS<6> S6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<S6>> PDEND6;
}

// The outputs are built apart from the cases, which see them only by their base, as the
// integration passes do.
class call_derived_functional_Outputs : public testing::Test
{
protected:
  void SetUp() override
  {
    DLA::VectorS<3, S6> U(S6(0.0));
    U[0] = 1.0;
    U[0].deriv(2) = 1;
    pde6 = std::make_unique<PDEND6>(U, DLA::VectorS<3, S6>(S6(0.0)), DLA::VectorS<3, S6>(S6(0.0)));
    force = std::make_unique<NDForce>(pde, 0, 0, 2);
    moment = std::make_unique<NDMoment>(pde, 1, 0, 0);
    force6 = std::make_unique<OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND6>>>(*pde6, 0, 0, 2);
  }

  const PDEND pde{V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0}};
  std::unique_ptr<PDEND6> pde6;
  std::unique_ptr<OutputBase> force, moment, force6;
};

TEST_F(call_derived_functional_Outputs, ReachesTheConcreteOutput)
{
  const V3 X{0, 2, 0}, N{0, 0, 1}, gradq{-1, 0, 0}; // c = 0.5, F = (0, 0, 0.5)
  Real J = 99;
  call_derived_functional<NDOutputs>(*force, X, N, 0.0, gradq, J);
  EXPECT_EQ(J, 1);
  call_derived_functional<NDOutputs>(*moment, X, N, 0.0, gradq, J);
  EXPECT_EQ(J, 1); // r x F = (2*0.5, 0, 0)

  // Derivative with respect to one potential DOF, through the same list.
  DLA::VectorS<3, SurrealS<1>> g(SurrealS<1>(0.0));
  g[0] = -1.0;
  g[0].deriv(0) = 1;
  SurrealS<1> J1;
  call_derived_functional<NDOutputs>(*force, X, N, SurrealS<1>(0.0), g, J1);
  EXPECT_EQ(J1.value(), 1);
  EXPECT_EQ(J1.deriv(0), 0); // dc/dqx = -(qx + Ux) = 0

  // Flight-parameter derivatives over the sensitivity PDE's list.
  S6 J6;
  call_derived_functional<NDOutputLIP3DVector<PDEND6>>(*force6, X, N, 0.0, gradq, J6);
  EXPECT_EQ(J6.value(), 1);
  EXPECT_EQ(J6.deriv(2), 2); // dc/dUx = -qx = 1, times n.d = 2

  // An output of the other PDE's list is not found in this one.
  EXPECT_THROW(call_derived_functional<NDOutputs>(*force6, X, N, 0.0, gradq, J), DeveloperException);
}

TEST(call_derived_functional, OutputOutsideTheListIsReportedByName)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const OutputLIP3D_Force<PDEND> bare(pde, 1, 0, 0);
  const OutputBase& output = bare;
  Real J = 99;
  const auto call = [&] { call_derived_functional<NDOutputs>(output, V3{0, 0, 0}, V3{0, 0, 1}, 0.0, V3{1, 0, 0}, J); };
  const std::string message = developerText(messageOf<DeveloperException>(call));
  EXPECT_EQ(message, "Developer Error!!!\n\nCould not find derived type:\n\n" +
                       demangle(typeid(OutputLIP3D_Force<PDEND>).name()) + "\n\nin the sequence:\n\n" +
                       demangle(typeid(NDOutputs).name()));
  EXPECT_NE(message.find("in the sequence:\n\nboost::mpl::vector2<VARN::OutputNDConvertSpace<PhysD3, "
                         "VARN::OutputLIP3D_Force<"),
            std::string::npos) << message;
  EXPECT_EQ(VARNTest::throwFileOf<DeveloperException>(call), "src/pde/call_derived_functional.h");
  EXPECT_EQ(J, 99);
}
