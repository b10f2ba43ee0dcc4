// AlgebraicEquationSet_Debug<NDPDEClass, Traits>: the layer of an equation set between the
// solver's interface (AlgebraicEquationSetBase) and a concrete equation set. It declares
// the operations an iterative driver uses (residual, norms, solution transfer, sizes,
// state test) and implements, once for every equation set, the convergence checks and the
// debug operations built on them: convergedResidual, decreasedResidual,
// printDecreaseResidualFailure, updateLinesearchDebugInfo, writeLinesearchDebugFile (the
// line-search record as a Tecplot file of one value per cell), residualAboveRoundoff and
// dumpSolution (not offered: always AssertionException "false").
//
// Contract:
// - Holds a reference to the PDE (which must outlive it) and one tolerance per residual
//   block. Residual norms hold one row per block; row i is compared with tol_[i].
// - A norm passes convergedResidual when it is at most its tolerance; a NaN norm never
//   passes. decreasedResidual fails where a new norm exceeds an old norm that was above
//   its tolerance, and wherever a new norm is NaN. The row counts are checked ("tol_.size() == rsdNorm.size()",
//   "tol_.size() == rsdNormNew.size()", AssertionException).
// - printDecreaseResidualFailure writes "<title><norm, 12 decimals, scientific> ...> " and
//   the tolerance with 3 decimals, one line per block, and leaves the stream scientific
//   with precision 3.
// - The line-search records (LinesearchData) belong to the caller: one block per residual
//   block, one entry of length 1 per residual entry. The first call that finds the
//   residual record empty creates both records; later calls only change the step record.
// - writeLinesearchDebugFile(prefix, iter, data) writes "<prefix>_iPDE_iter<iter>.plt"
//   from block 0 of the record over the concrete set's potential field (nothing when that
//   field has no DOFs).
// - residualAboveRoundoff leaves the fields at the perturbed state.
// - One thread at a time; nothing is locked.
#ifndef VARN_DISCRETIZATION_ALGEBRAICEQUATIONSET_DEBUG_H
#define VARN_DISCRETIZATION_ALGEBRAICEQUATIONSET_DEBUG_H

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Field/Field.h"
#include "Field/FieldLinesearch/AlgebraicEquationSet_Debug_Linesearch_impl.h"
#include "Field/FieldLinesearch/FieldLinesearch.h"
#include "Field/output_Tecplot/output_Tecplot.h"
#include "LinearAlgebra/AlgebraicEquationSetBase.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "tools/VARNException.h"

namespace VARN
{

// The traits tag of equation sets whose system is a grid of sparse blocks.
struct AlgEqSetTraits_Sparse
{
};

template <class NDPDEClass, class Traits>
class AlgebraicEquationSet_Debug : public AlgebraicEquationSetBase<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>>
{
public:
  typedef AlgebraicEquationSetBase<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> BaseType;
  typedef typename BaseType::SystemVectorView SystemVectorView;
  typedef DLA::VectorD<SLA::SparseVector<double>> SystemVector;
  typedef std::vector<std::vector<Real>> ResidualNorms;
  // Block i, entry j: one short vector (of length 1 here).
  typedef std::vector<std::vector<SLA::SparseVector<double>>> LinesearchVector;
  typedef std::shared_ptr<LinesearchVector> LinesearchData;

  AlgebraicEquationSet_Debug(const NDPDEClass& pde, const std::vector<Real>& tol) : pde_(pde), tol_(tol) {}

  // The operations of a concrete equation set that this layer builds on.
  virtual void residual(SystemVectorView& rsd) = 0;
  virtual ResidualNorms residualNorms(const SystemVectorView& rsd) const = 0;
  virtual void setSolutionField(const SystemVectorView& q) = 0;
  virtual void fillSystemVector(SystemVectorView& q) const = 0;
  virtual DLA::VectorD<SLA::SparseVectorSize> equationVectorSize() const = 0;
  virtual DLA::VectorD<SLA::SparseVectorSize> stateVectorSize() const = 0;
  virtual bool isValidState(const SystemVectorView& q) = 0;
  virtual void residualTitles(std::vector<std::string>& titles, std::vector<int>& idx) const = 0;
  // The field whose cells the line-search file shows.
  virtual const Field<PhysD3, TopoD3, double>& linesearchField() const = 0;

  virtual bool convergedResidual(const ResidualNorms& rsdNorm) const
  {
    VARN_ASSERT(tol_.size() == rsdNorm.size());
    for (std::size_t i = 0; i < rsdNorm.size(); i++)
      for (const Real norm : rsdNorm[i])
        if (!(norm <= tol_[i]))
          return false;
    return true;
  }

  virtual bool decreasedResidual(const ResidualNorms& rsdNormOld, const ResidualNorms& rsdNormNew) const
  {
    VARN_ASSERT(tol_.size() == rsdNormNew.size());
    for (std::size_t i = 0; i < rsdNormNew.size(); i++)
      for (std::size_t j = 0; j < rsdNormNew[i].size(); j++)
      {
        const Real norm = rsdNormNew[i][j];
        if (std::isnan(norm) || (norm > rsdNormOld[i][j] && rsdNormOld[i][j] > tol_[i]))
          return false;
      }
    return true;
  }

  virtual void printDecreaseResidualFailure(const ResidualNorms& rsdNorm, std::ostream& os) const
  {
    std::vector<std::string> titles;
    std::vector<int> idx;
    residualTitles(titles, idx);
    VARN_ASSERT(titles.size() == idx.size());
    VARN_ASSERT(titles.size() == tol_.size());
    os.unsetf(std::ios::fixed);
    os.setf(std::ios::scientific);
    for (std::size_t k = 0; k < titles.size(); k++)
    {
      os << titles[k];
      for (const Real norm : rsdNorm[idx[k]])
      {
        os.precision(12);
        os << norm << " ";
      }
      os << "> ";
      os.precision(3);
      os << tol_[idx[k]] << std::endl;
    }
  }

  virtual bool updateLinesearchDebugInfo(const Real& s, const SystemVectorView& rsd, LinesearchData& residualRecord,
                                         LinesearchData& stepRecord) const
  {
    const int nResid = rsd.m();
    VARN_ASSERT((int) tol_.size() == nResid);
    const bool creating = !residualRecord;
    if (creating)
    {
      residualRecord = std::make_shared<LinesearchVector>(nResid);
      stepRecord = std::make_shared<LinesearchVector>(nResid);
      for (int i = 0; i < nResid; i++)
      {
        (*residualRecord)[i].assign(rsd(i, 0).m(), SLA::SparseVector<double>(1));
        (*stepRecord)[i].assign(rsd(i, 0).m(), SLA::SparseVector<double>(1));
      }
    }

    bool allStepsSet = true;
    DLA::VectorD<Real> rsdOut(1);
    for (int i = 0; i < nResid; i++)
      for (int j = 0; j < rsd(i, 0).m(); j++)
      {
        rsdOut[0] = interpolate(i, rsd(i, 0)[j], rsdOut);
        const Real r = std::fabs(rsdOut[0]);
        rsdOut[0] = r;
        Real& r0 = (*residualRecord)[i][j][0];
        Real& step = (*stepRecord)[i][j][0];
        if (creating)
        {
          r0 = r;
          step = s;
          continue;
        }
        if (!(r0 > tol_[i]))
          step = 1.0;
        else if (r < r0 && s > step)
          step = s;
        if (step == 0.0)
          allStepsSet = false;
      }
    return creating || nResid == 0 || allStepsSet;
  }

  virtual void writeLinesearchDebugFile(const std::string& filename, const int iter, const LinesearchData& data) const
  {
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), "_iPDE_iter%d.plt", iter);
    dumpLinesearchField(linesearchField(), *data, 0, filename + suffix);
  }

  virtual void dumpSolution(const std::string& filename) const
  {
    (void)filename;
    VARN_ASSERT(false);
  }

  virtual bool residualAboveRoundoff(const SystemVectorView& q, const ResidualNorms& rsdNorm)
  {
    SystemVector q1(stateVectorSize());
    q1 = q;
    const Real scale = 1 + std::numeric_limits<Real>::epsilon();
    for (int i = 0; i < q1.m(); i++)
      for (int k = 0; k < q1[i].m(); k++)
        q1[i][k] *= scale;
    if (!isValidState(q1))
      return false;

    SystemVector rsd1(equationVectorSize());
    rsd1 = 0.0;
    setSolutionField(q1);
    residual(rsd1);
    const ResidualNorms rsdNorm1 = residualNorms(rsd1);
    for (std::size_t i = 0; i < rsdNorm.size(); i++)
      for (std::size_t j = 0; j < rsdNorm[i].size(); j++)
      {
        const Real dR = std::fabs(rsdNorm[i][j] - rsdNorm1[i][j]);
        if (dR > rsdNorm[i][j] && rsdNorm[i][j] > tol_[i] && dR != 0)
          return false;
      }
    return true;
  }

  // The smallest step of each cell's DOFs in block indexRes of stepData, written as a
  // Tecplot file of an order-0 field over fld's cells.
  template <class PhysDim, class TopoDim, class T>
  void dumpLinesearchField(const Field<PhysDim, TopoDim, T>& fld, const LinesearchVector& stepData, int indexRes,
                           const std::string& filename) const
  {
    VARN_ASSERT((int) stepData[indexRes].size() == fld.nDOF());
    if (fld.nDOF() == 0)
      return;
    FieldLinesearch<PhysDim, TopoDim, T> debugField(fld, 0);
    AlgebraicEquationSet_Debug_Linesearch_impl<PhysDim, T, LinesearchVector>(fld.getGlobalCellGroups(), stepData,
                                                                              indexRes)
      .fill(fld, debugField);
    output_Tecplot(debugField, filename, std::vector<std::string>(), false);
  }

protected:
  // One residual entry of block i as the value the line search records.
  template <class Out>
  Real interpolate(int i, const Real& entry, Out& rsdOut) const
  {
    if (i == this->residualBlockPDE())
      pde_.interpResidVariable(entry, rsdOut);
    else if (i == this->residualBlockBC())
      pde_.interpResidBC(entry, rsdOut);
    else if (i == this->residualBlockGradient())
      pde_.interpResidGradient(entry, rsdOut);
    else if (i == this->residualBlockVariable())
      pde_.interpResidVariable(entry, rsdOut);
    else
      rsdOut[0] = entry; // a block no query names: the entry itself
    return rsdOut[0];
  }

  const NDPDEClass& pde_;
  const std::vector<Real> tol_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_ALGEBRAICEQUATIONSET_DEBUG_H
