/*
 * Orvant records: the layouts that the analysis framework and the utility kit compiled
 * into its analysis modules share.
 *
 * Contract:
 *  - These are plain C records at fixed byte offsets (int 32-bit, pointers and serial
 *    numbers 64-bit); every offset that the kit or a module reads or writes is checked
 *    below at compile time.  Fields named `own*` or `reserved*` are the framework's; a
 *    module never touches them.
 *  - Ownership: the framework makes and frees every record.  Texts and arrays that a
 *    module hands over in a value record are allocated with the kernel's allocator
 *    (KV_alloc, KV_strdup); the framework frees them with KV_free.
 *  - No locking: records are read and written on the framework's one thread.
 */
#ifndef ORVANT_ORVANTRECORDS_H
#define ORVANT_ORVANTRECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "kelvane/kelvane.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first word of a valid module-information record. */
#define ORVANT_MAGIC 1234321
/* The first word of every framework object (problem, analysis, value). */
#define ORVANT_OBJMAGIC 4536271

/* Object classes of a framework object. */
#define ORVANT_PROBLEM  1
#define ORVANT_VALUE    2
#define ORVANT_ANALYSIS 3

/* Value lists (the subtype of a value object): the problem's geometry inputs and
 * outputs, an analysis's inputs and outputs. */
#define ORVANT_GEOMETRYIN  3
#define ORVANT_GEOMETRYOUT 4
#define ORVANT_ANALYSISIN  8
#define ORVANT_ANALYSISOUT 9

/* Value types. */
#define ORVANT_INTEGER 1
#define ORVANT_REAL    2
#define ORVANT_STRING  3
#define ORVANT_TUPLE   4

/* Null states. */
#define ORVANT_NOTNULL 1
#define ORVANT_ISNULL  2

/* Statuses (0 success). */
#define ORVANT_NULLHANDLE  -2
#define ORVANT_NOTKERNEL   -3
#define ORVANT_MALLOC      -4
#define ORVANT_HASTESS    -30
#define ORVANT_BADOBJECT  -301
#define ORVANT_BADTYPE    -302
#define ORVANT_NOTFOUND   -303
#define ORVANT_BADINDEX   -304
#define ORVANT_BADVALUE   -305
#define ORVANT_BADLIST    -306
#define ORVANT_NOLOAD     -307
#define ORVANT_NOUNITS    -308
#define ORVANT_NULLINFO   -309
#define ORVANT_BADMAGIC   -310
#define ORVANT_NOOUTPUT   -311
#define ORVANT_BADUNITS   -320
#define ORVANT_NOTESS     -330
#define ORVANT_DIRERROR   -333
#define ORVANT_EXCEPTION  -335
#define ORVANT_OLDGEOM    -336

/* A value record.  Length 1: an integer or a real stands in `vals` itself; longer:
 * `vals` points at the array (row by row).  A text is always a pointer; a tuple points
 * at 2 x length texts, name and value of each pair. */
typedef union orvantData {
  int     integer;
  double  real;
  int    *integers;
  double *reals;
  char   *string;
  char  **tuple;
} orvantData;

typedef struct orvantValue {
  int   type;         /*  0: ORVANT_INTEGER ... ORVANT_TUPLE */
  int   length;       /*  4: nrow x ncol */
  int   nrow;         /*  8 */
  int   ncol;         /* 12 */
  int   ownFixed;     /* 16: the framework's; 1 when the shape may not change */
  int   ownReserved[2];
  int   nullVal;      /* 28: ORVANT_NOTNULL or ORVANT_ISNULL */
  int   ownPad[2];
  orvantData vals;    /* 40 */
  double ownLimits[2];
  char *units;        /* 64 */
} orvantValue;

/* A framework object: the handles of the client calls and the entries of value
 * lists.  blind: a value object's value record, a problem's problem record, an
 * analysis's instance record. */
typedef struct orvantObject {
  int   magicnumber;  /*  0: ORVANT_OBJMAGIC */
  int   oclass;       /*  4: ORVANT_PROBLEM, ORVANT_VALUE, ORVANT_ANALYSIS */
  int   subtype;      /*  8: a value's list */
  int   ownPad;
  char *name;         /* 16 */
  struct orvantObject *parent; /* 24 */
  void *blind;        /* 32 */
  void *ownHost;      /* 40: the framework's own state of the object */
} orvantObject;

/* The module-information record that every entry point receives. */
typedef struct orvantModuleInfo {
  int   magicnumber;  /*  0: ORVANT_MAGIC */
  int   sensPmtr;     /*  4: design parameter chosen by the sensitivity set-up (0 none) */
  int   sensRow;      /*  8 */
  int   sensCol;      /* 12 */
  void *problem;      /* 16: orvantProblemRecord */
  void *analysis;     /* 24: orvantInstanceRecord */
} orvantModuleInfo;

/* The problem record.  The framework's part at the front holds the kernel context and
 * model and the solid modeller's model handle (for a problem opened from a kernel model
 * file, that kernel model: a model without design parameters, lathorSensitivity.h). */
typedef struct orvantProblemRecord {
  kvo   context;      /*  0 */
  kvo   model;        /*  8 */
  void *modeller;     /* 16 */
  int   nBody;        /* 24 */
  kvo  *bodies;       /* 32 */
  void *unitSystem;   /* 40: the problem's UDUNITS-2 unit system (ut_system), or null */
  char  ownReservedA[9888 - 48];
  int   nGeomIn;      /* 9888: value list 3 */
  orvantObject **geomIn;  /* 9896 */
  int   nGeomOut;     /* 9904: value list 4 */
  orvantObject **geomOut; /* 9912 */
  char  ownReservedB[9992 - 9920];
  uint64_t geomSerial;  /* 9992 */
} orvantProblemRecord;

/* The analysis-instance record. */
typedef struct orvantInstanceRecord {
  char *moduleName;   /*  0 */
  char *path;         /*  8: the analysis directory */
  void *instStore;    /* 16: handed out by the kit's instance-pointer operation */
  int   instance;     /* 24: the module's 0-based instance number */
  int   ownPad;
  void *intents;      /* 32: handed out first by aim_getBodies */
  int   nParent;      /* 40 */
  struct orvantObject **parents; /* 48: linked analysis objects */
  char  ownReservedA[96 - 56];
  int   nAnalysisIn;  /*  96: value list 8 */
  orvantObject **analysisIn;   /* 104 */
  int   nAnalysisOut; /* 112: value list 9 */
  orvantObject **analysisOut;  /* 120 */
  char  ownReservedB[144 - 128];
  int   nBody;        /* 144 */
  kvo  *bodies;       /* 152: nBody bodies, then nBody tessellations (or null) */
  char  ownReservedC[200 - 160];
  uint64_t serial;    /* 200 */
} orvantInstanceRecord;

/* The error list an entry point may hand back. */
typedef struct orvantErrs {
  int    nError;      /* 0 */
  char **texts;       /* 8: nError kernel-allocated texts */
} orvantErrs;

/* The owner record of orvant_info and orvant_postAnalysis (48 bytes). */
typedef struct orvantOwner {
  char *pname;        /*  0: program */
  char *pID;          /*  8: process */
  char *user;         /* 16 */
  int   datetime[6];  /* 24: year, month, day, hour, minute, second */
} orvantOwner;

/* One element kind of a discretisation (48 bytes): reference positions of its geometry,
 * data and match points in (s, t), and its drawing triangles (1-based). */
typedef struct DiscrElemKind {
  int     nodeCount;    /*  0 */
  int     dataCount;    /*  4 */
  int     matchCount;   /*  8 */
  int     triCount;     /* 12 */
  double *nodeCoords;   /* 16: 2 x nodeCount */
  double *dataCoords;   /* 24: 2 x dataCount */
  double *matchCoords;  /* 32: 2 x matchCount */
  int    *triNodes;     /* 40: 3 x triCount */
} DiscrElemKind;

/* One element of a discretisation (40 bytes). */
typedef struct DiscrElemRecord {
  int   body;         /*  0: 1-based body of the instance's body list */
  int   kind;         /*  4: 1-based element kind */
  int   face;         /*  8: 1-based face of that body */
  int   ownPad;
  int  *nodeRefs;     /* 16: per geometry position, the point and the face-local vertex */
  int  *dataRefs;     /* 24: per data position, the 1-based data position */
  int   faceTri;      /* 32: 1-based triangle of the face tessellation */
  int   ownReserved;  /* 36 */
} DiscrElemRecord;

/* The discretisation of one bound by one analysis instance.  The framework makes the
 * record and sets instanceIndex and moduleInfo; the module fills the rest (arrays with
 * KV_alloc, moduleStore its own) and releases it in aimFreeDiscr. */
typedef struct orvantDiscr {
  int   ownWord;        /*   0: the framework's */
  int   instanceIndex;  /*   4: the module's 0-based instance number */
  void *moduleInfo;     /*   8: the instance's module-information record */
  int   pointCount;     /*  16 */
  int  *pointMap;       /*  24: per point, the 1-based body and global vertex */
  int   dataPointCount; /*  32 */
  double *dataPointXyz; /*  40: 3 x dataPointCount */
  int  *dataPointElem;  /*  48: per data position, its 1-based element */
  int   elemKindCount;  /*  56 */
  DiscrElemKind *elemKindTable; /* 64 */
  int   elemCount;      /*  72 */
  DiscrElemRecord *elemTable;   /* 80 */
  int   plotTriCount;   /*  88 */
  int  *plotTriTable;   /*  96 */
  void *moduleStore;    /* 104: the module's own */
} orvantDiscr;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define ORVANT_OFFSET_IS(rec, field, at) \
  static_assert(offsetof(rec, field) == (at), #rec "." #field " must sit at byte " #at)
#else
#define ORVANT_OFFSET_IS(rec, field, at) \
  _Static_assert(offsetof(rec, field) == (at), #rec "." #field " must sit at byte " #at)
#endif

/* The layouts above, fixed. */
ORVANT_OFFSET_IS(orvantValue, type, 0);
ORVANT_OFFSET_IS(orvantValue, length, 4);
ORVANT_OFFSET_IS(orvantValue, nrow, 8);
ORVANT_OFFSET_IS(orvantValue, ncol, 12);
ORVANT_OFFSET_IS(orvantValue, nullVal, 28);
ORVANT_OFFSET_IS(orvantValue, vals, 40);
ORVANT_OFFSET_IS(orvantValue, units, 64);
ORVANT_OFFSET_IS(orvantObject, magicnumber, 0);
ORVANT_OFFSET_IS(orvantObject, oclass, 4);
ORVANT_OFFSET_IS(orvantObject, subtype, 8);
ORVANT_OFFSET_IS(orvantObject, name, 16);
ORVANT_OFFSET_IS(orvantObject, parent, 24);
ORVANT_OFFSET_IS(orvantObject, blind, 32);
ORVANT_OFFSET_IS(orvantModuleInfo, magicnumber, 0);
ORVANT_OFFSET_IS(orvantModuleInfo, sensPmtr, 4);
ORVANT_OFFSET_IS(orvantModuleInfo, sensRow, 8);
ORVANT_OFFSET_IS(orvantModuleInfo, sensCol, 12);
ORVANT_OFFSET_IS(orvantModuleInfo, problem, 16);
ORVANT_OFFSET_IS(orvantModuleInfo, analysis, 24);
ORVANT_OFFSET_IS(orvantProblemRecord, modeller, 16);
ORVANT_OFFSET_IS(orvantProblemRecord, unitSystem, 40);
ORVANT_OFFSET_IS(orvantProblemRecord, nGeomIn, 9888);
ORVANT_OFFSET_IS(orvantProblemRecord, geomIn, 9896);
ORVANT_OFFSET_IS(orvantProblemRecord, nGeomOut, 9904);
ORVANT_OFFSET_IS(orvantProblemRecord, geomOut, 9912);
ORVANT_OFFSET_IS(orvantProblemRecord, geomSerial, 9992);
ORVANT_OFFSET_IS(orvantInstanceRecord, instStore, 16);
ORVANT_OFFSET_IS(orvantInstanceRecord, intents, 32);
ORVANT_OFFSET_IS(orvantInstanceRecord, nAnalysisIn, 96);
ORVANT_OFFSET_IS(orvantInstanceRecord, analysisIn, 104);
ORVANT_OFFSET_IS(orvantInstanceRecord, nAnalysisOut, 112);
ORVANT_OFFSET_IS(orvantInstanceRecord, analysisOut, 120);
ORVANT_OFFSET_IS(orvantInstanceRecord, nBody, 144);
ORVANT_OFFSET_IS(orvantInstanceRecord, bodies, 152);
ORVANT_OFFSET_IS(orvantInstanceRecord, serial, 200);
ORVANT_OFFSET_IS(orvantErrs, texts, 8);
ORVANT_OFFSET_IS(orvantOwner, datetime, 24);
ORVANT_OFFSET_IS(DiscrElemKind, dataCount, 4);
ORVANT_OFFSET_IS(DiscrElemKind, matchCount, 8);
ORVANT_OFFSET_IS(DiscrElemKind, triCount, 12);
ORVANT_OFFSET_IS(DiscrElemKind, nodeCoords, 16);
ORVANT_OFFSET_IS(DiscrElemKind, dataCoords, 24);
ORVANT_OFFSET_IS(DiscrElemKind, matchCoords, 32);
ORVANT_OFFSET_IS(DiscrElemKind, triNodes, 40);
ORVANT_OFFSET_IS(DiscrElemRecord, kind, 4);
ORVANT_OFFSET_IS(DiscrElemRecord, face, 8);
ORVANT_OFFSET_IS(DiscrElemRecord, nodeRefs, 16);
ORVANT_OFFSET_IS(DiscrElemRecord, dataRefs, 24);
ORVANT_OFFSET_IS(DiscrElemRecord, faceTri, 32);
ORVANT_OFFSET_IS(orvantDiscr, instanceIndex, 4);
ORVANT_OFFSET_IS(orvantDiscr, moduleInfo, 8);
ORVANT_OFFSET_IS(orvantDiscr, pointCount, 16);
ORVANT_OFFSET_IS(orvantDiscr, pointMap, 24);
ORVANT_OFFSET_IS(orvantDiscr, dataPointCount, 32);
ORVANT_OFFSET_IS(orvantDiscr, dataPointXyz, 40);
ORVANT_OFFSET_IS(orvantDiscr, dataPointElem, 48);
ORVANT_OFFSET_IS(orvantDiscr, elemKindCount, 56);
ORVANT_OFFSET_IS(orvantDiscr, elemKindTable, 64);
ORVANT_OFFSET_IS(orvantDiscr, elemCount, 72);
ORVANT_OFFSET_IS(orvantDiscr, elemTable, 80);
ORVANT_OFFSET_IS(orvantDiscr, plotTriCount, 88);
ORVANT_OFFSET_IS(orvantDiscr, plotTriTable, 96);
ORVANT_OFFSET_IS(orvantDiscr, moduleStore, 104);
/* What the kit reads of a kernel handle. */
ORVANT_OFFSET_IS(kvObject, magicnumber, 0);
ORVANT_OFFSET_IS(kvObject, oclass, 4);

#ifdef __cplusplus
static_assert(sizeof(short) == 2, "a kernel object's class is 16-bit");
static_assert(sizeof(orvantOwner) == 48, "the owner record is 48 bytes");
static_assert(sizeof(orvantData) == 8, "a value's data word is 8 bytes");
static_assert(sizeof(DiscrElemKind) == 48, "an element kind is 48 bytes");
static_assert(sizeof(DiscrElemRecord) == 40, "an element record is 40 bytes");
#endif

#endif
