// The line elements of the line and of the plane: the members that exist for the plane
// alone (normals and tangent gradients), the derivative-number forms of the plane with six
// derivatives, and the instantiation of PhysD1 and PhysD2.
#include "Field/Element/ElementXFieldLine_impl.h"

namespace VARN
{

typedef ElementXFieldLineBase<PhysD2> ElementXFieldLine2D;

namespace
{

// (t_y, -t_x) of the unit tangent along Xs.
void quarterTurnClockwise(const DLA::VectorS<2, Real>& Xs, Real& nx, Real& ny)
{
  const Real length = std::sqrt(DLA::dot(Xs, Xs));
  nx = Xs[1]/length;
  ny = -Xs[0]/length;
}

} // namespace

template<>
void
ElementXFieldLine2D::unitNormal(const Real* dphi, Real& nx, Real& ny) const
{
  VectorX Xs;
  mappingDerivative(dphi, Xs);
  quarterTurnClockwise(Xs, nx, ny);
}

template<>
void
ElementXFieldLine2D::unitNormal(const Real& sRef, Real& nx, Real& ny) const
{
  unitNormal(derivativesOf(*this, sRef), nx, ny);
}

template<>
void
ElementXFieldLine2D::unitNormal(const QuadraturePoint<TopoD1>& point, VectorX& N) const
{
  unitNormal(derivativesOf(*this, point), N[0], N[1]);
}

template<>
void
ElementXFieldLine2D::unitTangentGradient(const Real& sRef, VectorX& dtdx, VectorX& dtdy) const
{
  basis_->evalBasisDerivative(sRef, phis_.data(), nDOF_);
  basis_->evalBasisHessianDerivative(sRef, phiss_.data(), nDOF_);

  Real xs = 0, ys = 0, xss = 0, yss = 0;
  for (int n = 0; n < nDOF_; n++)
  {
    xs += phis_[n]*DOF_[n][0];
    ys += phis_[n]*DOF_[n][1];
    xss += phiss_[n]*DOF_[n][0];
    yss += phiss_[n]*DOF_[n][1];
  }

  // (f, g) = (dt/ds)/b^2 for the unit tangent t = X_s/b.
  const Real b = std::sqrt(xs*xs + ys*ys);
  const Real c = 1/std::pow(b, 3.0);
  const Real e = (xss*xs + ys*yss)/std::pow(b, 5.0);
  const Real f = xss*c - e*xs;
  const Real g = yss*c - e*ys;

  dtdx[0] = f*xs;
  dtdx[1] = g*xs;
  dtdy[0] = f*ys;
  dtdy[1] = g*ys;
}

template class ElementXFieldLineBase<PhysD1>;
template class ElementXFieldLineBase<PhysD2>;

template void ElementXFieldLine2D::evalReferenceCoordinateGradient<6>(const SurrealS<6>*,
                                                                      DLA::VectorS<2, SurrealS<6>>&) const;
template void ElementXFieldLine2D::evalBasisGradient<6>(const SurrealS<6>&, const ElementBasis<TopoD1, Line>&,
                                                        DLA::VectorS<2, SurrealS<6>>*, int) const;

} // namespace VARN
