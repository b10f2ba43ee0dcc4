/*
 * The surface generator of our AFLR kit stand-in: a CAD geometry is described to it by
 * callbacks (set-up, evaluation of surfaces and curves) and by a surface-generation model
 * of points, lines and surfaces with their loops; it then discretises every line and
 * triangulates every surface in its normalised (u, v) square with the kernel layer's
 * planar triangulator, refining until the sides reach the target spacing.
 *
 * Contract:
 *  - Routines with a status return 0 on success and a non-zero status on failure; a
 *    callback's non-zero status is passed on. No C++ exception leaves a routine, and none
 *    may leave a callback.
 *  - Sequence: register the callbacks and the external CAD data pointer; aflr4_geom_setup
 *    calls the set-up callback, which hands over the surface count and five 1-based
 *    per-surface arrays (boundary codes, component ids, surface indexes, scale factors,
 *    edge-scale weights), allocated with ug_malloc and owned by the kit from then on;
 *    aflr4_auto_cad_geom_setup calls the automatic set-up callback, which builds the
 *    surface-generation model (surfgen_* routines) and closes it with surfgen_close_model;
 *    aflr4_geom_def checks the model (every surface has loops, every loop line exists);
 *    aflr4_grid_gen discretises the lines and meshes the surfaces; aflr4_auto_grid_gen
 *    checks that every surface has triangles.
 *  - Spacing: surface s aims at sides of ref_len * max_scale * scale factor[s], a surface
 *    with boundary code 0 at "ff_spacing" (when positive) times its scale factor; a line
 *    takes the smallest target of its surfaces, times its own scale factor, when the
 *    line-spacing routine has run (else ref_len * max_scale).
 *  - Output: surfgen_get_line_tess gives a line's points (1-based, owned by the kit, valid
 *    until the clean-up); aflr4_get_def gives a surface's triangles (counter-clockwise in
 *    (u, v)), normalised (u, v) and coordinates in arrays that the caller releases with
 *    ug_free; it refuses quadrilaterals (a request with no_quad 0 returns 1).
 *  - Clean-up: aflr4_cad_geom_free_all calls the data clean-up callback with the external
 *    data, releases the per-surface arrays and forgets the data; the other free_all
 *    routines release the model, the grids, the registered callbacks and the messages.
 *  - The kit's state is process-wide: one run at a time, from one thread.
 */
#ifndef AFLR_AFLR4_H
#define AFLR_AFLR4_H

#include "aflr/aflr.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef INT_ (*AFLR4_CAD_Geom_Setup)(INT_ mode, UG_Param_Struct* param, INT_* nsurf, INT_** bc_flag,
                                     INT_** id_flag, INT_** surf_index, DOUBLE_** scale, DOUBLE_** weight,
                                     void** ext_cad_data);
typedef void (*AFLR4_CAD_Data_Cleanup)(void* ext_cad_data);
typedef INT_ (*AFLR4_Auto_Setup)(UG_Param_Struct* param);
typedef INT_ (*AFLR4_Surf_Curvature)(INT_ surf, void* ext_cad_data, DOUBLE_ u, DOUBLE_ v, DOUBLE_* result);
typedef INT_ (*AFLR4_Surf_Point)(INT_ surf, void* ext_cad_data, DOUBLE_ u, DOUBLE_ v, DOUBLE_* x, DOUBLE_* y,
                                 DOUBLE_* z);
typedef INT_ (*AFLR4_Surf_Bounds)(INT_ surf, void* ext_cad_data, DOUBLE_* umax, DOUBLE_* umin, DOUBLE_* vmax,
                                  DOUBLE_* vmin);
typedef INT_ (*AFLR4_Curve_Point)(INT_ line, void* ext_cad_data, DOUBLE_ t, DOUBLE_* x, DOUBLE_* y,
                                  DOUBLE_* z);
typedef INT_ (*AFLR4_Curve_UV)(INT_ surf, void* ext_cad_data, INT_ line, INT_ sense, DOUBLE_ t, DOUBLE_* u,
                               DOUBLE_* v);

/* Callback registration. */
void aflr4_register_cad_geom_setup(AFLR4_CAD_Geom_Setup routine);
void aflr4_register_cad_geom_data_cleanup(AFLR4_CAD_Data_Cleanup routine);
void aflr4_register_auto_cad_geom_setup(AFLR4_Auto_Setup routine);
void aflr4_register_cad_surf_curv(AFLR4_Surf_Curvature routine);
void aflr4_register_cad_surf_xyz(AFLR4_Surf_Point routine);
void aflr4_register_cad_surf_bounds(AFLR4_Surf_Bounds routine);
void aflr4_register_cad_surf_uv_xyz(AFLR4_Surf_Point routine);
void aflr4_register_cad_curve_xyz(AFLR4_Curve_Point routine);
void aflr4_register_cad_curve_uv(AFLR4_Curve_UV routine);
void aflr4_set_ext_cad_data(void* ext_cad_data);

/* What the set-up callback handed over, for the automatic set-up. */
void aflr4_get_ext_cad_data(void** ext_cad_data);
void aflr4_get_cad_surf_data(INT_* nsurf, INT_** bc_flag, INT_** id_flag, INT_** surf_index, DOUBLE_** scale,
                             DOUBLE_** weight);
/* The generator's own surface evaluation through the surface callback (for the slot of
   the same name). */
INT_ surfgen_eval_surf_xyz(INT_ surf, void* ext_cad_data, DOUBLE_ u, DOUBLE_ v, DOUBLE_* x, DOUBLE_* y,
                           DOUBLE_* z);

/* Surface-generation model. Kinds of a line: 0 two end points, 1 closed, 2 degenerate. */
typedef struct SURFGEN_Line
{
  INT_ line;
  INT_ kind;
  INT_ node1, node2;
  DOUBLE_ t0, t1;
  DOUBLE_ scale;
  DOUBLE_ spacing;
} SURFGEN_Line;
INT_ surfgen_add_surf(INT_ surf, INT_ surf_index, INT_ bc_flag, INT_ grid_flag, DOUBLE_ scale,
                      DOUBLE_ weight);
INT_ surfgen_add_point(INT_ point, DOUBLE_ x, DOUBLE_ y, DOUBLE_ z);
INT_ surfgen_add_line(INT_ line);
INT_ surfgen_set_line_range(INT_ line, DOUBLE_ t0, DOUBLE_ t1);
INT_ surfgen_set_line_kind(INT_ line, INT_ kind);
INT_ surfgen_set_line_points(INT_ line, INT_ node1, INT_ node2);
INT_ surfgen_set_surf_nloop(INT_ surf, INT_ nloop);
INT_ surfgen_add_surf_line(INT_ surf, INT_ line);
/* Loop k (0-based) of surf: the pairs (line, sense) from entry 'first' up to npairs - 1
   of the buffer (2 ints a pair), where first is the count given with the previous loop. */
INT_ surfgen_set_surf_loop(INT_ surf, INT_ loop, INT_ npairs, const INT_* pairs);
INT_ surfgen_close_model(void);
SURFGEN_Line* surfgen_get_line(INT_ line);
void surfgen_set_line_spacing(UG_Param_Struct* param, INT_ mode, DOUBLE_ factor);

/* Generation and output. */
INT_ aflr4_geom_setup(INT_ mode, INT_ message_flag, UG_Param_Struct* param);
INT_ aflr4_auto_cad_geom_setup(UG_Param_Struct* param);
INT_ aflr4_geom_def(INT_ message_flag, UG_Param_Struct* param);
INT_ aflr4_grid_gen(INT_ message_flag, UG_Param_Struct* param);
INT_ aflr4_auto_grid_gen(INT_ message_flag, UG_Param_Struct* param);
INT_ surfgen_get_line_tess(INT_ line, INT_* npts, DOUBLE_** t, DOUBLE_** xyz);
INT_ aflr4_get_def(INT_ surf, INT_ no_quad, INT_* ntri, INT_* nnode, INT_* nquad, INT_** bl_flag,
                   INT_** bc_flag, INT_** tri, INT_** quad, DOUBLE_** uv, DOUBLE_** xyz);

/* Stand-in controls: what the last run was given, kept after the clean-up: the
   surface count (from aflr4_geom_setup), a surface's boundary code and component id
   (1 when s lies in 1 to the count), and a real parameter as aflr4_grid_gen read it (1
   when it was set). */
INT_ aflr4_standin_last_nsurf(void);
INT_ aflr4_standin_last_surf(INT_ surf, INT_* bc_flag, INT_* id_flag);
INT_ aflr4_standin_last_real(const char* name, DOUBLE_* value);

/* Messages and clean-up. */
void ug_error_message(const char* text);
const char* ug_last_error_message(void);
void aflr4_cad_geom_free_all(void);
void aflr4_free_all(INT_ mode);
void surfgen_free_all(void);
void aflr4_cad_free_all(void);
void aflr4_grid_free_all(void);
void ug_message_free_all(void);

#ifdef __cplusplus
}
#endif

#endif /* AFLR_AFLR4_H */
