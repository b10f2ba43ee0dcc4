// The constructors of the continuous-Galerkin cell and boundary-trace fields of every
// value type they are used with, compiled once, so that a user needs only their class
// headers. The constant assignment is left to the users' units: it forwards to the one
// of Field.
#include "Field/FieldVolume_CG_BoundaryTrace_impl.h"
#include "Field/FieldVolume_CG_Cell_impl.h"

namespace VARN
{

// The building and copying constructors of one field class.
#define VARN_FIELD_CG_CONSTRUCTORS(Class, ...)                                                                      \
  template Class<PhysD3, TopoD3, __VA_ARGS__>::Class(const XField<PhysD3, TopoD3>&, int,                        \
                                                     const BasisFunctionCategory&);                            \
  template Class<PhysD3, TopoD3, __VA_ARGS__>::Class(const XField<PhysD3, TopoD3>&, int,                        \
                                                     const BasisFunctionCategory&, const std::vector<int>&);   \
  template Class<PhysD3, TopoD3, __VA_ARGS__>::Class(const std::vector<std::vector<int>>&,                      \
                                                     const XField<PhysD3, TopoD3>&, int,                       \
                                                     const BasisFunctionCategory&);                            \
  template Class<PhysD3, TopoD3, __VA_ARGS__>::Class(const Class<PhysD3, TopoD3, __VA_ARGS__>&);

#define VARN_FIELD_CG_TYPES(X, Class) \
  X(Class, double)                    \
  X(Class, DLA::VectorS<2, double>)   \
  X(Class, DLA::VectorS<3, double>)   \
  X(Class, DLA::VectorS<4, double>)   \
  X(Class, DLA::VectorS<5, double>)   \
  X(Class, DLA::VectorS<6, double>)

VARN_FIELD_CG_TYPES(VARN_FIELD_CG_CONSTRUCTORS, Field_CG_Cell)
VARN_FIELD_CG_CONSTRUCTORS(Field_CG_Cell, DLA::MatrixSymS<3, double>)
VARN_FIELD_CG_TYPES(VARN_FIELD_CG_CONSTRUCTORS, Field_CG_BoundaryTrace)

} // namespace VARN
