// WakeCell: the side of a volume cell with respect to the wake faces beside it. Null for
// a cell beside no wake face; Right for the side that the model face's normal points
// into, which receives the duplicate nodes; Left for the other side.
#ifndef VARN_MESHING_TETGEN_WAKECELL_H
#define VARN_MESHING_TETGEN_WAKECELL_H

namespace VARN
{

enum class WakeCell
{
  Null = 0,
  Left = 1,
  Right = 2
};

} // namespace VARN

#endif // VARN_MESHING_TETGEN_WAKECELL_H
