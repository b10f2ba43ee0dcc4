// Dense linear algebra of the library: products, closed-form small systems, Crout LU with
// implicit row scaling, the tridiagonal solve and the cyclic Jacobi eigen-solver.
#include "rq/base/LinearSystem.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

// Per-call work storage: small sizes (the 2-D to homogeneous cases) stay on the stack.
template<class T>
class Scratch
{
public:
  explicit Scratch(int n)
  {
    if (n > inlineSize)
    {
      heap_.resize(static_cast<std::size_t>(n));
      // The pointer is taken after the only resize, so it cannot go stale.
      data_ = heap_.data();
    }
  }
  // A copied data_ would still point into the inline array of the source object, hence no copying.
  Scratch(Scratch const&) = delete;
  Scratch& operator=(Scratch const&) = delete;

  T& operator[](int i) { return data_[i]; }
  T* Data() { return data_; }

private:
  static constexpr int inlineSize = 16;
  // Left uninitialized for small n, while the vector zeroes its elements; users must write an
  // entry before they read it.
  T inline_[inlineSize];
  std::vector<T> heap_;
  T* data_ = inline_;
};

// The Jacobi rotation of one pair of entries.
inline void Rotate(double& x, double& y, double s, double rho)
{
  // Both old values are needed in both results. Since s * rho = 1 - c, the two lines equal c * x -
  // s * y and s * x + c * y, written as small corrections to limit rounding: s = 0.6, c = 0.8, rho
  // = 1/3 turn (1, 0) into (0.8, 0.6).
  double const g = x;
  double const h = y;
  x = g - s * (h + g * rho);
  y = h + s * (g - h * rho);
}

// One Jacobi rotation that zeroes a(p, q) (g = 100 |a(p, q)|): the eigenvalue estimates
// and their corrections move by the same amount, and the rotation is applied to the upper
// triangle of a and to the eigenvector columns p and q (matrices by columns).
void JacobiRotation(double* a, double* v, int n, int p, int q, double g, double* lambda, double* zeta)
{
  auto A = [a, n](int i, int j) -> double& { return a[i + j * n]; };
  double const apq = A(p, q);
  double h = lambda[q] - lambda[p];
  double t;
  // When g is lost in rounding against h, the tangent is apq / h to working precision, and
  // squaring a huge theta is avoided. Otherwise t is the smaller root of t * t + 2 * theta * t - 1
  // = 0, so the angle is at most 45 degrees. The caller passes only non-zero apq. For the matrix
  // (2, 1; 1, 2), t is 1 and the estimates become 1 and 3.
  if (std::fabs(h) + g == std::fabs(h))
    t = apq / h;
  else
  {
    double const theta = 0.5 * h / apq;
    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
    if (theta < 0.0)
      t = -t;
  }
  double const c = 1.0 / std::sqrt(1.0 + t * t);
  double const s = t * c;
  double const rho = s / (1.0 + c);
  h = t * apq;
  zeta[p] -= h;
  zeta[q] += h;
  lambda[p] -= h;
  lambda[q] += h;
  A(p, q) = 0.0;
  for (int j = 0; j < p; j++)
    Rotate(A(j, p), A(j, q), s, rho);
  // Between p and q the entry (j, p) lies below the diagonal, so its mirror (p, j) is used; the
  // next loop mirrors both entries. The lower triangle is never updated.
  for (int j = p + 1; j < q; j++)
    Rotate(A(p, j), A(j, q), s, rho);
  for (int j = q + 1; j < n; j++)
    Rotate(A(p, j), A(q, j), s, rho);
  for (int j = 0; j < n; j++)
    Rotate(v[j + p * n], v[j + q * n], s, rho);
}

} // namespace

void LinearSystem::MatrixMatrix_Multiply(double* c, int cRowStride, int cColStride,
                                         double const* a, int aRowStride, int aInnerStride,
                                         double const* b, int bInnerStride, int bColStride,
                                         int m, int n, int p)
{
  // The output must not overlap a or b, as entries are stored while later sums still read the
  // inputs. The strides select the layout: a row stride of 1 with an inner stride of m reads a by
  // columns. With n = 0 the result is filled with zeros.
  for (int i = 0; i < m; i++)
    for (int j = 0; j < p; j++)
    {
      double sum = 0.0;
      for (int k = 0; k < n; k++)
        sum += a[i * aRowStride + k * aInnerStride] * b[k * bInnerStride + j * bColStride];
      c[i * cRowStride + j * cColStride] = sum;
    }
}

void LinearSystem::MatrixVector_Multiply(double* y, int yStride, double const* a,
                                         double const* x, int m, int n, int xStride)
{
  // Here the matrix is packed by rows, unlike the column storage of the LU and eigenvalue
  // routines. y must not overlap a or x.
  for (int i = 0; i < m; i++)
  {
    double sum = 0.0;
    for (int k = 0; k < n; k++)
      sum += a[i * n + k] * x[k * xStride];
    y[i * yStride] = sum;
  }
}

void LinearSystem::Transpose(double* a, int n)
{
  for (int j = 1; j < n; j++)
    for (int i = 0; i < j; i++)
      std::swap(a[i + j * n], a[j + i * n]);
}

// On success out holds the unscaled cofactors and d the reciprocal of the determinant; the caller
// multiplies the two. For diag(2, 4), out is diag(4, 2) and d is 1/8, which gives diag(0.5, 0.25).
// On failure d holds the determinant itself and out is untouched. The entries are read first, so
// out may be m.
bool LinearSystem::Invert_2x2(double const m[][3], double out[][3], double* d)
{
  double const m00 = m[0][0], m01 = m[0][1], m10 = m[1][0], m11 = m[1][1];
  double const det = m00 * m11 - m10 * m01;
  *d = det;
  double const eps = Tolerance::DivideByZero_;
  if (std::fabs(det) <= eps * eps)
    return false;
  out[0][0] = m11;
  out[0][1] = -m01;
  out[1][0] = -m10;
  out[1][1] = m00;
  *d = 1.0 / det;
  return true;
}

bool LinearSystem::Invert_3x3(double const m[3][3], double out[3][3], double* d)
{
  double const m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
  double const m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
  double const m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
  // The third row of cofactors comes first because it also yields the determinant, by expansion
  // along the third column of m. It is therefore already overwritten when the function fails. As
  // in Invert_2x2, success leaves out unscaled and the reciprocal in d.
  out[2][0] = m10 * m21 - m20 * m11;
  out[2][1] = m20 * m01 - m00 * m21;
  out[2][2] = m00 * m11 - m10 * m01;
  double const det = out[2][0] * m02 + out[2][1] * m12 + out[2][2] * m22;
  *d = det;
  double const eps = Tolerance::DivideByZero_;
  if (std::fabs(det) <= eps * eps)
    return false;
  // out[i][j] is the cofactor of element (j, i).
  out[0][0] = m11 * m22 - m12 * m21;
  out[0][1] = m02 * m21 - m01 * m22;
  out[0][2] = m01 * m12 - m02 * m11;
  out[1][0] = m12 * m20 - m10 * m22;
  out[1][1] = m00 * m22 - m02 * m20;
  out[1][2] = m02 * m10 - m00 * m12;
  *d = 1.0 / det;
  return true;
}

bool LinearSystem::Solve_2x2(double const m[2][2], double const b[2], double x[2])
{
  double const det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  double const eps2 = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  if (std::fabs(det) <= eps2 * eps2)
    return false;
  // The copies let x and b be the same array.
  double const b0 = b[0], b1 = b[1];
  x[0] = (b0 * m[1][1] - m[0][1] * b1) / det;
  x[1] = (m[0][0] * b1 - m[1][0] * b0) / det;
  return true;
}

// Row i reads a[i] * u[i-1] + b[i] * u[i] + c[i] * u[i+1] = r[i]; a[0] and c[n-1] are never read.
// Rows are not exchanged, so a zero pivot ends the solve even if the matrix is invertible, as with
// a zero first diagonal entry.
bool LinearSystem::Solve_TriDiagonal(double const* c, double const* b, double const* a,
                                     double const* r, int n, double* u)
{
  if (n < 1)
    return false;
  std::vector<double> beta;
  std::vector<double> gamma;
  try
  {
    beta.resize(static_cast<std::size_t>(n));
    gamma.resize(static_cast<std::size_t>(n));
  }
  catch (std::bad_alloc const&)
  {
    return false;
  }
  beta[0] = b[0];
  if (beta[0] == 0.0)
    return false;
  gamma[0] = n > 1 ? c[0] / beta[0] : 0.0;
  for (int i = 1; i < n; i++)
  {
    beta[i] = b[i] - a[i] * gamma[i - 1];
    if (beta[i] == 0.0)
      return false;
    if (i < n - 1)
      gamma[i] = c[i] / beta[i];
  }
  // The solution is first written here, after every pivot has passed, so a failed call leaves u
  // unchanged. r[i] is read before u[i] is stored, so u may be r.
  u[0] = r[0] / beta[0];
  for (int i = 1; i < n; i++)
    u[i] = (r[i] - a[i] * u[i - 1]) / beta[i];
  for (int i = n - 2; i >= 0; i--)
    u[i] -= gamma[i] * u[i + 1];
  return true;
}

// Replaces a, stored by columns, with both factors: U on and above the diagonal, L below it with
// an implied unit diagonal. d ends as +1 or -1, the sign of the row exchanges, and pivot[j] is the
// row exchanged with row j at step j. A row of zeros returns false before a is changed.
bool LinearSystem::Factor_LUD(double* a, int* pivot, int n, double* d)
{
  auto A = [a, n](int i, int j) -> double& { return a[i + j * n]; };
  *d = 1.0;
  Scratch<double> scale(n);
  for (int i = 0; i < n; i++)
  {
    double largest = 0.0;
    for (int j = 0; j < n; j++)
      largest = std::fmax(largest, std::fabs(A(i, j)));
    if (largest == 0.0)
      return false;
    // Scaling makes pivot candidates comparable between rows: for rows (1, 1000) and (1, 1) the
    // first column gives 0.001 and 1, so the second row is chosen.
    scale[i] = 1.0 / largest;
  }
  for (int j = 0; j < n; j++)
  {
    for (int i = 0; i < j; i++)
    {
      double sum = A(i, j);
      for (int k = 0; k < i; k++)
        sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
    }
    double largest = 0.0;
    int pivotRow = j;
    for (int i = j; i < n; i++)
    {
      double sum = A(i, j);
      for (int k = 0; k < j; k++)
        sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
      double const candidate = scale[i] * std::fabs(sum);
      if (candidate >= largest) // the later of equal candidates wins
      {
        largest = candidate;
        pivotRow = i;
      }
    }
    if (pivotRow != j)
    {
      // Whole rows are exchanged, including the multipliers of L already stored in earlier
      // columns.
      for (int k = 0; k < n; k++)
        std::swap(A(pivotRow, k), A(j, k));
      *d = -*d;
      // The displaced row keeps its scale factor; the entry of row j is not needed again, as later
      // columns search only below it.
      scale[pivotRow] = scale[j];
    }
    pivot[j] = pivotRow;
    double reciprocal;
    if (A(j, j) == 0.0)
    {
      // An exact zero pivot is replaced so that the elimination can finish, hence true does not
      // prove that the matrix is invertible. For (1, 1; 1, 1) the second pivot becomes 1e-20 and
      // Determinant yields -1e-20.
      A(j, j) = 1e-20;
      reciprocal = 1e20;
    }
    else
      reciprocal = 1.0 / A(j, j);
    if (j < n - 1)
      for (int i = j + 1; i < n; i++)
        A(i, j) *= reciprocal;
  }
  return true;
}

void LinearSystem::Solve_LUD(double const* a, int const* pivot, int n, double* b)
{
  auto A = [a, n](int i, int j) { return a[i + j * n]; };
  int first = -1; // the first row with a non-zero right-hand side
  for (int i = 0; i < n; i++)
  {
    // The exchanges are replayed in factoring order during forward substitution; pivot[i] is never
    // less than i, so solved entries stay in place.
    int const p = pivot[i];
    double s = b[p];
    b[p] = b[i];
    if (first >= 0)
      for (int k = first; k < i; k++)
        s -= A(i, k) * b[k];
    else if (s != 0.0)
      first = i;
    b[i] = s;
  }
  for (int i = n - 1; i >= 0; i--)
  {
    double s = b[i];
    for (int k = i + 1; k < n; k++)
      s -= A(i, k) * b[k];
    b[i] = s / A(i, i);
  }
}

bool LinearSystem::Determinant(double* a, int n, double* d)
{
  Scratch<int> pivot(n);
  if (!Factor_LUD(a, pivot.Data(), n, d))
  {
    *d = 0.0;
    return false;
  }
  // The determinant is the exchange sign times the diagonal of U. The caller's matrix has been
  // overwritten by its factors.
  for (int i = 0; i < n; i++)
    *d *= a[i + i * n];
  return true;
}

bool LinearSystem::Invert(double* a, int n, double* out)
{
  Scratch<int> pivot(n);
  double d;
  if (!Factor_LUD(a, pivot.Data(), n, &d))
    return false;
  for (int k = 0; k < n; k++)
  {
    // Each unit vector is solved in place as one column of the inverse. out must not overlap a,
    // whose factors are read for every column.
    double* column = out + k * n;
    for (int i = 0; i < n; i++)
      column[i] = i == k ? 1.0 : 0.0;
    Solve_LUD(a, pivot.Data(), n, column);
  }
  return true;
}

bool LinearSystem::Symmetric_Compute_EigenVectors(double* a, int n, double* eigenvalues,
                                                  double* eigenvectors, int* rotations)
{
  auto A = [a, n](int i, int j) -> double& { return a[i + j * n]; };
  double* lambda = eigenvalues;
  Scratch<double> beta(n);
  Scratch<double> zeta(n);
  for (int p = 0; p < n; p++)
  {
    for (int q = 0; q < n; q++)
      eigenvectors[p + q * n] = p == q ? 1.0 : 0.0;
    // beta keeps the diagonal as of the start of a sweep and zeta sums the changes made during it.
    // Rebuilding lambda from the two after each sweep limits the rounding gathered by many small
    // updates.
    beta[p] = lambda[p] = A(p, p);
    zeta[p] = 0.0;
  }
  *rotations = 0;
  for (int sweep = 1; sweep <= 50; sweep++)
  {
    double sigma = 0.0;
    for (int p = 0; p < n - 1; p++)
      for (int q = p + 1; q < n; q++)
        sigma += std::fabs(A(p, q));
    if (sigma == 0.0)
      return true;
    // The first three sweeps skip small entries to spend rotations on the large ones: with n = 3
    // and sigma = 9, entries up to 0.2 wait.
    double const threshold = sweep < 4 ? 0.2 * sigma / (double(n) * double(n)) : 0.0;
    for (int p = 0; p < n - 1; p++)
      for (int q = p + 1; q < n; q++)
      {
        double const g = 100.0 * std::fabs(A(p, q));
        if (sweep > 4 && std::fabs(lambda[p]) + g == std::fabs(lambda[p]) &&
            std::fabs(lambda[q]) + g == std::fabs(lambda[q]))
          A(p, q) = 0.0; // negligible against both diagonal entries
        else if (std::fabs(A(p, q)) > threshold)
        {
          JacobiRotation(a, eigenvectors, n, p, q, g, lambda, zeta.Data());
          ++*rotations;
        }
      }
    for (int p = 0; p < n; p++)
    {
      beta[p] += zeta[p];
      lambda[p] = beta[p];
      zeta[p] = 0.0;
    }
  }
  ErrorLoggerBase::LogError(CharString("LinearSystem::Symmetric_Compute_EigenVectors:  Too many iterations!\n"));
  return false;
}

void LinearSystem::Sort_EigenVectors(double* eigenvalues, double* eigenvectors, int n)
{
  // Selection sort into descending order, moving each eigenvector column with its value: 1, 3, 2
  // becomes 3, 1, 2 and then 3, 2, 1. Among equal values the later one is taken.
  for (int i = 0; i < n - 1; i++)
  {
    int largestAt = i;
    double largest = eigenvalues[i];
    for (int j = i + 1; j < n; j++)
      if (eigenvalues[j] >= largest)
      {
        largest = eigenvalues[j];
        largestAt = j;
      }
    if (largestAt != i)
    {
      std::swap(eigenvalues[i], eigenvalues[largestAt]);
      for (int k = 0; k < n; k++)
        std::swap(eigenvectors[k + i * n], eigenvectors[k + largestAt * n]);
    }
  }
}

} // namespace RQ
