/*
 * Our own stand-in of the AFLR mesh-generation kit, with the C interface that the AFLR
 * front ends call: the parameter structure (integer and real parameters by name, each
 * kit parameter with its "@def", "@min" and "@max" entries), the argument vector, the
 * 1-based array memory, the volume generator with its tet and boundary-face neighbours,
 * and the version routine of each library (AFLR2, AFLR3, AFLR4).
 *
 * Contract:
 *  - Every routine returns 0 on success and a non-zero status on failure, except the two
 *    parameter lookups, which return 1 when the name exists and 0 otherwise. No C++
 *    exception leaves a routine.
 *  - Parameter structures: ug_malloc_param makes an empty one; the initialise routines
 *    add the kit's parameters with their defaults (value = "@def"); the caller releases it
 *    with ug_free_param. Setters store the value under the name (adding it when absent).
 *  - Arrays: ug_malloc and ug_realloc raise *err by one on failure and return NULL;
 *    release with ug_free (NULL is ignored). The arrays the kit hands out are 1-based:
 *    entry 0 is allocated and not used.
 *  - Argument vector: ug_add_new_arg(&argv, "allocate_and_initialize_argv") makes a vector
 *    holding the program name only (count 1); ug_add_flag_arg appends a copy of a string
 *    and raises the count; ug_check_prog_param accepts the flags the generator knows
 *    ("-h", "-met3" and name=value pairs of parameters of the structure's tables);
 *    ug_free_argv releases every string and the vector.
 *  - aflr3_grid_generator fills the closed triangulated surface (nodes 1 to V, triangles
 *    1 to T with their boundary-condition flags: 1 a one-sided boundary whose triangle
 *    normals point out of the domain, 5 or -5 a two-sided surface inside the domain) with
 *    tetrahedra through TetGen, graded from each surface node's distribution function
 *    (the mean side of its triangles) into the volume. On return the node count holds all
 *    nodes, the first V the input surface nodes in input order, then the added volume
 *    nodes; tets are numbered from 1 with 1-based corners, positively oriented. Surface
 *    nodes are never moved and no node is added on the surface. A TetGen failure returns
 *    its error code (positive).
 *  - With a background grid (node and tet counts at positions 5 and 6, its 1-based tets at
 *    26, coordinates at 30 and metric at 32: six doubles xx, xy, xz, yy, yz, zz per node)
 *    the arguments must hold "-met3": the volume nodes are then spaced by the metric's
 *    isotropic size h = det(M)^(-1/6) (the edge of the cube whose volume is that of the
 *    metric's unit ball), interpolated linearly on the background tets, which must cover
 *    the domain, and the domain is what they cover (the triangles' orientation is not
 *    read); no volume node lies closer than cdfn x h to another node or closer than
 *    cdfn x h / 2 to a surface triangle ("cdfn=" argument, default 0.7); TetGen adds a
 *    node of its own only where it needs one to recover the surface. Status 300: a
 *    background grid without "-met3" or without its arrays; 302: a metric that is not
 *    positive definite; 303: a "cdfn=" value that is no number in [0, 1].
 *  - aflr3_tet_neighbours allocates (M + 1) rows of 4 ints: for tet i (1-based) and face k
 *    (opposite corner k), the tet across it or 0. aflr3_bnd_face_neighbours writes minus
 *    the triangle number into each tet face that lies on a surface triangle.
 *  - Version routines fill four buffers of at least 41 characters: compile date, compile
 *    system, version date and version number "a.b.c".
 *  - State: the program code and the registered routines are process-wide, set once and
 *    guarded by no lock: call from one thread at a time.
 *  - aflr_standin_fail makes the next call of the named routine fail with the status (a
 *    stand-in control that lets callers exercise their failure paths).
 */
#ifndef AFLR_AFLR_H
#define AFLR_AFLR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int INT_;
typedef double DOUBLE_;
typedef struct UG_Param_Struct UG_Param_Struct;

/* Parameter structure. */
INT_ ug_malloc_param(UG_Param_Struct** param);
INT_ ug_initialize_param(UG_Param_Struct* param);
INT_ ug_initialize_aflr_param(INT_ prog, UG_Param_Struct* param);
INT_ aflr2_initialize_param(UG_Param_Struct* param);
INT_ aflr3_initialize_param(UG_Param_Struct* param);
INT_ aflr4_initialize_param(UG_Param_Struct* param);
void ug_free_param(UG_Param_Struct* param);
INT_ ug_get_int_param(const char* name, INT_* value, const UG_Param_Struct* param);
INT_ ug_get_double_param(const char* name, DOUBLE_* value, const UG_Param_Struct* param);
INT_ ug_set_int_param(const char* name, INT_ value, UG_Param_Struct* param);
INT_ ug_set_double_param(const char* name, DOUBLE_ value, UG_Param_Struct* param);

/* Argument vector. */
INT_ ug_add_new_arg(char*** argv, const char* arg);
INT_ ug_add_flag_arg(const char* arg, INT_* argc, char*** argv);
INT_ ug_check_prog_param(char** argv, INT_ argc, INT_ message_flag);
void ug_free_argv(char** argv);

/* 1-based array memory. */
void* ug_malloc(INT_* err, size_t bytes);
void* ug_realloc(INT_* err, void* block, size_t bytes);
void ug_free(void* block);

/* Program code and registration of the volume mesher's routines (once per process). */
typedef INT_ (*UG_Param_Routine)(UG_Param_Struct* param);
typedef INT_ (*UG_Prog_Param_Routine)(INT_ prog, UG_Param_Struct* param);
void ug_set_prog_code(INT_ code);
INT_ ug_get_prog_code(void);
void ug_register_prog_param_routine(UG_Prog_Param_Routine routine);
void ug_register_param_routine(UG_Param_Routine routine);
INT_ ug_registered_routine_count(void);
INT_ aflr3_register_standard_routines(void);

/* Volume generator (35 arguments; see the contract). */
INT_ aflr3_grid_generator(INT_ argc, char** argv, INT_ message_flag, INT_* number_of_bl_vol_tets,
                          INT_* number_of_bg_nodes, INT_* number_of_bg_vol_tets, INT_* number_of_nodes,
                          INT_* number_of_surf_quads, INT_* number_of_surf_trias_reconn,
                          INT_* number_of_surf_trias, INT_* number_of_vol_hexs, INT_* number_of_vol_pents_5,
                          INT_* number_of_vol_pents_6, INT_* number_of_vol_tets, INT_** surf_grid_bc_flag_15,
                          INT_** surf_grid_bc_flag, INT_** surf_id_flag, INT_** surf_reconnection_flag,
                          INT_** surf_quad_connectivity, INT_** surf_tria_connectivity,
                          INT_** vol_hex_connectivity, INT_** vol_pent_5_connectivity,
                          INT_** vol_pent_6_connectivity, INT_** vol_tet_connectivity,
                          INT_** bg_vol_tet_neigbors, INT_** bg_vol_tet_connectivity, DOUBLE_** coordinates,
                          DOUBLE_** initial_normal_spacing, DOUBLE_** bl_thickness, DOUBLE_** bg_coordinates,
                          DOUBLE_** bg_spacing, DOUBLE_** bg_metric, DOUBLE_** reserved_1, DOUBLE_** reserved_2,
                          DOUBLE_** reserved_3);
INT_ aflr3_tet_neighbours(INT_ number_of_vol_tets, INT_ number_of_nodes, const INT_* vol_tet_connectivity,
                          INT_** vol_tet_neighbours);
INT_ aflr3_bnd_face_neighbours(INT_ number_of_surf_trias, INT_ number_of_vol_tets, INT_ number_of_nodes,
                               const INT_* surf_id_flag, const INT_* surf_tria_connectivity,
                               const INT_* vol_tet_connectivity, INT_* vol_tet_neighbours);

/* Versions. */
void aflr2_version(char* compile_date, char* compile_os, char* version_date, char* version_number);
void aflr3_version(char* compile_date, char* compile_os, char* version_date, char* version_number);
void aflr4_version(char* compile_date, char* compile_os, char* version_date, char* version_number);

/* Stand-in control. */
void aflr_standin_fail(const char* routine, INT_ status);

#ifdef __cplusplus
}
#endif

#endif /* AFLR_AFLR_H */
