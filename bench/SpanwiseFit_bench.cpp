// Time of the blade plug-in's section fit: a closed section of 1000 points (an ellipse of
// axes 1 and 0.3 with a bend, wrapped on the cylinder of radius 2 about the x axis, as a
// blade section lies on its stream surface) fitted as ordered and periodic into a cubic
// B-spline curve of 33 control points by fitBsplineCurve, kernel curve included. One line
// each:
//   fit       wall time of one fit (best of 3 runs) and the fit residual it returns
//   deviation the largest distance from a point to the fitted curve (closest of 20000
//             samples of the curve), relative to the section's chord
//
//   SpanwiseFit_bench      every figure
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kelvane/kelvane.h"
#include "vanex/SpanwiseFit.h"

int main()
{
  const int m = 1000, n = 33;
  const double pi = std::acos(-1.0);
  std::vector<double> pts;
  for (int k = 0; k < m; k++)
  {
    double s = 2 * pi * k / (m - 1);
    double x = std::cos(s), y = 0.3 * std::sin(s) + 0.1 * (1 - x * x), a = y / 2.0;
    pts.insert(pts.end(), {x, 2.0 * std::cos(a), 2.0 * std::sin(a)});
  }
  kvo context = nullptr;
  if (KV_open(&context) != KV_SUCCESS) return 1;
  KV_setOutLevel(context, 0);

  double best = 1e300, residual = 0;
  kvo curve = nullptr;
  for (int run = 0; run < 3; run++)
  {
    auto t0 = std::chrono::steady_clock::now();
    int status = vanex::fitBsplineCurve(context, m, vanex::fit_ordered | vanex::fit_periodic, pts.data(), n, &curve,
                                        &residual);
    auto t1 = std::chrono::steady_clock::now();
    if (status != 0)
    {
      std::printf("fit failed with status %d\n", status);
      return 1;
    }
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  std::printf("fit        %d points, %d control points: %.3f s, residual %.3e\n", m, n, best, residual);

  std::vector<double> samples;
  for (int i = 0; i <= 20000; i++)
  {
    double t = (n - 3) * i / 20000.0, v[9];
    KV_evaluate(curve, &t, v);
    samples.insert(samples.end(), v, v + 3);
  }
  double worst = 0;
  for (int k = 0; k < m; k++)
  {
    double closest = 1e300;
    for (std::size_t i = 0; i < samples.size(); i += 3)
    {
      double dx = samples[i] - pts[3 * k], dy = samples[i + 1] - pts[3 * k + 1], dz = samples[i + 2] - pts[3 * k + 2];
      closest = std::min(closest, dx * dx + dy * dy + dz * dz);
    }
    worst = std::max(worst, std::sqrt(closest));
  }
  std::printf("deviation  largest point distance / chord: %.3e\n", worst / 2.0);
  KV_close(context);
  return 0;
}
