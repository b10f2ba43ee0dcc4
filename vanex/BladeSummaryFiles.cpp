// The blade section data file, the cascade file and the mean-line section files (see
// BladeSummaryFiles.h).
#include "vanex/BladeSummaryFiles.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// The caller owns the returned unit; the writers below hand it to a UnitCloser straight away, so
// it is closed on leaving their scope.
int open_replaced(const std::string& name)
{
  return open_new_unit(FixedText<80>(name).trim(), Status::Replace, Action::Write);
}

// A text right-aligned in w columns (cut to its first w characters), then b blanks.
std::string field(const std::string& text, std::size_t w, std::size_t b)
{
  // For example, "chord [mm]" has 10 characters and gets 3 blanks in front in a field of 13, while
  // a text as wide as its field gets none.
  std::string f = text.size() >= w ? text.substr(0, w) : std::string(w - text.size(), ' ') + text;
  return f + std::string(b, ' ');
}

// Length and area label the columns of the section table; volume labels the closing total.
struct UnitWords
{
  std::string length, area, volume;
};

// Trailing blanks do not matter, but case and leading blanks do. An unknown code returns false and
// leaves words as it was.
bool unit_words(std::string_view tag, UnitWords& words)
{
  const std::string t(trim_right(tag));
  if (t == "mm")
    words = {"[mm]", "[mm^2]", "[mm^3]"};
  else if (t == "cm")
    words = {"[cm]", "[cm^2]", "[cm^3]"};
  else if (t == "m" || t == "m)")
    words = {"[ m]", "[ m^2]", "[m^3]"};
  else
    return false;
  return true;
}

// The one width column is named after the throat label of the last section only: "le" gives LE,
// "te" gives TE, and both "btween" and "none" give WT.
std::string section_data_header(const UnitWords& u, const ThroatLabel& last)
{
  const std::string width = last == "le" ? "(r*delta_theta)LE" : last == "te" ? "(r*delta_theta)TE" : "(r*delta_theta)WT";
  std::string h = field("section", 7, 2) + field("span", 4, 11);
  for (const char* angle : {"betaZ*le(deg)", "betaZ*te(deg)", "betaM*le(deg)", "betaM*te(deg)"}) h += field(angle, 14, 3);
  h += field("chord " + u.length, 13, 1) + field("sweep", 6, 5) + field("lean", 6, 5) + field("area" + u.area, 13, 2);
  h += field("lethk " + u.length, 10, 2) + field("tethk " + u.length, 10, 1) + field("throat " + u.length, 11, 2);
  h += field(width, 17, 2) + field("Geom Zweifel", 12, 2) + field("le/te/btween/none", 17, 0);
  return h;
}

} // namespace

void write_blade_section_data(const Table<double>& section_data, int n, int /*values*/,
                              fortran_rt::Array1<const ThroatLabel> throat_location, std::string_view casename,
                              std::string_view units_tag)
{
  int unit = open_replaced("blade_section_data." + std::string(trim_right(casename)) + ".dat");
  UnitCloser closer(unit);
  write_list(unit, {trim_right(casename)});
  write_list(unit, {"Blade sections Data:"});
  write_list(unit, {"---------------------"});
  write_record(unit, "");
  UnitWords words;
  if (n >= 1)
  {
    // The unit is looked up only when there are sections, so n = 0 leaves a file of just the
    // preamble, whatever the unit code.
    if (!unit_words(units_tag, words))
      stop_run({{"Error in Blade scaling factor ..."}, {"Check the Scaling factor in the input file ..."}});
    write_record(unit, section_data_header(words, throat_location(n)));
  }
  for (int j = 1; j <= n; j++)
  {
    // The item order must match the format: the section number, 14 values split as 1 + 4 + 8 + 1
    // over the real fields, then the label, 16 items in all.
    std::vector<Item> items{j};
    for (int v = 1; v <= 14; v++) items.emplace_back(section_data(v, j));
    items.emplace_back(throat_location(j));
    write_formatted(unit, "(1X,I3,4X,F11.8,4X,4(F14.8,3X),3X,8(F11.8,1X),7X,F11.8,4X,A5)", items);
  }
  // Value 15 is kept out of the rows; only the entry of the last section is read, as the total.
  if (n >= 1)
    write_list(unit, {"Total Volume of the blade =", section_data(15, n), words.volume});
}

// The pitch is the same for the whole row and is repeated on each line. F19.16 leaves two places
// before the point, so 100 or -10 no longer fits, nor does a section number above 99 in I2.
void write_cascade_nondim(ConstDoubles msle, ConstDoubles mste, ConstDoubles mblade_le, ConstDoubles mblade_te,
                          ConstDoubles chord, double pitch, int n, int bladerow, std::string_view casename)
{
  int unit = open_replaced("cascade_nondim." + std::string(trim_right(casename)) + ".dat");
  UnitCloser closer(unit);
  write_list(unit, {trim_right(casename)});
  write_list(unit, {"Blade row:", bladerow});
  write_list(unit, {"Non-dimensional quantities:"});
  write_list(unit, {"section    m'sLE             m'sTE              m'blade_LE          m'blade_TE            chord"
                    "             pitch          "});
  for (int j = 1; j <= n; j++)
    write_formatted(unit, "(I2,2X,6(F19.16,1X))",
                    {j, msle(j), mste(j), mblade_le(j), mblade_te(j), chord(j), pitch});
}

void write_meanline_sec_csv(const Table<double>& X, const Table<double>& Y, const Table<double>& Z, int np, int nsec,
                            int m, double s, std::string_view casename)
{
  // The averaged points fill places 5 to m, so m = 6 gives the two points that one slope needs.
  // The test runs before any file is opened.
  if (m < 6)
    stop_run({{"Too few outline points for the mean line:", np}});
  // These are float constants widened to double, so 0.04f is not the double 0.04; dropping the
  // suffix would change the last digits written.
  const std::array<double, 4> steps = {0.04f, 0.05f, 0.06f, 0.07f};
  for (int i = 1; i <= nsec; i++)
  {
    std::vector<std::array<double, 3>> G(static_cast<std::size_t>(m + 5));  // G[1..m + 4]
    for (int k = 5; k <= m; k++)
      for (int c = 0; c < 3; c++)
      {
        const Table<double>& P = c == 0 ? X : c == 1 ? Y : Z;
        // Both indices lie k - 1 points away from m + 1, the leading edge, one on each surface.
        // With np = 13 and m = 6, k = 5 averages points 3 and 11, and k = 6 averages points 2 and
        // 12.
        G[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = s * (P(m + 2 - k, i) + P(m + k, i)) / 2;
      }
    auto slopes = [&](int a, int b, double& ty, double& tz) {
      const double dx = G[b][0] - G[a][0];
      // The tangent of the arc tangent gives the quotient back, but for a zero dx with a nonzero
      // difference it yields a very large finite slope instead of infinity. The cast rounds the
      // difference to float before the division and so affects the digits written.
      ty = std::tan(std::atan(static_cast<float>(G[b][1] - G[a][1]) / dx));
      tz = std::tan(std::atan(static_cast<float>(G[b][2] - G[a][2]) / dx));
    };
    double ty = 0, tz = 0;
    slopes(5, 6, ty, tz);
    // Runs downward because each point continues from the one after it. The x values are set from
    // the leading edge, 0.04 ahead for k = 4 to 0.07 for k = 1 before scaling, while y and z
    // follow the slope of the first averaged segment.
    for (int k = 4; k >= 1; k--)
    {
      std::array<double, 3>& g = G[static_cast<std::size_t>(k)];
      const std::array<double, 3>& next = G[static_cast<std::size_t>(k + 1)];
      g[0] = s * (X(m + 1, i) - steps[static_cast<std::size_t>(4 - k)]);
      g[1] = next[1] + (g[0] - next[0]) * ty;
      g[2] = next[2] + (g[0] - next[0]) * tz;
    }
    // The slopes are taken again from the last averaged segment, as those of the leading end are
    // still held here.
    slopes(m - 1, m, ty, tz);
    for (int k = m + 1; k <= m + 4; k++)
    {
      std::array<double, 3>& g = G[static_cast<std::size_t>(k)];
      const std::array<double, 3>& prev = G[static_cast<std::size_t>(k - 1)];
      // Measured from the last outline point, the trailing edge: 0.04 beyond it for k = m + 1 up
      // to 0.07 for k = m + 4.
      g[0] = s * (X(np, i) + steps[static_cast<std::size_t>(k - m - 1)]);
      g[1] = prev[1] + (g[0] - prev[0]) * ty;
      g[2] = prev[2] + (g[0] - prev[0]) * tz;
    }
    int unit = open_replaced("meanline.sec" + std::to_string(i) + "." + std::string(trim_right(casename)) + ".dat");
    UnitCloser closer(unit);
    for (int k = 1; k <= m + 4; k++)
    {
      const std::array<double, 3>& g = G[static_cast<std::size_t>(k)];
      write_list(unit, {g[0], g[1], g[2]});
    }
  }
  print_list({});
}

} // namespace vanex
