// The one list of the small dense block shapes that sparse matrices store as entries:
// VARN_SLA_BLOCK_SIZES(X) applies X(M, N) to each (rows, columns) pair. Instantiation
// units define X to spell their instances, so that adding a shape touches this list only.
#ifndef VARN_SLA_SPARSEBLOCKSIZES_H
#define VARN_SLA_SPARSEBLOCKSIZES_H

#define VARN_SLA_BLOCK_SIZES(X)                                         \
  X(1, 1) X(1, 2) X(1, 3) X(1, 4) X(1, 6) X(1, 8)                       \
  X(2, 1) X(2, 2) X(2, 3) X(2, 4) X(2, 8)                               \
  X(3, 1) X(3, 2) X(3, 3) X(3, 4)                                       \
  X(4, 1) X(4, 2) X(4, 3) X(4, 4) X(4, 8)                               \
  X(5, 5)                                                               \
  X(6, 1) X(6, 6) X(6, 8)                                               \
  X(7, 7)                                                               \
  X(8, 1) X(8, 2) X(8, 4) X(8, 6) X(8, 8)

#endif // VARN_SLA_SPARSEBLOCKSIZES_H
