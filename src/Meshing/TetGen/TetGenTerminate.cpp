// TetGen's error exit. TetGen raises its error code through terminatetetgen, whose copy
// in the installed library releases the mesh's memory pools before it throws, while the
// mesh object that is then unwound releases them again: the process crashes instead of
// the code reaching its caller. This definition takes the library's place (the library
// calls it through its symbol table) and only throws the code, so the mesh is released
// once, by its destructor, and runTetGen turns the code into TetGenException.
//
// The TetGen header is deliberately not included here: it defines the library's version.

class tetgenmesh;

void terminatetetgen(tetgenmesh*, int x)
{
  throw x;
}

namespace VARN
{
namespace Kelvane
{
// Referenced by runTetGen, so that this unit is always linked where TetGen is called.
void tetGenTerminateLinked() {}
} // namespace Kelvane
} // namespace VARN
