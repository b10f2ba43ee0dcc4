// The 29-point Gauss-Legendre rule on [-1, 1], abscissas ascending, each value the
// nearest single-precision number; the middle abscissa is held as 2e-16. Written by
// tools/gauss29 (see its README.md); do not edit by hand.
#include "vanex/GaussRule29.h"

namespace vanex
{
namespace gauss29
{

const float abscissa[points] = {
  -0.9966794f,
  -0.9825455f,
  -0.9572856f,
  -0.92118025f,
  -0.8746378f,
  -0.8181855f,
  -0.75246286f,
  -0.67821455f,
  -0.5962818f,
  -0.507593f,
  -0.41315287f,
  -0.31403163f,
  -0.21135229f,
  -0.10627823f,
  2e-16f,
  0.10627823f,
  0.21135229f,
  0.31403163f,
  0.41315287f,
  0.507593f,
  0.5962818f,
  0.67821455f,
  0.75246286f,
  0.8181855f,
  0.8746378f,
  0.92118025f,
  0.9572856f,
  0.9825455f,
  0.9966794f,
};

const float weight[points] = {
  0.008516904f,
  0.019732084f,
  0.030740492f,
  0.041402064f,
  0.051594827f,
  0.061203092f,
  0.070117936f,
  0.07823833f,
  0.085472256f,
  0.091737755f,
  0.09696384f,
  0.10109127f,
  0.10407331f,
  0.105876155f,
  0.106479384f,
  0.105876155f,
  0.10407331f,
  0.10109127f,
  0.09696384f,
  0.091737755f,
  0.085472256f,
  0.07823833f,
  0.070117936f,
  0.061203092f,
  0.051594827f,
  0.041402064f,
  0.030740492f,
  0.019732084f,
  0.008516904f,
};

} // namespace gauss29
} // namespace vanex
