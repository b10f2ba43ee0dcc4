// Dimension tags: topological dimensions TopoD0 to TopoD4 and physical dimensions
// PhysD1 to PhysD4, used as template arguments.
#ifndef VARN_TOPOLOGY_DIMENSION_H
#define VARN_TOPOLOGY_DIMENSION_H

struct TopoD0 { static constexpr int D = 0; };
struct TopoD1 { static constexpr int D = 1; };
struct TopoD2 { static constexpr int D = 2; };
struct TopoD3 { static constexpr int D = 3; };
struct TopoD4 { static constexpr int D = 4; };

struct PhysD1 { static constexpr int D = 1; };
struct PhysD2 { static constexpr int D = 2; };
struct PhysD3 { static constexpr int D = 3; };
struct PhysD4 { static constexpr int D = 4; };

#endif // VARN_TOPOLOGY_DIMENSION_H
