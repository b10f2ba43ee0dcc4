// The framework's real number type.
#ifndef VARN_TOOLS_REAL_H
#define VARN_TOOLS_REAL_H

namespace VARN
{
typedef double Real;
}

#endif // VARN_TOOLS_REAL_H
