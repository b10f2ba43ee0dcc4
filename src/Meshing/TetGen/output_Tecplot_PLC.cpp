// The PLC dump: a TetGen input record as a Tecplot file, one zone with every point and
// every facet polygon, then one zone per run of consecutive facets with the same marker,
// sharing the coordinates of the first.
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "Meshing/TetGen/makeTetGenModel.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
struct FileClose
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void writePolygons(std::FILE* file, const tetgenio::facet& facet)
{
  for (int p = 0; p < facet.numberofpolygons; ++p)
  {
    const int* v = facet.polygonlist[p].vertexlist;
    std::fprintf(file, "%d %d %d\n", v[0] + 1, v[1] + 1, v[2] + 1);
  }
}
} // namespace

void output_Tecplot_PLC(const tetgenio& plc, const std::string& filename)
{
  std::cout << "Writing " << filename << std::endl;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(filename.c_str(), "w"));
  if (file == nullptr)
    VARN_RUNTIME_EXCEPTION("Cannot open the PLC file \"%s\"", filename.c_str());
  std::FILE* out = file.get();

  int nPolygon = 0;
  for (int f = 0; f < plc.numberoffacets; ++f)
    nPolygon += plc.facetlist[f].numberofpolygons;
  std::fprintf(out, "\"\"\n");
  std::fprintf(out, "VARIABLES = \"X\", \"Y\", \"Z\"\n");
  std::fprintf(out, "ZONE T=\"Total PLC\", N=%d, E=%d, F=FEPOINT, ET=TRIANGLE\n", plc.numberofpoints, nPolygon);
  for (int n = 0; n < plc.numberofpoints; ++n)
    std::fprintf(out, "%22.15e %22.15e %22.15e\n", plc.pointlist[3 * n], plc.pointlist[3 * n + 1],
                 plc.pointlist[3 * n + 2]);

  // First pass: all polygons, and the polygon count of every run of equal markers.
  std::vector<int> runPolygons;
  for (int f = 0; f < plc.numberoffacets; ++f)
  {
    writePolygons(out, plc.facetlist[f]);
    if (f == 0 || plc.facetmarkerlist[f] != plc.facetmarkerlist[f - 1])
      runPolygons.push_back(0);
    runPolygons.back() += plc.facetlist[f].numberofpolygons;
  }

  // Second pass: one zone per run.
  int run = 0;
  for (int f = 0; f < plc.numberoffacets; ++f)
  {
    if (f == 0 || plc.facetmarkerlist[f] != plc.facetmarkerlist[f - 1])
      std::fprintf(out, "ZONE T=\"PLC %d\", N=%d, E=%d, F=FEPOINT, ET=TRIANGLE, VARSHARELIST=([1,2,3]=1)\n",
                   plc.facetmarkerlist[f], plc.numberofpoints, runPolygons[run++]);
    writePolygons(out, plc.facetlist[f]);
  }
  file.reset();

  std::cout << "Done writing " << filename << std::endl;
}

} // namespace Kelvane
} // namespace VARN
