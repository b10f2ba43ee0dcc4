// The meridional geometry of a blade row (see MeridionalGeometry.h): m' and offsets,
// streamline and edge-curve splines, edge intersections, spans and angles.
#include "vanex/MeridionalGeometry.h"

#include <cmath>
#include <string>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"
#include "vanex/StreamlineFiles.h"

namespace vanex
{

using namespace fortran_rt;

// t must be in the units of s: m' for the streamlines built in streamline_splines, arc length for
// the curves of edge_curve_spline. The slopes must have been computed over that same parameter.
float CurveSpline::x_at(float t) const { return SPL_EVAL(t, x, xs, s, n); }
float CurveSpline::r_at(float t) const { return SPL_EVAL(t, r, rs, s, n); }
float CurveSpline::dx_at(float t) const { return DSPL_EVAL(t, x, xs, s, n); }
float CurveSpline::dr_at(float t) const { return DSPL_EVAL(t, r, rs, s, n); }

namespace
{

// Copies the 1-based values 1 .. n to single precision for the spline routines. A zero or negative
// n gives an empty vector.
std::vector<float> floats(ConstDoubles v, int n)
{
  std::vector<float> f(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int k = 1; k <= n; k++) f[static_cast<std::size_t>(k - 1)] = static_cast<float>(v(k));
  return f;
}

// Column ia of a streamline table as a view of its first n points.
ConstDoubles column(const Table<double>& t, int ia, int n) { return ConstDoubles(&t(1, ia), n); }

// m' along a polyline: 0 at the first point, then 2 ds / (r(k) + r(k - 1)).
double mprime_step(double x0, double r0, double x1, double r1)
{
  // This is the distance divided by the mean radius, so m' has no unit. From (0, 2) to (0.3, 2)
  // the step is 2 * 0.3 / 4 = 0.15. The two radii must not add up to zero.
  return 2.0 * std::sqrt((r1 - r0) * (r1 - r0) + (x1 - x0) * (x1 - x0)) / (r1 + r0);
}

void spline_slopes(const std::vector<float>& f, std::vector<float>& fs, const std::vector<float>& t, int n,
                   bool discjoint)
{
  fs.assign(f.size(), 0.0f);
  if (discjoint)
    SPL_DISCJOINT(f, fs, t, n);
  else
    SPL_SLOPES(f, fs, t, n, 999.0f, -999.0f);
}

// The span of section ia from a per-section coordinate; equal hub and casing values stop.
double span_of(const std::vector<double>& v, int ia, int n, const char* what)
{
  // The first and last entries are the hub and the casing, so v must be complete before the first
  // call. Equal ends stop the run instead of dividing by zero, and a single section counts as
  // equal ends.
  const double d = std::fabs(v[static_cast<std::size_t>(n - 1)] - v[0]);
  if (d == 0)
    stop_run({{std::string("Span undefined: the hub and casing leading edges have the same ") + what + ":", v[0]}});
  // Gives 0 at the hub and 1 at the casing. Radii 0.2, 0.3 and 0.6 give 0.1 / 0.4 = 0.25 for the
  // middle section.
  return std::fabs(v[static_cast<std::size_t>(ia - 1)] - v[0]) / d;
}

// An offset streamline: copies of the streamline handed to the offset routine, whose m'
// replaces the streamline's.
void offset_streamline(const RunState& s, Meridional& m, int ia, bool hub)
{
  // The routine works on copies and only its m' is stored, so the coordinates and slopes in m stay
  // as they are. Taking pointers from the first row relies on a column lying in one piece in the
  // table.
  const int n = m.nsp[static_cast<std::size_t>(ia - 1)];
  std::vector<double> x(&m.xm(1, ia), &m.xm(1, ia) + n), r(&m.rm(1, ia), &m.rm(1, ia) + n), xs(&m.xslope(1, ia), &m.xslope(1, ia) + n),
      rs(&m.rslope(1, ia), &m.rslope(1, ia) + n), mp(static_cast<std::size_t>(n), 0.0);
  if (hub)
    hub_offset_streamline(mp, x, r, xs, rs, s.hub_offset, n, s.bsf, s.casename_short.view());
  else
    tip_offset_streamline(mp, x, r, xs, rs, s.tip_offset, n, s.bsf, s.nspn, s.casename_short.view());
  for (int k = 1; k <= n; k++) m.mprime(k, ia) = mp[static_cast<std::size_t>(k - 1)];
}

} // namespace

// Builds x and r as splines over the curve's own arc length, which must be computed before the
// slopes that depend on it. An empty curve skips the arc length.
CurveSpline edge_curve_spline(ConstDoubles x, ConstDoubles r, int n)
{
  CurveSpline c;
  c.n = n;
  c.x = floats(x, n);
  c.r = floats(r, n);
  c.s.assign(c.x.size(), 0.0f);
  if (n >= 1) arclength(c.x, c.r, c.s, n);
  spline_slopes(c.x, c.xs, c.s, n, false);
  spline_slopes(c.r, c.rs, c.s, n, false);
  return c;
}

// Copies the input streamlines into m, drops points below rmin and sums m' along the rest. The
// coordinate and m' tables must already have their size; only nsp is sized here.
void streamline_mprime(const RunState& s, Meridional& m)
{
  for (const char* line : {"", "Using x_s and r_s coordinates for streamline from the input file...", "",
                           "Calculating the m_prime coordinates for each streamline...", ""})
    print_list(*line ? std::vector<Item>{line} : std::vector<Item>{});
  const int nspn = s.nspn;
  m.nsp.assign(static_cast<std::size_t>(nspn), 0);
  for (int ia = 1; ia <= nspn; ia++)
  {
    const int n = s.nsp[static_cast<std::size_t>(ia - 1)];
    // The whole streamline is copied first, since the loop below starts at point 2. Places beyond
    // the reduced count keep these input values, so later code must go by m.nsp and not by the
    // input's count.
    for (int k = 1; k <= n; k++)
    {
      m.xm(k, ia) = s.x_s(k, ia);
      m.rm(k, ia) = s.r_s(k, ia);
    }
    m.mprime(1, ia) = 0;
    int o = 0;
    for (int k = 2; k <= n; k++)
    {
      const double x = s.x_s(k, ia), r = s.r_s(k, ia);
      // A kept point moves down by the o points dropped so far. If point 2 is below rmin, it
      // replaces point 1, and point 3 then goes to place 2 with its step measured from input point
      // 2.
      if (r >= s.rmin)
      {
        m.xm(k - o, ia) = x;
        m.rm(k - o, ia) = r;
        m.mprime(k - o, ia) = m.mprime(k - o - 1, ia) + mprime_step(s.x_s(k - 1, ia), s.r_s(k - 1, ia), x, r);
        continue;
      }
      o++;
      print_list({"Radius less than", s.rmin, ", excluding point number", o});
      m.xm(1, ia) = x;
      m.rm(1, ia) = r;
      print_list({"xm(1, ia)", m.xm(1, ia)});
      print_list({"rm(1, ia)", m.rm(1, ia)});
    }
    m.nsp[static_cast<std::size_t>(ia - 1)] = n - o;
    if (o > 0) print_list({"nsp for streamline", ia, "changed from", n, "to", n - o});
    // Only the streamlines between hub and casing are written at this stage.
    if (s.xyzstreamlines_mode && ia > 1 && ia < nspn)
      write_streamline_curves(column(m.xm, ia, n - o), column(m.rm, ia, n - o), n - o, s.bsf,
                              s.casename_short.view(), ia);
  }
}

// Refines the hub streamline to three parts per interval and runs the hub offset on it under the
// name "interpolated". m is const and the resulting m' is dropped, so later steps still work with
// the unrefined hub.
void interpolated_hub_offset(const RunState& s, const Meridional& m)
{
  if (s.hub_offset == 0) return;
  const int n = m.nsp[0];
  // Three hub points give 7 refined ones, the shared ends counted once. Without hub points the
  // count is negative and the routine returns.
  const int nr = 3 * (n - 1) + 1;
  if (nr < 1) return;
  std::vector<double> x(static_cast<std::size_t>(nr)), r(x.size()), mp(x.size(), 0.0), xs(x.size()), rs(x.size()),
      out(x.size(), 0.0);
  x[0] = m.xm(1, 1);
  r[0] = m.rm(1, 1);
  for (int k = 1; k <= n - 1; k++)
  {
    const double x0 = m.xm(k, 1), r0 = m.rm(k, 1);
    const double dx = (m.xm(k + 1, 1) - x0) / 3, dr = m.rm(k + 1, 1) - r0;
    for (int j = 1; j <= 3; j++)
    {
      // Interval k fills places 3k - 2 to 3k, so interval 2 fills 4 to 6. x builds on the entry
      // before it, which is why element 0 is set ahead of the loop.
      const std::size_t i = static_cast<std::size_t>(3 * (k - 1) + j);
      // r follows the straight line between the two hub points. From (0, 1) to (0.3, 1.3) the new
      // points are (0.1, 1.1) and (0.2, 1.2).
      x[i] = x[i - 1] + dx;
      // An interval of equal x steps r by a third of its rise.
      r[i] = dx != 0 ? r0 + dr / (m.xm(k + 1, 1) - x0) * (x[i] - x0) : r0 + j * (dr / 3);
    }
  }
  // m' is summed again on the refined points, because the slopes below need a parameter that
  // matches them.
  for (std::size_t i = 1; i < x.size(); i++) mp[i] = mp[i - 1] + mprime_step(x[i - 1], r[i - 1], x[i], r[i]);
  const std::vector<float> fx = floats(ConstDoubles(x), nr), fr = floats(ConstDoubles(r), nr),
                           fm = floats(ConstDoubles(mp), nr);
  std::vector<float> fxs, frs;
  spline_slopes(fx, fxs, fm, nr, false);
  spline_slopes(fr, frs, fm, nr, false);
  for (std::size_t i = 0; i < x.size(); i++)
  {
    xs[i] = fxs[i];
    rs[i] = frs[i];
  }
  hub_offset_streamline(out, x, r, xs, rs, s.hub_offset, nr, s.bsf, "interpolated");
}

// Computes the slopes of x and r over m', applies the offsets and packs each streamline into a
// CurveSpline. Needs the output of streamline_mprime and must run before edge_intersections.
void streamline_splines(const RunState& s, Meridional& m)
{
  // This one case name switches every streamline to SPL_DISCJOINT slopes. The comparison is exact.
  const bool discjoint = s.casename == "e3c-des";
  const int nspn = s.nspn;
  for (int ia = 1; ia <= nspn; ia++)
  {
    const int n = m.nsp[static_cast<std::size_t>(ia - 1)];
    const std::vector<float> t = floats(column(m.mprime, ia, n), n), x = floats(column(m.xm, ia, n), n),
                             r = floats(column(m.rm, ia, n), n);
    std::vector<float> xs, rs;
    spline_slopes(x, xs, t, n, discjoint);
    spline_slopes(r, rs, t, n, discjoint);
    for (int k = 1; k <= n; k++)
    {
      m.xslope(k, ia) = xs[static_cast<std::size_t>(k - 1)];
      m.rslope(k, ia) = rs[static_cast<std::size_t>(k - 1)];
    }
  }
  print_list({});
  print_list({"hub offset:", s.hub_offset});
  print_list({"tip offset:", s.tip_offset});
  print_list({});
  // The offset routine receives the slopes just stored, so this cannot move above the loop. The
  // streamline splines are built afterwards, so that their parameter is the replaced m'.
  if (s.hub_offset != 0) offset_streamline(s, m, 1, true);
  if (s.tip_offset != 0) offset_streamline(s, m, nspn, false);
  m.streamline.assign(static_cast<std::size_t>(nspn), CurveSpline());
  for (int ia = 1; ia <= nspn; ia++)
  {
    const int n = m.nsp[static_cast<std::size_t>(ia - 1)];
    CurveSpline& c = m.streamline[static_cast<std::size_t>(ia - 1)];
    c.n = n;
    c.s = floats(column(m.mprime, ia, n), n);
    c.x = floats(column(m.xm, ia, n), n);
    c.xs = floats(column(m.xslope, ia, n), n);
    c.r = floats(column(m.rm, ia, n), n);
    c.rs = floats(column(m.rslope, ia, n), n);
  }
}

// Finds where each streamline crosses the leading-edge and trailing-edge curves, and stores m', x
// and r there. The crossing points also go to a file, one record per streamline, and the radii to
// radius_table.
void edge_intersections(const RunState& s, Meridional& m)
{
  const int nspn = s.nspn;
  const std::size_t n = static_cast<std::size_t>(nspn);
  for (std::vector<double>* v : {&m.xle, &m.rle, &m.xte, &m.rte, &m.msle, &m.mste}) v->assign(n, 0.0);
  m.le_curve = edge_curve_spline(s.xLE, s.rLE, s.nle_te);
  m.te_curve = edge_curve_spline(s.xTE, s.rTE, s.nle_te);
  print_list({"xLE    rLE     xTE     rTE"});
  print_list({"Calculating LE x, r points... "});
  struct Edge
  {
    // The references point into m, so its vectors must not be replaced while edges is in use. They
    // get their size before edges is built.
    const CurveSpline& curve;
    double first_radius;
    std::vector<double>&mm, &x, &r;
  };
  // The leading edge has to be first, as its results are the starting values for the trailing
  // edge.
  const Edge edges[2] = {{m.le_curve, s.rLE[0], m.msle, m.xle, m.rle}, {m.te_curve, s.rTE[0], m.mste, m.xte, m.rte}};
  for (int e = 0; e < 2; e++)
  {
    if (e == 1) print_list({"Calculating TE x, r points..."});
    const Edge& edge = edges[e];
    const CurveSpline& c = edge.curve;
    float previous = 0;
    for (int ia = 1; ia <= nspn; ia++)
    {
      const CurveSpline& st = m.streamline[static_cast<std::size_t>(ia - 1)];
      const std::size_t i = static_cast<std::size_t>(ia - 1);
      // t1 starts at the second point's m' for the leading edge and at the leading-edge crossing
      // for the trailing edge, so each streamline needs at least two points.
      float t1 = e == 0 ? static_cast<float>(m.mprime(2, ia)) : static_cast<float>(m.msle[i]);
      // t2 starts from the edge's first radius at the hub and from the neighbouring section's
      // result after that. previous is reset for each edge, so no value passes from one edge to
      // the other.
      float t2 = ia == 1 ? static_cast<float>(edge.first_radius) : previous;
      SPL_INTERSECT(t1, t2, st.x, st.xs, st.r, st.rs, st.s, st.n, c.x, c.xs, c.r, c.rs, c.s, c.n);
      previous = t2;
      edge.mm[i] = t1;
      // The point is read from the streamline at t1, not from the edge curve at t2.
      edge.x[i] = st.x_at(t1);
      edge.r[i] = st.r_at(t1);
    }
  }
  m.radius_table = Table<double>(nspn, 2);
  const std::string name = "LE_TE_intersection." + s.casename_short.trim() + ".dat";
  int unit = open_new_unit(name, Status::Replace, Action::Write);
  UnitCloser closer(unit);
  for (int ia = 1; ia <= nspn; ia++)
  {
    const std::size_t i = static_cast<std::size_t>(ia - 1);
    write_list(unit, {m.xle[i], m.rle[i], m.xte[i], m.rte[i]});
    m.radius_table(ia, 1) = m.rle[i];
    m.radius_table(ia, 2) = m.rte[i];
  }
}

namespace
{

// Returns the first point where the streamline climbs at 45 degrees or more, such as slopes 0.8 in
// r and 0.6 in x. Points count from 1, so 0 is free to mean that none is steep.
int first_steep_point(const Meridional& m, int ia)
{
  for (int k = 1; k <= m.nsp[static_cast<std::size_t>(ia - 1)]; k++)
    if (std::fabs(m.rslope(k, ia)) >= std::fabs(m.xslope(k, ia))) return k;
  return 0;
}

// Both ends count, but a must not exceed b: an interval with falling values matches nothing.
bool between(double a, double v, double b) { return a <= v && v <= b; }

// Finds the intervals that hold the edges and records which coordinate identifies them. The axial
// and non-axial flags are only ever set here, never cleared, and spans_and_angles reads them
// afterwards.
void edge_intervals(const RunState& s, Meridional& m)
{
  const int nspn = s.nspn;
  // Compares the first hub point with the first casing point. Different radii mean an axial inlet
  // and a non-axial outlet; equal radii with different x mean the reverse.
  const bool radius_differs = m.rm(1, 1) != m.rm(1, nspn), x_differs = m.xm(1, 1) != m.xm(1, nspn);
  for (int ia = 1; ia <= nspn; ia++)
  {
    const std::size_t i = static_cast<std::size_t>(ia - 1);
    // Both are reset for each section, and the tests for 0 keep the first match. An edge lying
    // exactly on a joint therefore belongs to the lower interval.
    m.ile = m.ite = 0;
    for (int k = 1; k <= m.nsp[i] - 1; k++)
    {
      const double x0 = m.xm(k, ia), x1 = m.xm(k + 1, ia), r0 = m.rm(k, ia), r1 = m.rm(k + 1, ia);
      if (m.i_slope == 0)
      {
        if (m.ile == 0 && between(x0, m.xle[i], x1)) m.ile = k;
        if (m.ite == 0 && between(x0, m.xte[i], x1)) m.ite = k;
        continue;
      }
      // The leading edge is searched up to the first steep point and the trailing edge from there
      // on, so interval i_slope is open to both.
      if (m.ile == 0 && k <= m.i_slope)
      {
        if (radius_differs)
        {
          // The flag is set as soon as an interval is examined, whether or not it holds the edge.
          m.le_axial = true;
          if (between(x0, m.xle[i], x1)) m.ile = k;
        }
        else if (x_differs)
        {
          m.le_nonaxial = true;
          if (between(r0, m.rle[i], r1)) m.ile = k;
        }
      }
      if (m.ite == 0 && k >= m.i_slope)
      {
        if (radius_differs)
        {
          m.te_nonaxial = true;
          if (between(r0, m.rte[i], r1)) m.ite = k;
        }
        else if (x_differs)
        {
          m.te_axial = true;
          if (between(x0, m.xte[i], x1)) m.ite = k;
        }
      }
    }
    print_list({"ile:", m.ile});
    print_list({"ite:", m.ite});
  }
}

} // namespace

// Replaces the spans of all sections from one chosen coordinate. The leading-edge points of
// edge_intersections must exist, and equal hub and casing values stop the run.
void compute_spans(const RunState& s, Meridional& m, bool radial)
{
  m.span.assign(static_cast<std::size_t>(s.nspn), 0.0);
  for (int ia = 1; ia <= s.nspn; ia++)
    m.span[static_cast<std::size_t>(ia - 1)] =
        radial ? span_of(m.rle, ia, s.nspn, "radius") : span_of(m.xle, ia, s.nspn, "x");
  m.span_set = true;
}

// Needs the slopes and splines of streamline_splines and the crossings of edge_intersections. It
// gives each section its span, its meridional chord and its flow-path angles at both edges.
void spans_and_angles(const RunState& s, Meridional& m)
{
  const int nspn = s.nspn;
  for (int ia = 1; ia <= nspn; ia++)
  {
    // i_slope is one field, not one per section, so edge_intervals and the loop below read the
    // value left by the last streamline.
    m.i_slope = first_steep_point(m, ia);
    print_list({"i_slope", m.i_slope});
  }
  edge_intervals(s, m);
  m.span.assign(static_cast<std::size_t>(nspn), 0.0);
  m.chordm.assign(static_cast<std::size_t>(nspn), 0.0);
  for (int ia = 1; ia <= nspn; ia++)
  {
    const std::size_t i = static_cast<std::size_t>(ia - 1);
    if (m.i_slope != 0)
    {
      // Where the inlet is axial the sections are stacked in radius, so the span is measured in r;
      // otherwise it is measured in x. If neither flag is set, the span keeps its zero and
      // span_set is not touched.
      if (m.le_axial)
      {
        print_list({"Using x values for msLE due to axial flow at LE."});
        m.span[i] = span_of(m.rle, ia, nspn, "radius");
        m.span_set = true;
      }
      else if (m.le_nonaxial)
      {
        print_list({"Using r values for msLE due to non-axial flow at LE."});
        m.span[i] = span_of(m.xle, ia, nspn, "x");
        m.span_set = true;
      }
      if (m.te_axial)
        print_list({"Using x values for msTE due to axial flow at TE."});
      else if (m.te_nonaxial)
        print_list({"Using r values for msTE due to non-axial flow at TE."});
    }
    else
    {
      print_list({"Using x values for msLE due to a purely axial flow."});
      print_list({"Using x values for msTE due to a purely axial flow."});
      m.span[i] = span_of(m.rle, ia, nspn, "radius");
      m.span_set = true;
    }
    print_list({"msle:", m.msle[i]});
    print_list({"mste:", m.mste[i]});
    m.chordm[i] = std::fabs(m.mste[i] - m.msle[i]);
    print_list({"chordm:", m.chordm[i]});
  }
  m.phi_s_in.assign(static_cast<std::size_t>(nspn), 0.0);
  m.phi_s_out.assign(static_cast<std::size_t>(nspn), 0.0);
  // Two passes, so that all inlet angles are printed before the first outlet angle.
  for (int pass = 0; pass < 2; pass++)
    for (int ia = 1; ia <= nspn; ia++)
    {
      const std::size_t i = static_cast<std::size_t>(ia - 1);
      const CurveSpline& c = m.streamline[i];
      const float t = static_cast<float>(pass == 0 ? m.msle[i] : m.mste[i]);
      // Uses a plain quotient and no atan2, so the angle stays within a quarter turn either way
      // and does not show the direction of travel. Equal slopes give 0.785. The stored angle is in
      // radians; only the printed one is divided by dtor.
      const double phi = std::atan(c.dr_at(t) / c.dx_at(t));
      (pass == 0 ? m.phi_s_in : m.phi_s_out)[i] = phi;
      print_list({pass == 0 ? "phi_s_in(ia)" : "phi_s_out(ia)", phi / s.dtor});
    }
}

// Builds a B-spline of value over span and returns its values at the targets, in their order.
// Fewer than two control points stop the run, as there would be no segment; no targets give an
// empty result.
std::vector<double> spanwise_at(const char* what, ConstDoubles span, ConstDoubles value, int n,
                                const std::vector<double>& targets)
{
  if (n < 2)
    stop_run({{std::string(what) + ": a spanwise B-spline needs at least 2 control points:", n}});
  // Each of the n - 1 segments gets 50 samples, so five control points give 200. Joint i > 1 is
  // then sample 50 (i - 1), which is index 99 for joint 3; the lookup of targets on joints depends
  // on this spacing.
  const std::size_t ns = static_cast<std::size_t>(50 * (n - 1));
  std::vector<double> sa(ns), sb(ns), knots(static_cast<std::size_t>(n)), ea(knots.size() + 2), eb(ea.size());
  int nsamples = 0, next = 0;
  spanwise_bspline_points(value, span, n, sa, sb, knots, nsamples, ea, eb, next);
  std::vector<double> out(targets.size(), 0.0);
  if (out.empty()) return out;
  // A target on a segment joint takes the curve's value there.
  for (std::size_t j = 0; j < targets.size(); j++)
    for (int i = 1; i <= n; i++)
      if (targets[j] == knots[static_cast<std::size_t>(i - 1)])
        out[j] = i == 1 ? sa[0] : sa[static_cast<std::size_t>(50 * (i - 1) - 1)];
  // out already holds the curve values for targets that match a joint exactly, so that lookup has
  // to stay ahead of this call.
  spanwise_bspline_values(knots, ea, eb, next, targets, out, static_cast<int>(out.size()), sa);
  return out;
}

} // namespace vanex
