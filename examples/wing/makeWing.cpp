// makeWing: the sample wing model of the potential-flow example (WingModel.h), made
// through the kernel layer and saved in its own model format.
//
//   makeWing <model.kvm> [thickness [box face edge]]
//
// The thickness of the four-digit sections is a fraction of the chord (default 0.12); the
// box faces' edge length is in chords (default WingShape's, 3.5; 0 keeps the far-field
// box's own). An existing file is replaced. Exit status 0, or 1 with a message on
// standard error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVModel.h"
#include "WingModel.h"

using namespace VARN::Kelvane;

int main(int argc, char** argv)
{
  if (argc < 2 || argc > 4)
  {
    std::fprintf(stderr, "usage: makeWing <model.kvm> [thickness [box face edge]]\n");
    return 1;
  }
  wing::WingShape shape;
  shape.thickness = argc >= 3 ? std::atof(argv[2]) : 0.12;
  if (!(shape.thickness > 0 && shape.thickness < 0.5))
  {
    std::fprintf(stderr, "makeWing: the thickness must lie between 0 and 0.5 of the chord, not %s\n", argv[2]);
    return 1;
  }
  if (argc == 4)
  {
    char* end = nullptr;
    const double edge = std::strtod(argv[3], &end);
    if (end == argv[3] || *end != '\0' || !(edge >= 0 && edge < 1e3))
    {
      std::fprintf(stderr, "makeWing: the box faces' edge must be a length in chords of at least 0, not %s\n",
                   argv[3]);
      return 1;
    }
    shape.boxTessellation[0] = edge;
  }
  try
  {
    const KVContext context(CreateContext{}, 0);
    const std::vector<KVBody<3>> bodies = wing::makeWingModel(context, shape);
    std::remove(argv[1]);
    KVModel<3>(bodies).save(argv[1]);
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "makeWing: %s\n", e.what());
    return 1;
  }
  return 0;
}
