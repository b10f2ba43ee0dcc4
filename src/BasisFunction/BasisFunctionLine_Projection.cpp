// Line basis projection and its instances for every coefficient type of line fields and
// grids.
#include "BasisFunction/BasisFunctionLine_Projection.h"

#include <vector>

#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionProjection_Tools.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "tools/VARNException.h"

namespace VARN
{

// Chooses between two ways of projecting by the pair of categories: a coefficient copy within a
// nested family, or interpolation onto Lagrange nodes. Other pairs are refused, including
// Bernstein onto Bernstein and Lagrange onto Hierarchical, even at equal orders.
template<class T>
void BasisFunctionLine_projectTo(const BasisFunctionLineBase* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionLineBase* basisTo, T* dofTo, int nDOFTo)
{
  // The counts serve as loop bounds over the caller's arrays, and nDOFFrom is also the length
  // handed to evalBasis, which insists on the exact function count.
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  // Both categories must match: Legendre onto Hierarchical falls through to the refusal. Going
  // down in order drops the higher modes, so (a, b, c) of order 2 becomes (a, b) at order 1; going
  // up pads with zeros.
  if ((catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre) ||
      (catFrom == BasisFunctionCategory_Hierarchical && catTo == BasisFunctionCategory_Hierarchical))
  {
    // Both families are nested: the basis of one order leads every higher one.
    ProjectionTools::copyLeading(dofFrom, nDOFFrom, dofTo, nDOFTo);
  }
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    // Lagrange functions are 1 at their own node and 0 at the others, so a target coefficient is
    // simply the source's value there. Hierarchical order 2 with coefficients (1, 3, 0.5) gives 1
    // and 3 at the ends and 0.5 + 1.5 + 0.5 = 2.5 at s = 0.5. A target of lower order matches the
    // source only at its nodes in general.
    std::vector<double> s;
    getLagrangeNodes_Line(basisTo->order(), s);

    // Node i of s goes with target coefficient i, so the node table's order fixes the order of
    // dofTo. The captures are references, valid because the lambda is used only within this call.
    auto evalFromAtNode = [&](int i, Real* phi) { basisFrom->evalBasis(s[i], phi, nDOFFrom); };
    ProjectionTools::interpolateAtNodes(evalFromAtNode, dofFrom, nDOFFrom, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("BasisFunctionLine_projectTo<T> - Unknown basis function category.");
}

// The instantiation list: the projection of each coefficient type (a type may hold
// commas).
#define VARN_INSTANTIATE_LINE_PROJECTION(...)                                              \
  template void BasisFunctionLine_projectTo<__VA_ARGS__>(                                  \
    const BasisFunctionLineBase*, const __VA_ARGS__*, int, const BasisFunctionLineBase*, __VA_ARGS__*, int);

// The template body lives in this source, so a coefficient type used elsewhere needs a line here
// or its call will not link. The type must accept assignment from 0, a product with a Real on the
// left, and +=.
VARN_INSTANTIATE_LINE_PROJECTION(double)
VARN_INSTANTIATE_LINE_PROJECTION(SurrealS<1>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<1, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<3, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<4, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<5, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<6, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<8, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<20, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<22, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<1, DLA::VectorS<1, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<1, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<1, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<1, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<1, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<5, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<6, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::VectorS<2, DLA::VectorS<8, double> >)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::MatrixSymS<1, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::MatrixSymS<2, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::MatrixS<3, 3, double>)
VARN_INSTANTIATE_LINE_PROJECTION(DLA::MatrixS<3, 3, SurrealS<1> >)

} // namespace VARN
