// The Tecplot text that the geometry elements write when they dump themselves: the
// element-type name of each topology, the variables line of the line and area elements,
// and one FEPOINT zone over a refined reference mesh.
//
// Contract: writeTecplotVariables and writeTecplotZone write to the stream it is given and nothing else, ends every
// line with std::endl (newline and flush), leaves the stream in scientific format with
// precision 16, and does not look at the stream's error state. The node image is called
// once per mesh node, in node order, with the node's reference coordinates; whatever it
// raises passes unchanged, with the lines written so far left in the stream.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELD_TECPLOT_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELD_TECPLOT_H

#include <iomanip>
#include <ostream>

#include "Field/Element/ReferenceElementMesh.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The "ET=" name of a zone of sub-elements of the topology.
template<class Topology> struct TecplotElementType;
template<> struct TecplotElementType<Line> { static constexpr const char* name = "LINESEG"; };
template<> struct TecplotElementType<Triangle> { static constexpr const char* name = "TRIANGLE"; };
template<> struct TecplotElementType<Quad> { static constexpr const char* name = "QUADRILATERAL"; };
template<> struct TecplotElementType<Tet> { static constexpr const char* name = "TETRAHEDRON"; };
template<> struct TecplotElementType<Hex> { static constexpr const char* name = "BRICK"; };

// The line "VARIABLES = " with the first D of the names X, Y, Z, T, each in double quotes
// and followed by a blank.
inline void writeTecplotVariables(std::ostream& out, int D)
{
  static const char* const names[4] = {"X", "Y", "Z", "T"};
  out << "VARIABLES = ";
  for (int d = 0; d < D; d++)
    out << "\"" << names[d] << "\" ";
  out << std::endl;
}

// The zone line "ZONE N=<nodes> E=<sub-elements> F=FEPOINT ET=<type>"; one line per node
// with each component of image(node) in scientific notation with 16 digits after the
// point, each followed by a blank; one line per sub-element with its node numbers counted
// from 1, each followed by a blank.
template<class Topology, class NodeImage>
void writeTecplotZone(std::ostream& out, const ReferenceElementMesh<Topology>& mesh, NodeImage image)
{
  out << "ZONE" << " N=" << static_cast<int>(mesh.nodes.size()) << " E=" << static_cast<int>(mesh.elems.size())
      << " F=FEPOINT"
      << " ET=" << TecplotElementType<Topology>::name << std::endl;
  for (const auto& node : mesh.nodes)
  {
    const auto X = image(node);
    for (int d = 0; d < decltype(X)::M; d++)
      out << std::setprecision(16) << std::scientific << X[d] << " ";
    out << std::endl;
  }
  for (const auto& elem : mesh.elems)
  {
    for (int node : elem)
      out << node + 1 << " ";
    out << std::endl;
  }
}

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELD_TECPLOT_H
