/*
 * rk web-viewer scene: the context that holds named graphics primitives, the initial
 * view, the colour key and the thumbnail; the data items that carry caller arrays into
 * primitives; the stripes that cut a primitive into pieces addressable by 16-bit
 * indices; and the binary stream that sends the scene to browser connections.
 *
 * Contract:
 *  - C interface; every call is safe to make from C or C++ and lets no exception out.
 *  - Status codes: 0 or a non-negative result (an index) on success; -1 no memory (or a
 *    size that comes out zero, negative or too large); -2 kind and value type do not
 *    fit, a name already taken, an image too large, a name not found; -3 missing, empty
 *    or too long name, unknown value type or primitive type, index outside the table,
 *    an index entry outside the primitive's vertices, bad segment number; -4 a count
 *    that is not positive or disagrees with the primitive's vertex count, arrows on a
 *    primitive that is no line primitive or already has arrow data, an update that
 *    leaves per-vertex colours unmatched; -5 a primitive without vertices.
 *  - Ownership: the application owns a context and frees it with rk_freeContext once
 *    no server thread serves it; the context owns its primitives, their stripes and
 *    arrays, the key and the thumbnail.
 *    Arrays are allocated with rk_malloc and released with rk_free.  With copyData 0 a
 *    successful add or update takes over the arrays of the items passed and clears the
 *    items; otherwise the arrays are copied and the items stay as they were.  A failed
 *    call leaves the items untouched.
 *  - Threads: the application's thread changes the scene only through these calls;
 *    one server thread reads it in cycles (rk_serverHold, the stream calls, then
 *    rk_cycleDone).  The flags appHold, serverBusy and appBusy form the lock between the
 *    two sides; each side takes it in one atomic step, the application in 10 ms waits,
 *    the server in 1 ms waits.  No call leaves the lock taken on failure.  Applications
 *    read the context's fields only while they hold the lock (rk_holdToggle).
 *  - Indices supplied by the application count from the context's bias and must lie
 *    within the primitive's vertices.  Normals are computed over whole triples and
 *    segments are whole pairs; an incomplete tail is ignored there and stripes carry
 *    the lists as given.
 *  - Units: coordinates, colours and sizes are floats; colour bytes are 0 to 255.
 *    Stream words, floats and 16-bit indices are little-endian.
 *  - Diagnostics go to standard output (scene and packing) and standard error (writes).
 */
#ifndef RK_H
#define RK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Value types of caller data (rk_setData). */
#define RK_TYPE_BYTE   1
#define RK_TYPE_UINT16 2
#define RK_TYPE_INT    3
#define RK_TYPE_FLOAT  4
#define RK_TYPE_DOUBLE 5

/* Data kinds; also the change bits of updateFlags and of the stream's data blocks. */
#define RK_DATA_VERTICES      1
#define RK_DATA_INDICES       2
#define RK_DATA_COLORS        4
#define RK_DATA_NORMALS       8
#define RK_DATA_POINT_INDICES 16
#define RK_DATA_LINE_INDICES  32
#define RK_DATA_POINT_COLOR   64
#define RK_DATA_LINE_COLOR    128
#define RK_DATA_BACK_COLOR    256

/* Primitive types. */
#define RK_POINTS    0
#define RK_LINES     1
#define RK_TRIANGLES 2

/* updateFlags beyond the data kinds. */
#define RK_UPDATE_NEW          64
#define RK_UPDATE_REMOVE       512
#define RK_UPDATE_REMOVAL_SENT 1024

/* Payload length of a server's send buffer, in bytes. */
#define RK_BUFLEN 3205696

/* A piece of a primitive whose vertices are numbered locally with 16 bits.  A primitive
 * with one stripe lends that stripe its vertices, normals and colours; every other
 * stripe owns all its arrays. */
typedef struct {
  int vertexCount;
  int indexCount;
  int lIndexCount;
  int pIndexCount;
  int *globalIndex;           /* primitive vertex of each stripe vertex; NULL for one stripe */
  float *vertices;            /* 3 per stripe vertex */
  float *normals;             /* 3 per stripe vertex, or NULL */
  unsigned char *colors;      /* 3 per stripe vertex, or NULL */
  unsigned short *indices16;  /* stripe-local indices of the primitive's list, or NULL */
  unsigned short *lIndices16; /* stripe-local line segments, or NULL */
  unsigned short *pIndices16; /* stripe-local points, or NULL */
} rkStripe;

/* One graphics primitive; owned by the context.  For a line primitive, normals holds
 * only arrow-head geometry (rk_attachArrows) and lIndexCount counts its 3-float
 * vectors: normals and line-index items given for a line primitive are ignored. */
typedef struct {
  int gType;       /* RK_POINTS, RK_LINES, RK_TRIANGLES */
  int updateFlags; /* RK_UPDATE_NEW, or the data kinds changed; RK_UPDATE_REMOVE ... */
  int stripeCount;
  int attrs;       /* passed to the browser unchanged */
  int vertexCount;
  int indexCount;
  int lIndexCount;
  int pIndexCount;
  int nameLen;     /* padded length of name */
  float pointSize;
  float pointColor[3];
  float lineWidth;
  float lineColor[3];
  float faceColor[3];
  float backColor[3];
  float normal[3]; /* one normal for the whole primitive; zeros: none */
  char *name;      /* zero-padded to nameLen bytes */
  float *vertices;
  float *normals;
  unsigned char *colors;
  int *indices;
  int *lIndices;
  int *pIndices;
  rkStripe *stripes;
} rkGPrim;

/* One data item: caller data converted by rk_setData. */
typedef struct {
  int dataType; /* a data kind; 0 empty */
  int count;
  void *data;   /* converted array, or NULL for a single value */
  float value[3];
} rkItem;

/* Called on the server thread for every text a browser sends. */
typedef void (*rkTextCallback)(void *connection, char *text, int length);

/* The scene. */
typedef struct {
  rkTextCallback textCallback; /* NULL: texts are printed */
  int appHold;    /* 1 while the application holds the lock through rk_holdToggle */
  int serverBusy; /* 1 while the server thread runs a cycle */
  int appBusy;    /* 1 while the application changes the scene */
  int bias;       /* subtracted from every index the application supplies */
  int copyData;   /* 0: take over item arrays; otherwise copy them */
  float fov, zNear, zFar;
  float eye[3], center[3], up[3];
  int gPrimCount;
  int gPrimCapacity;
  int removeAll;   /* 1 after rk_deleteAllGPrims until the end of the next cycle */
  int cycles;      /* server cycles completed */
  int keyCount;    /* > 0 set and not sent, < 0 sent, 0 none */
  int keyTitleLen; /* padded title length; -1 cleared and not yet announced */
  float *keyColors;
  float keyLimits[2];
  char *keyTitle;
  int thumbWidth, thumbHeight;
  unsigned int *thumbPixels;
  rkGPrim *gPrims;
} rkContext;

/* Memory: a request of zero bytes (or a count times size of zero, or one that
 * overflows) gives NULL without allocating; rk_realloc then leaves the block as it
 * was.  rk_free(NULL) does nothing. */
void *rk_malloc(size_t size);
void *rk_calloc(size_t count, size_t size);
void *rk_realloc(void *block, size_t size);
void rk_free(void *block);
/* A fresh copy, or NULL for NULL or a text of 2,147,483,647 characters or more. */
char *rk_copyString(const char *text);

/* Context. */
rkContext *rk_newContext(int bias, float fov, float zNear, float zFar, const float eye[3],
                         const float center[3], const float up[3]);
void rk_freeContext(rkContext **context);

/* Data items. */
int rk_setData(int valueType, int count, const void *data, int dataKind, rkItem *item);
void rk_releaseItem(rkItem *item);
void rk_focusVertices(rkItem *item, const float focus[4]);

/* Primitives. */
int rk_addGPrim(rkContext *context, const char *name, int gType, int attrs, int nItems,
                rkItem *items);
int rk_lookupGPrim(rkContext *context, const char *name);
int rk_updateGPrim(rkContext *context, int index, int nItems, rkItem *items);
void rk_deleteGPrim(rkContext *context, int index);
void rk_deleteAllGPrims(rkContext *context);
int rk_attachArrows(rkContext *context, int index, float size, int nArrows,
                    const int *segments);
int rk_setColorKey(rkContext *context, int nColors, const float *colors, float low,
                   float high, const char *title);
int rk_setThumbnail(rkContext *context, int width, int height, const unsigned int *pixels);
void rk_dumpGPrim(rkContext *context, int index);

/* The lock.  rk_holdToggle takes the application's long hold (result 1) or releases it
 * and waits until a server cycle has completed (result 0; needs a running server).
 * rk_serverHold takes the server's hold for one cycle; rk_cycleDone ends it. */
int rk_holdToggle(rkContext *context);
void rk_serverHold(rkContext *context);

/* Stripes and normals.  rk_buildStripes gives 0 or -1 (and then no stripes);
 * rk_freeStripes releases a primitive's stripes.  rk_vertexNormals fills 3 floats per
 * vertex; indices and counters (one int per vertex) are both given or both NULL. */
int rk_buildStripes(rkGPrim *gPrim, int bias);
void rk_appendOrphanLines(rkGPrim *gPrim, int stripeCount, rkStripe *stripes,
                          int *segmentStripe, int bias);
void rk_freeStripes(rkGPrim *gPrim);
void rk_vertexNormals(int bias, int vertexCount, const float *vertices, int indexCount,
                      const int *indices, float *normals, int *counters);
void rk_triangleNormal(const float a[3], const float b[3], const float c[3], float n[3]);

/* Binary stream.  Frames go to the writer installed with rk_setBinaryWriter (the
 * server installs one before it starts; without a writer every write fails).  Every
 * frame handed to the writer starts at the first byte of the buffer given to the
 * stream call, which holds RK_BUFLEN bytes; room the writer needs before the frame
 * (a WebSocket library's pre-padding) is the buffer owner's to reserve.  A writer
 * returns a negative value on failure. */
typedef int (*rkBinaryWriter)(void *connection, unsigned char *data, size_t length);
void rk_setBinaryWriter(rkBinaryWriter writer);
int rk_writeBinary(void *connection, unsigned char *data, size_t length);

/* mode 1: the initial view; -1: everything (new connection); 0: the changes.  0, or
 * -1 without a context or a primitive table. */
int sendGPrim(void *connection, rkContext *context, unsigned char *buffer, int mode);
void rk_packStripes(rkGPrim *gPrim, void *connection, unsigned char *buffer, int *position);
void rk_writeBuf(void *connection, unsigned char *buffer, size_t size, int *position);
/* One connection's share of a cycle by its state (0 view, 1 everything, 2 changes);
 * advances the state.  Without a context nothing is sent and the state stays. */
void rk_streamStep(void *connection, rkContext *context, unsigned char *buffer, int *state);
/* End of a server cycle: the sent changes are settled, removed primitives freed and
 * the server's hold ends. */
void rk_cycleDone(rkContext *context);

#ifdef __cplusplus
}
#endif

#endif
