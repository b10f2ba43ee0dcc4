# The project's folders, in build order. Each source folder is one library target and its
# mirror under test/ one test executable; a folder takes part once it has a CMakeLists.txt.
set(VARN_FOLDERS
  platform/kelvane
  platform/fortran_rt
  src/tools
  src/Topology
  src/Python
  src/Surreal
  src/LinearAlgebra/DenseLinAlg/StaticSize
  src/LinearAlgebra/DenseLinAlg/StaticSize/MatMul
  src/LinearAlgebra/DenseLinAlg/DynamicSize
  src/LinearAlgebra/DenseLinAlg/DynamicSize/MatMul
  src/LinearAlgebra/DenseLinAlg
  src/LinearAlgebra/SparseLinAlg
  src/LinearAlgebra/SparseLinAlg/PETSc
  src/Quadrature
  src/BasisFunction
  src/Field/Element
  src/Field
  src/Field/Partition
  rq_lite
  vusk
  vanex
  rk
  programs
)
