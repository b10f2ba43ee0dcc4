// The spanwise B-spline fit: clamped cubic bases and evaluation, the biconjugate-gradient
// sparse solve, the damped least-squares fit of a point cloud and the kernel curve made
// from it.
#include "vanex/SpanwiseFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

namespace vanex
{

namespace
{

using Vec = std::vector<double>;

// Knot i of the clamped uniform cubic knot vector of n control points.
double knot(int i, int n)
{
  // For n = 6 the ten knots are 0, 0, 0, 0, 1, 2, 3, 3, 3, 3.
  return std::min(std::max(i - 3, 0), n - 3);
}

// True when every point equals the first one.
bool zeroExtent(int m, const double* p)
{
  // The comparison is exact. It guards the divisions by the largest extent and by the total chord
  // length in Fit; a single point also counts as zero extent.
  for (int k = 1; k < m; k++)
    for (int c = 0; c < 3; c++)
      if (p[3 * k + c] != p[c]) return false;
  return true;
}

// A v for the row-indexed matrix of order N.
void multiply(const double* SAv, const int* SAi, int N, const double* v, double* out)
{
  // out must not overlap v, because later rows still read v after earlier results are written.
  for (int i = 0; i < N; i++)
  {
    double s = SAv[i] * v[i];
    for (int k = SAi[i]; k < SAi[i + 1]; k++) s += SAv[k] * v[SAi[k]];
    out[i] = s;
  }
}

// A^T v for the row-indexed matrix of order N.
void multiplyTransposed(const double* SAv, const int* SAi, int N, const double* v, double* out)
{
  // The diagonal pass has to finish first: the second loop scatters row i into arbitrary entries
  // of out, and an assignment afterwards would erase those sums.
  for (int i = 0; i < N; i++) out[i] = SAv[i] * v[i];
  for (int i = 0; i < N; i++)
  {
    const double vi = v[i];
    for (int k = SAi[i]; k < SAi[i + 1]; k++) out[SAi[k]] += SAv[k] * vi;
  }
}

double dot(const Vec& a, const Vec& b)
{
  double s = 0;
  for (std::size_t i = 0; i < a.size(); i++) s += a[i] * b[i];
  return s;
}

// The working state of one fit: normalised points, control points, unknowns, residuals
// and the blocks of the normal equations.
struct Fit
{
  // The unknown vector holds the m point parameters first, then the nq coordinates of Q(1) .. Q(n
  // - 2). For m = 10 and n = 6, nq is 12 and N is 22. These counts are declared before the vectors
  // because the constructor sizes the vectors from them.
  int m, n, nq, N;
  bool periodic;
  Vec pts, control, unknowns, step, trialUnknowns, trialControl, res, trialRes;
  // Each point's residual depends on its own parameter only, so the parameter part of the matrix
  // is a plain diagonal. coupling is m by nq and block is nq by nq, both stored by rows.
  Vec paramDiag, coupling, block, rhs, weights;
  double scale = 1, offset[3] = {0, 0, 0};

  Fit(int m_, int n_, bool periodic_, const double* points, double* cp)
      : m(m_), n(n_), nq(3 * (n_ - 2)), N(m_ + 3 * (n_ - 2)), periodic(periodic_), pts(points, points + 3 * m_),
        control(cp, cp + 3 * n_), unknowns(N), step(N), trialUnknowns(N), trialControl(3 * n_), res(3 * m_),
        trialRes(3 * m_), paramDiag(m_), coupling(static_cast<std::size_t>(m_) * nq),
        block(static_cast<std::size_t>(nq) * nq), rhs(N), weights(n_)
  {
  }

  // Points and control points mapped into the unit box: (P - o) s.
  void normalise()
  {
    double lo[3], hi[3];
    for (int c = 0; c < 3; c++) lo[c] = hi[c] = pts[c];
    for (int k = 1; k < m; k++)
      for (int c = 0; c < 3; c++)
      {
        lo[c] = std::min(lo[c], pts[3 * k + c]);
        hi[c] = std::max(hi[c], pts[3 * k + c]);
      }
    // One factor serves all three axes, so the shape is not distorted. The caller has already
    // ruled out a zero extent.
    scale = 1.0 / std::max(std::max(hi[0] - lo[0], hi[1] - lo[1]), hi[2] - lo[2]);
    for (int c = 0; c < 3; c++) offset[c] = ((hi[c] + lo[c]) * scale) * 0.5;
    for (int k = 0; k < m; k++)
      for (int c = 0; c < 3; c++) pts[3 * k + c] = (pts[3 * k + c] - offset[c]) * scale;
    // The pinned end points need the same map as the points; fit1dCloud undoes it with Q / scale +
    // offset.
    for (int j = 0; j < n; j++)
      for (int c = 0; c < 3; c++) control[3 * j + c] = (control[3 * j + c] - offset[c]) * scale;
  }

  // Interior control points at evenly spread points, parameters by chord length scaled
  // to 0 .. n - 3; both copied into the unknowns.
  void initialGuess()
  {
    // Integer division picks the points: for m = 11 and n = 6, j = 1 .. 4 takes points 2, 4, 6 and
    // 8. With m at least n the picks are distinct.
    for (int j = 1; j <= n - 2; j++)
      for (int c = 0; c < 3; c++) control[3 * j + c] = pts[3 * ((j * (m - 1)) / (n - 1)) + c];
    unknowns[0] = 0;
    for (int k = 1; k < m; k++)
    {
      double dx = pts[3 * k] - pts[3 * k - 3], dy = pts[3 * k + 1] - pts[3 * k - 2],
             dz = pts[3 * k + 2] - pts[3 * k - 1];
      unknowns[k] = unknowns[k - 1] + std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const double total = unknowns[m - 1];
    for (int k = 0; k < m; k++) unknowns[k] = ((n - 3) * unknowns[k]) / total;
    for (int q = 0; q < nq; q++) unknowns[m + q] = control[3 + q];
  }

  // r = P - C(T) for the parameters T and the control points Q; returns |r| / m.
  double residuals(const Vec& T, const Vec& Q, Vec& r) const
  {
    // Dividing the norm by m gives the measure f that iterate compares between passes; it is not a
    // root mean square.
    for (int k = 0; k < m; k++)
    {
      double C[3];
      eval1dBspline(T[k], n, Q.data(), C);
      for (int c = 0; c < 3; c++) r[3 * k + c] = pts[3 * k + c] - C[c];
    }
    return L2norm(r.data(), 3 * m) / m;
  }

  // The damped normal equations of the current unknowns.
  void assemble(double lambda)
  {
    std::fill(block.begin(), block.end(), 0.0);
    // The small diagonal keeps a control point that no data point influences from giving a zero
    // pivot, which solveSparse would reject.
    for (int q = 0; q < nq; q++) block[static_cast<std::size_t>(q) * nq + q] = 1e-6;
    std::fill(rhs.begin(), rhs.end(), 0.0);
    for (int k = 0; k < m; k++)
    {
      double C[3], dC[3];
      eval1dBspline(unknowns[k], n, control.data(), C, dC, weights.data());
      const double* r = &res[3 * k];
      paramDiag[k] = dC[0] * dC[0] + dC[1] * dC[1] + dC[2] * dC[2];
      // Since r is P - C, the right-hand side is the curve's derivatives times r with a positive
      // sign, and the solution is added to the unknowns.
      rhs[k] = dC[0] * r[0] + dC[1] * r[1] + dC[2] * r[2];
      double* row = &coupling[static_cast<std::size_t>(k) * nq];
      for (int j = 1; j <= n - 2; j++)
        for (int c = 0; c < 3; c++) row[3 * (j - 1) + c] = dC[c] * weights[j];
      // only the four basis values of the span are non-zero: the other products add 0
      const int i0 = std::min(static_cast<int>(std::floor(unknowns[k])), n - 4);
      // The pinned Q(0) and Q(n - 1) are not unknowns, so the span is clipped: for n = 6 and a
      // parameter of 0.4, Q(0) .. Q(3) contribute but only 1 .. 3 are used. Products pair equal
      // axes only, as x, y and z do not mix in this block.
      const int first = std::max(1, i0), last = std::min(n - 2, i0 + 3);
      for (int j1 = first; j1 <= last; j1++)
        for (int c = 0; c < 3; c++)
        {
          rhs[m + 3 * (j1 - 1) + c] += weights[j1] * r[c];
          for (int j2 = first; j2 <= last; j2++)
            block[static_cast<std::size_t>(3 * (j1 - 1) + c) * nq + 3 * (j2 - 1) + c] += weights[j1] * weights[j2];
        }
    }
    // Damping scales the diagonals and leaves the other entries alone; with lambda = 1 they
    // double. A larger lambda gives a shorter, more cautious step.
    for (int k = 0; k < m; k++) paramDiag[k] *= 1 + lambda;
    for (int q = 0; q < nq; q++) block[static_cast<std::size_t>(q) * nq + q] *= 1 + lambda;
  }

  // The normal equations in row-indexed form.
  void store(Vec& SAv, std::vector<int>& SAi) const
  {
    // The slots are the N diagonals, one spacer, both halves of the coupling and the off-diagonal
    // entries of the block. For m = 10 and n = 6 that is 22 + 1 + 240 + 132 = 395.
    const std::size_t slots = N + 1 + 2 * static_cast<std::size_t>(m) * nq + static_cast<std::size_t>(nq) * (nq - 1);
    SAv.assign(slots, 0.0);
    SAi.assign(slots, 0);
    for (int k = 0; k < m; k++) SAv[k] = paramDiag[k];
    for (int q = 0; q < nq; q++) SAv[m + q] = block[static_cast<std::size_t>(q) * nq + q];
    SAv[N] = 0;
    SAi[0] = N + 1;
    std::size_t at = N + 1;
    for (int k = 0; k < m; k++)
    {
      for (int q = 0; q < nq; q++, at++)
      {
        SAv[at] = coupling[static_cast<std::size_t>(k) * nq + q];
        SAi[at] = m + q;
      }
      // The end of one row is the start of the next, so rows must be written in order without
      // gaps.
      SAi[k + 1] = static_cast<int>(at);
    }
    for (int q = 0; q < nq; q++)
    {
      // The transposed coupling is stored explicitly because the solver does not assume symmetry.
      for (int k = 0; k < m; k++, at++)
      {
        SAv[at] = coupling[static_cast<std::size_t>(k) * nq + q];
        SAi[at] = k;
      }
      // The diagonal entry is skipped, since it already sits in the first N slots and would
      // otherwise be counted twice.
      for (int q2 = 0; q2 < nq; q2++)
        if (q2 != q)
        {
          SAv[at] = block[static_cast<std::size_t>(q) * nq + q2];
          SAi[at++] = m + q2;
        }
      SAi[m + q + 1] = static_cast<int>(at);
    }
  }

  // Trial unknowns and control points from the step; the step factor grows.
  void trial(double& L)
  {
    // Parameters take the full step but are held within the curve's range 0 .. n - 3, while
    // control points move by the fraction L only.
    for (int k = 0; k < m; k++) trialUnknowns[k] = std::min(std::max(unknowns[k] + step[k], 0.0), n - 3.0);
    for (int q = 0; q < nq; q++) trialUnknowns[m + q] = unknowns[m + q] + L * step[m + q];
    // L grows by one percent per call whether or not the step is accepted; from 0.25 it reaches 1
    // after 140 calls.
    L = std::min(1.01 * L, 1.0);
    trialControl = control;
    for (int q = 0; q < nq; q++) trialControl[3 + q] = trialUnknowns[m + q];
    if (periodic)
      for (int c = 0; c < 3; c++)
      {
        // Shifting both neighbours by d puts Q(0) midway between them, which gives equal end
        // slopes when Q(n - 1) coincides with Q(0). With Q(0) = 0 and neighbours 1 and -0.5, d is
        // -0.25 and they become 0.75 and -0.75.
        double d = (2 * trialControl[c] - trialControl[3 + c] - trialControl[3 * (n - 2) + c]) / 2;
        trialControl[3 + c] += d;
        trialControl[3 * (n - 2) + c] += d;
      }
  }

  // The damped passes; returns 0 or the solver's negative status.
  int iterate(double& f)
  {
    double lambda = 1, L = 0.25;
    Vec SAv;
    std::vector<int> SAi;
    for (int pass = 0;;)
    {
      assemble(lambda);
      store(SAv, SAi);
      // solveSparse reads its result vector as the starting guess, so the previous step must be
      // cleared.
      std::fill(step.begin(), step.end(), 0.0);
      // Tolerance and limit are set again in each pass because the solver overwrites them with
      // what it reached.
      double tol = 1e-12;
      int limit = 2 * N;
      int status = solveSparse(SAv.data(), SAi.data(), rhs.data(), step.data(), 1, &tol, &limit);
      // Swapping with an empty vector really releases the memory, which clear() would not
      // guarantee; store allocates it anew in the next pass.
      Vec().swap(SAv);
      std::vector<int>().swap(SAi);
      if (status < 0)
      {
        std::printf("ERROR:: BAD STATUS = %d from %s (called from %s:%d)\n", status, "solveSparse", "fit1dCloud", 1);
        return status;
      }
      // A negligible step ends the fit before it is applied, and this counts as success.
      if (L2norm(step.data(), N) < 1e-6) break;
      trial(L);
      double ft = residuals(trialUnknowns, control, trialRes);
      // A NaN in ft fails this test as well, so the trial is dropped and the damping doubled.
      if (f > ft)
      {
        unknowns.swap(trialUnknowns);
        control.swap(trialControl);
        res.swap(trialRes);
        f = ft;
        lambda /= 2;
      }
      else
      {
        lambda *= 2;
      }
      if (f < 1e-6) break;
      // At most 501 passes are made; running out of them still returns 0 with the state reached.
      if (++pass >= 501) break;
    }
    return 0;
  }
};

} // namespace

double L2norm(const double* v, int n)
{
  double s = 0;
  for (int i = 0; i < n; i++) s += v[i] * v[i];
  return std::sqrt(s);
}

int cubicBsplineBases(int n, double u, double* N, double* dN)
{
  // The upper clip puts the right end of the range into the last span: for n = 6 and u = 3 it
  // gives 5 instead of 6. u must not be negative.
  const int s = std::min(static_cast<int>(std::floor(u)) + 3, n - 1);
  double left[4], right[4];
  N[0] = 1;
  dN[0] = 0;
  // Each pass raises the degree by one in place, with saved carrying the share that belongs to the
  // next entry. For n = 4 and u = 0.5 the final values are 0.125, 0.375, 0.375, 0.125.
  for (int j = 1; j <= 3; j++)
  {
    left[j] = u - knot(s + 1 - j, n);  // d/du = +1
    right[j] = knot(s + j, n) - u;     // d/du = -1
    const double dden = 1.0 + (-1.0);  // d/du of right + left
    double saved = 0, dsaved = 0;
    for (int r = 0; r < j; r++)
    {
      // This is a knot difference covering the span of u, so it is at least 1 and the division is
      // well defined.
      double den = right[r + 1] + left[j - r];
      double t = N[r] / den;
      // dt needs the old N[r] and dN[r], so it has to be formed before the two assignments below.
      double dt = ((den * dN[r] - dden * N[r]) / den) / den;
      N[r] = saved + right[r + 1] * t;
      dN[r] = dsaved - t + right[r + 1] * dt;
      saved = left[j - r] * t;
      dsaved = t + left[j - r] * dt;
    }
    N[j] = saved;
    dN[j] = dsaved;
  }
  return 0;
}

int eval1dBspline(double u, int n, const double* Q, double* point, double* derivative, double* weights)
{
  double N[4], dN[4];
  cubicBsplineBases(n, u, N, dN);
  double fl = std::floor(u);
  // At u = n - 3 the floor alone would reach for Q(n), one past the last control point.
  if (fl > n - 4) fl = n - 4;
  const int i0 = static_cast<int>(fl);
  for (int c = 0; c < 3; c++)
  {
    double p = 0, d = 0;
    for (int i = 0; i < 4; i++)
    {
      p += N[i] * Q[3 * (i0 + i) + c];
      d += dN[i] * Q[3 * (i0 + i) + c];
    }
    point[c] = p;
    if (derivative) derivative[c] = d;
  }
  if (weights)
  {
    // All n weights are cleared first, because assemble passes the same buffer for every point.
    std::fill(weights, weights + n, 0.0);
    for (int i = 0; i < 4; i++) weights[i0 + i] += N[i];
  }
  return 0;
}

int solveSparse(const double* SAv, const int* SAi, const double* b, double* x, int /*criterion*/, double* tolerance,
                int* limit)
{
  const int N = SAi[0] - 1;
  try
  {
    Vec p(N), pt(N), r(N), rt(N), z(N), zt(N);
    // The diagonal is the preconditioner and is divided by throughout, so tiny entries are refused
    // before x is touched.
    for (int i = 0; i < N; i++)
      if (std::fabs(SAv[i]) < 1e-14)
      {
        std::printf(" solveSparse: cannot solve since SAv[%d]=%11.4e\n", i, SAv[i]);
        return -24;
      }
    // Both inputs are copied because their variables are overwritten with the error and the count
    // after each iteration.
    const double tol = *tolerance;
    const int itmax = *limit;
    int iterations = 0;
    const double bnorm = L2norm(b, N);
    if (bnorm == 0)
    {
      // the solution of A x = 0; the relative error is not defined
      std::fill(x, x + N, 0.0);
      *tolerance = 0;
      *limit = 0;
      return 0;
    }
    multiply(SAv, SAi, N, x, r.data());
    for (int i = 0; i < N; i++)
    {
      r[i] = b[i] - r[i];
      // The shadow residual starts equal to r; for a symmetric matrix, such as the one from
      // Fit::store, the two sequences then coincide and the method reduces to conjugate gradients.
      rt[i] = r[i];
      z[i] = r[i] / SAv[i];
    }
    double bkden = 0;
    while (iterations < itmax)
    {
      for (int i = 0; i < N; i++) zt[i] = rt[i] / SAv[i];
      const double bknum = dot(z, rt);
      // No previous bkden exists in the first iteration, so the directions start as the
      // preconditioned residuals.
      if (iterations == 0)
      {
        p = z;
        pt = zt;
      }
      else
      {
        const double bk = bknum / bkden;
        for (int i = 0; i < N; i++)
        {
          p[i] = bk * p[i] + z[i];
          pt[i] = bk * pt[i] + zt[i];
        }
      }
      bkden = bknum;
      // From here z holds A p until the update loop turns it back into the preconditioned
      // residual. For A = 2, b = 4, x = 0: p = 2, z = 4, ak = 8 / 8 = 1 and x becomes 2.
      multiply(SAv, SAi, N, p.data(), z.data());
      const double ak = bknum / dot(z, pt);
      multiplyTransposed(SAv, SAi, N, pt.data(), zt.data());
      for (int i = 0; i < N; i++)
      {
        x[i] += ak * p[i];
        r[i] -= ak * z[i];
        rt[i] -= ak * zt[i];
        z[i] = r[i] / SAv[i];
      }
      const double err = L2norm(r.data(), N) / bnorm;
      *tolerance = err;
      *limit = ++iterations;
      // Reaching the iteration limit also returns 0; only the returned tolerance tells the caller
      // whether the solve converged.
      if (err <= tol) break;
    }
    return 0;
  }
  catch (const std::bad_alloc&)
  {
    return -4;
  }
}

int fit1dCloud(int m, int flags, const double* points, int n, double* control, double* residual)
{
  *residual = 1e-12;
  // This case comes before the zero-extent test, so few points never give -7 here. For n = 5 with
  // ends 0 and 8 the interior values are 2, 4 and 6.
  if (m < n)
  {
    const double* first = control;
    const double* last = control + 3 * (n - 1);
    for (int j = 1; j <= n - 2; j++)
      for (int c = 0; c < 3; c++) control[3 * j + c] = first[c] + (last[c] - first[c]) * (double(j) / (n - 1));
    return 0;
  }
  if (zeroExtent(m, points)) return -7;
  try
  {
    // Fit works on copies, so control keeps its input values if the solve fails. fit_periodic is
    // the only flag read.
    Fit fit(m, n, (flags & fit_periodic) != 0, points, control);
    fit.normalise();
    fit.initialGuess();
    double f = fit.residuals(fit.unknowns, fit.control, fit.res);
    int status = fit.iterate(f);
    if (status < 0) return status;
    for (int j = 0; j < n; j++)
      for (int c = 0; c < 3; c++) control[3 * j + c] = fit.control[3 * j + c] / fit.scale + fit.offset[c];
    *residual = f / fit.scale;
    return 0;
  }
  catch (const std::bad_alloc&)
  {
    return -4;
  }
}

int fitBsplineCurve(kvo context, int m, int flags, const double* points, int n, kvo* curve, double* residual)
{
  *curve = nullptr;
  *residual = 0;
  if (!context) return -2;
  // The order matters: the count and the null pointer are tested before zeroExtent reads the
  // points.
  if (m < 2 || !points || n < 4 || zeroExtent(m, points)) return -7;
  try
  {
    // the kernel's real data: the n + 4 knots, then the n control points
    Vec work(static_cast<std::size_t>(n + 4) + 3 * static_cast<std::size_t>(n));
    // Knots come first and control points directly behind them in one array; for n = 6 that is 10
    // + 18 = 28 doubles.
    for (int i = 0; i < n + 4; i++) work[i] = knot(i, n);
    double* control = work.data() + n + 4;
    for (int c = 0; c < 3; c++)
    {
      // The end control points must be set before the fit, which takes them as given.
      control[c] = points[c];
      control[3 * (n - 1) + c] = points[3 * (m - 1) + c];
    }
    int status = fit1dCloud(m, flags, points, n, control, residual);
    if (status < 0) return status;
    const int header[4] = {0, 3, n, n + 4};
    return KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, header, work.data(), curve);
  }
  catch (const std::bad_alloc&)
  {
    return -4;
  }
}

} // namespace vanex
