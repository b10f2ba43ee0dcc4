// Tensor-product rules of the cube, built from the line rule of the same order (s varies
// fastest, u slowest).
#include "Quadrature/QuadratureVolume_Hexahedron.h"

#include <string>

#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureOutput.h"
#include "tools/VARNException.h"

namespace VARN
{

int QuadratureVolume<Hex>::getOrderIndex(const int order) { return QuadratureLine::getOrderIndex(order); }

int QuadratureVolume<Hex>::getOrderFromIndex(const int orderidx) { return QuadratureLine::getOrderFromIndex(orderidx); }

QuadratureVolume<Hex>::QuadratureVolume(const int order)
  : order_(0), orderidx_(QuadratureLine::getOrderIndex(order)), nQuad_(0),
    weight_(nullptr), xcoord_(nullptr), ycoord_(nullptr), zcoord_(nullptr)
{
  VARN_ASSERT(nOrderIdx == QuadratureLine::nOrderIdx);

  QuadratureLine line(order);
  order_ = line.order();
  const int m = line.nQuadrature();
  nQuad_ = m * m * m;

  weight_ = new Real[nQuad_];
  xcoord_ = new Real[nQuad_];
  ycoord_ = new Real[nQuad_];
  zcoord_ = new Real[nQuad_];

  for (int i = 0; i < m; i++)
    for (int j = 0; j < m; j++)
      for (int l = 0; l < m; l++)
      {
        const int k = (i * m + j) * m + l;
        weight_[k] = (line.weight(l) * line.weight(j)) * line.weight(i);
        xcoord_[k] = line.coordinate(l);
        ycoord_[k] = line.coordinate(j);
        zcoord_[k] = line.coordinate(i);
      }
}

QuadratureVolume<Hex>::~QuadratureVolume()
{
  delete[] weight_;
  delete[] xcoord_;
  delete[] ycoord_;
  delete[] zcoord_;
}

void QuadratureVolume<Hex>::weight(const int n, Real& w) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  w = weight_[n];
}

void QuadratureVolume<Hex>::coordinates(const int n, Real* stu) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  stu[0] = xcoord_[n];
  stu[1] = ycoord_[n];
  stu[2] = zcoord_[n];
}

void QuadratureVolume<Hex>::coordinates(const int n, Real& s, Real& t, Real& u) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  s = xcoord_[n];
  t = ycoord_[n];
  u = zcoord_[n];
}

QuadraturePoint<TopoD3> QuadratureVolume<Hex>::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoD3> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  point.ref[0] = xcoord_[n];
  point.ref[1] = ycoord_[n];
  point.ref[2] = zcoord_[n];
  return point;
}

void QuadratureVolume<Hex>::dump(const int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "QuadratureVolume<Hex>: total points = " << nQuad_ << std::endl;
  QuadratureOutput::dumpArray(out, indent, "  weights = ", weight_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  xcoords = ", xcoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  ycoords = ", ycoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  zcoords = ", zcoord_, nQuad_);
}

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Hex>& quadrature)
{
  out << "QuadratureVolume<Hex> " << quadrature.nQuadrature() << ": ";
  for (int n = 0; n < quadrature.nQuadrature(); n++)
  {
    Real w, s, t, u;
    quadrature.weight(n, w);
    quadrature.coordinates(n, s, t, u);
    out << "(" << w << ", " << s << ", " << t << ", " << u << ") ";
  }
  return out;
}

} // namespace VARN
