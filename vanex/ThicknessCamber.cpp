// The default section's point-wise thickness distribution and its camber line (see
// AirfoilDefinitions.h).
#include <cmath>

#include "vanex/AirfoilDefinitions.h"

namespace vanex
{

namespace
{

// One elliptical end cap of half-thickness e, end slope s (towards the maximum) and
// ratio: its offset c and its length.
struct EndCap
{
  float c, length;
};

EndCap end_cap(float s, float e, float ratio)
{
  float c = s * e * ratio * ratio;
  return EndCap{c, std::sqrt(c * c + e * e * ratio * ratio) - c};
}

// Half-thickness on an end ellipse at offset z from its centre; 0 where rounding puts
// the point past the ellipse's tip.
float ellipse(float C, float z, float ratio)
{
  float q = C * C - z * z;
  return q > 0.0f ? std::sqrt(q) / ratio : 0.0f;
}

} // namespace

void thickness_distribution(int i, float u, float& y, float lethk, float tethk, float tmax, float umax,
                            float le_ratio, float te_ratio, float multiplier, float& past_max, float& u_short,
                            int& i_short, int& state, int& i_long)
{
  float hle = lethk / 2.0f, hte = tethk / 2.0f, hm = tmax / 2.0f;
  bool le_long = umax >= 0.5f;
  float L = le_long ? umax : 1.0f - umax;
  float S = 1.0f - L;
  float hl = le_long ? hle : hte;
  float hs = le_long ? hte : hle;

  // Long side y = hl + k1 F - k3 F^3; short side y = hm + w G^2 + d G^3.
  float k1 = 3.0f * (hm - hl) / (2.0f * L);
  float k3 = (hm - hl) / (2.0f * L * L * L);
  float w = -3.0f * (hm - hl) / (2.0f * L * L);
  float d = 3.0f * (hm - hl) / (2.0f * S * L * L) - (hm - hs) / (S * S * S);
  float slope_long = k1;
  float slope_short = -(2.0f * w * S + 3.0f * d * S * S);
  EndCap le = end_cap(le_long ? slope_long : slope_short, hle, le_ratio);
  EndCap te = end_cap(le_long ? slope_short : slope_long, hte, te_ratio);

  float D = (1.0f + le.length + te.length) * u - le.length;
  if (u == 0.0f)
  {
    state = 10;
    u_short = 100.0f;
  }
  if (D <= 0.0f)
  {
    float C = le.c + le.length;
    y = ellipse(C, le.length - C + D, le_ratio);
    i_short = 0;
    i_long = 0;
  }
  else if (D < 1.0f)
  {
    float F = le_long ? D : 1.0f - D;
    if (F < L)
    {
      y = (hl + k1 * F - k3 * (F * F * F)) * (1.0f + multiplier);
      i_long = i;
      i_short = 0;
    }
    else
    {
      float G = F - L;
      y = (hm + w * (G * G) + d * (G * G * G)) * (1.0f + multiplier);
      i_long = 0;
      if (state == 10)
      {
        past_max = G;
        u_short = u;
        i_short = i;
        state = 20;
      }
      else
        i_short = 0;
    }
  }
  else
  {
    if (D < 1.0f + te.length)
    {
      float C = te.c + te.length;
      y = ellipse(C, D - 1.0f - te.length + C, te_ratio);
    }
    else
      y = 0.0f;
    i_short = 0;
    i_long = 0;
  }
}

void sect1_camber(float u, float& camber, float& slope, float sinl, float sext, float q, float r)
{
  float a1 = std::atan(sinl), a2 = std::atan(sext);
  float x1 = q * std::cos(a1), y1 = q * std::sin(a1);
  float x2 = 1.0f - r * std::cos(a2), y2 = -r * std::sin(a2);
  float L = x2 - x1;
  if (u <= x1)
  {
    camber = sinl * u;
    slope = sinl;
  }
  else if (u >= x2)
  {
    camber = -(1.0f - u) * sext;
    slope = sext;
  }
  else
  {
    float X = u - x1;
    float c3 = (sinl + sext - 2.0f * (y2 - y1) / L) / (L * L);
    float c2 = (y2 - y1 - sinl * L - c3 * (L * L * L)) / (L * L);
    camber = y1 + sinl * X + c2 * (X * X) + c3 * (X * X * X);
    slope = sinl + 2.0f * c2 * X + 3.0f * c3 * (X * X);
  }
}

} // namespace vanex
