// Kelvane objects: the handle registry, contexts, reference counting, memory,
// attributes, object information and transformations.
#include "kvInternal.h"
#include "kvHandleSet.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <utility>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Standard_Version.hxx>

namespace kvl
{

namespace
{

// Guards the set returned by registry(). One set serves all contexts in the process, so each
// insert, erase and membership test in this file takes this lock.
std::mutex registryMutex;
HandleSet<kvObject>& registry()
{
  static HandleSet<kvObject> handles;
  return handles;
}

// Makes the caller-visible handle for an object and registers it, which is what lets lookup accept
// it. calloc zeroes the fields not set here, so tess and source start out null.
kvObject* newHeader(Object* obj, int oclass, int mtype)
{
  kvObject* hdr = static_cast<kvObject*>(std::calloc(1, sizeof(kvObject)));
  if (hdr == nullptr) throw std::bad_alloc();
  hdr->magicnumber = KV_MAGIC;
  hdr->oclass = static_cast<short>(oclass);
  hdr->mtype = static_cast<short>(mtype);
  hdr->blind = obj;
  std::lock_guard<std::mutex> lock(registryMutex);
  registry().insert(hdr);
  return hdr;
}

void freeHeader(kvObject* hdr)
{
  {
    // The address leaves the registry before the memory is freed. In the other order, another
    // thread could be given the same address by calloc and register it, and this erase would then
    // remove the new handle.
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().erase(hdr);
  }
  std::free(hdr);
}

// Takes an ended object out of the context's shape cache. Faces and shells are looked up in
// orientedCache, all other shapes in plainCache; bodies and objects with a null shape are skipped.
void uncache(Object* obj)
{
  Topo* topo = dynamic_cast<Topo*>(obj);
  if (topo == nullptr || topo->shape.IsNull() || dynamic_cast<Body*>(obj) != nullptr) return;
  Context* ctx = obj->ctx;
  TopAbs_ShapeEnum t = topo->shape.ShapeType();
  if (t == TopAbs_FACE || t == TopAbs_SHELL)
  {
    Object* const* found = ctx->orientedCache.Seek(topo->shape);
    // The entry goes only if it still points to this object, since the same shape may by now be
    // bound to another one.
    if (found != nullptr && *found == obj) ctx->orientedCache.UnBind(topo->shape);
  }
  else
  {
    Object* const* found = ctx->plainCache.Seek(topo->shape);
    if (found != nullptr && *found == obj) ctx->plainCache.UnBind(topo->shape);
  }
}

// Ends an object: its holds go, its header becomes an empty tombstone.
void end(Object* obj)
{
  Context* ctx = obj->ctx;
  // References go first, while the object is still whole. A child whose last hold was this one is
  // ended inside this call, so end can recurse down a whole topology.
  obj->dropRefs();
  uncache(obj);
  ctx->live.erase(obj);
  // The header outlives the object: it stays registered with a null blind, so a stale handle gives
  // KV_EMPTYOBJ from lookup rather than pointing at freed memory. KV_close frees it through the
  // tombstones list.
  kvObject* hdr = obj->hdr;
  hdr->oclass = KV_EMPTY;
  hdr->mtype = 0;
  hdr->blind = nullptr;
  hdr->tess = nullptr;
  hdr->source = nullptr;
  ctx->tombstones.push_back(hdr);
  delete obj;
}

// OpenCASCADE prints its messages (the exchange writers' transfer statistics, warnings)
// through its default messenger onto standard output.  The layer takes the messenger's
// printers away once, when the first context opens: the library's messages then go
// nowhere, and the layer's output is only its own.
void silenceLibraryMessages()
{
  static std::once_flag once;
  std::call_once(once, [] { Message::DefaultMessenger()->ChangePrinters().Clear(); });
}

// Picks the classes that KV_deleteObject lets go when it is given a context. The range test relies
// on the class constants from KV_NODE to KV_SHELL being numbered without a foreign class between
// them.
bool isScaffolding(int oclass)
{
  return oclass == KV_TRANSFORM || oclass == KV_PCURVE || oclass == KV_CURVE ||
         oclass == KV_SURFACE || (oclass >= KV_NODE && oclass <= KV_SHELL);
}

}  // namespace

// Turns a caller's handle into its object, or returns null with the reason in status. Nearly every
// entry point here starts with it.
Object* lookup(kvo handle, int& status)
{
  if (handle == nullptr)
  {
    status = KV_NULLOBJ;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    // The handle is tested by address alone before anything is read through it, so a pointer that
    // was never registered, or was already freed, is refused without being dereferenced.
    if (!registry().contains(handle))
    {
      status = KV_NOTOBJ;
      return nullptr;
    }
  }
  if (handle->magicnumber != KV_MAGIC)
  {
    status = KV_NOTOBJ;
    return nullptr;
  }
  if (handle->blind == nullptr)
  {
    status = KV_EMPTYOBJ;
    return nullptr;
  }
  status = KV_SUCCESS;
  return static_cast<Object*>(handle->blind);
}

// Accepts a handle of any class, not just a context. A context's own ctx points to itself, so both
// cases give the right answer.
Context* contextOf(kvo handle, int& status)
{
  Object* obj = lookup(handle, status);
  if (obj == nullptr) return nullptr;
  return obj->ctx;
}

Body* bodyOf(kvo handle, int& status)
{
  Object* o = lookup(handle, status);
  if (o == nullptr) return nullptr;
  if (o->oclass() != KV_BODY)
  {
    status = KV_NOTBODY;
    return nullptr;
  }
  return static_cast<Body*>(o);
}

// Appends to bodies without clearing it: a model adds its bodies in order, a body adds itself. Any
// other class returns false and leaves the vector as it was.
bool bodiesOf(Object* obj, std::vector<Body*>& bodies)
{
  if (obj->oclass() == KV_MODEL)
  {
    for (kvo b : static_cast<Model*>(obj)->bodies) bodies.push_back(static_cast<Body*>(b->blind));
    return true;
  }
  if (obj->oclass() != KV_BODY) return false;
  bodies.push_back(static_cast<Body*>(obj));
  return true;
}

// Gives a new object its context and header and lists it in ctx->live, from which KV_close deletes
// it. It takes no hold; that is left to hold or giveToUser, and the latter needs the header made
// here.
void adopt(Context* ctx, Object* obj, int oclass, int mtype)
{
  obj->ctx = ctx;
  obj->hdr = newHeader(obj, oclass, mtype);
  obj->hdr->context = ctx->hdr;
  ctx->live.insert(obj);
}

void hold(Object* obj)
{
  if (obj != nullptr) obj->holds++;
}

void release(Object* obj)
{
  // During KV_close all objects are deleted outright, so counting stops; otherwise a release could
  // end an object that the closing loop also deletes.
  if (obj == nullptr || obj->ctx->closing) return;
  // With two holds, the first release leaves the object alive and the second ends it. The pointer
  // must not be used after a release unless the caller knows of another hold.
  if (--obj->holds <= 0) end(obj);
}

// Adds the caller's hold and marks it with userHeld. KV_deleteObject gives that hold back and
// clears the mark.
kvo giveToUser(Object* obj)
{
  obj->userHeld = true;
  hold(obj);
  return obj->handle();
}

void Geometry::dropRefs()
{
  release(ref);
  ref = nullptr;
}

void Topo::dropRefs()
{
  std::vector<kvo> kids;
  // The list is emptied before any child is released, so the object no longer names children that
  // may be ended in the loop.
  kids.swap(children);
  for (kvo k : kids)
    if (k != nullptr) release(static_cast<Object*>(k->blind));
  release(geom);
  geom = nullptr;
}

void Body::dropRefs()
{
  for (auto& list : lists)
  {
    std::vector<Object*> items;
    items.swap(list);
    for (Object* o : items)
    {
      Topo* t = static_cast<Topo*>(o);
      // The item may outlive this body if something else holds it, so its back pointer is cut
      // first. This must come before release, which may delete the item.
      if (t->owner == this) t->owner = nullptr;
      release(o);
    }
  }
  Topo::dropRefs();
}

void Model::dropRefs()
{
  std::vector<kvo> items;
  items.swap(bodies);
  for (kvo b : items)
  {
    Topo* t = static_cast<Topo*>(b->blind);
    // As with a body's items, a body held elsewhere survives the model and must not keep an owner
    // that is about to be deleted.
    if (t->owner == this) t->owner = nullptr;
    release(t);
  }
}

// Returns a pointer into the object's own vector, so adding or deleting attributes can invalidate
// it.
const Attribute* findAttribute(const Object* obj, const char* name)
{
  for (const Attribute& a : obj->attrs)
    if (a.name == name) return &a;
  return nullptr;
}

// Names stay unique within an object. An existing name is overwritten in place and keeps its index
// for KV_attributeGet; a new one goes to the end.
void setAttribute(Object* obj, Attribute attr)
{
  for (Attribute& b : obj->attrs)
    if (b.name == attr.name)
    {
      b = std::move(attr);
      return;
    }
  obj->attrs.push_back(std::move(attr));
}

// Merges rather than replaces: attributes of the target with other names stay, and those with the
// same name take the source's value.
void copyAttributes(const Object* from, Object* to)
{
  if (from == to) return;
  for (const Attribute& a : from->attrs) setAttribute(to, a);
}

// Prints one line in printf style and adds the newline itself. Nothing is printed at level 0 or
// without a context.
void report(const Context* ctx, const char* fmt, ...)
{
  if (ctx == nullptr || ctx->outLevel < 1) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stdout, fmt, args);
  va_end(args);
  std::fputc('\n', stdout);
}

}  // namespace kvl

using namespace kvl;

// ---- context and objects ----------------------------------------------------------

extern "C" int KV_open(kvo* context)
{
  if (context == nullptr) return KV_NODATA;
  *context = nullptr;
  KV_GUARD_BEGIN
  silenceLibraryMessages();
  Context* ctx = new Context;
  // A context is its own context and its header names itself, which lets contextOf and
  // KV_getContext treat it like any object. It is not put in its own live set, so KV_close deletes
  // it separately.
  ctx->ctx = ctx;
  ctx->hdr = newHeader(ctx, KV_CONTEXT, 0);
  ctx->hdr->context = ctx->hdr;
  ctx->holds = 1;
  ctx->userHeld = true;
  *context = ctx->hdr;
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_close(kvo context)
{
  int status;
  Object* obj = lookup(context, status);
  if (obj == nullptr) return status;
  if (obj->oclass() != KV_CONTEXT) return KV_NOTOBJ;
  KV_GUARD_BEGIN
  Context* ctx = static_cast<Context*>(obj);
  // Set before any deletion, so that release does nothing from here on and the order in which
  // objects are deleted does not matter to the counts.
  ctx->closing = true;
  std::vector<Object*> all(ctx->live.begin(), ctx->live.end());
  ctx->live.clear();
  ctx->plainCache.Clear();
  ctx->orientedCache.Clear();
  for (Object* o : all)
  {
    // The header pointer is read before the object that stores it is deleted.
    kvObject* hdr = o->hdr;
    delete o;
    freeHeader(hdr);
  }
  // Headers of objects ended earlier are freed only now. From here their handles are unregistered
  // and give KV_NOTOBJ instead of KV_EMPTYOBJ.
  for (kvObject* hdr : ctx->tombstones) freeHeader(hdr);
  ctx->tombstones.clear();
  kvObject* hdr = ctx->hdr;
  delete ctx;
  freeHeader(hdr);
  return KV_SUCCESS;
  KV_GUARD_END(KV_OCSEGFLT)
}

extern "C" int KV_setOutLevel(kvo context, int level)
{
  int status;
  Object* obj = lookup(context, status);
  if (obj == nullptr) return status;
  if (obj->oclass() != KV_CONTEXT) return KV_NOTOBJ;
  if (level < 0 || level > 3) return KV_RANGERR;
  Context* ctx = static_cast<Context*>(obj);
  int old = ctx->outLevel;
  ctx->outLevel = level;
  // Success returns the previous level (0 to 3), not KV_SUCCESS, so a caller can restore it later.
  return old;
}

extern "C" void KV_revision(int* major, int* minor, const char** text)
{
  // The literals are joined at compile time, and the static array keeps the returned pointer valid
  // for the life of the program.
  static const char revisionText[] = "OpenCASCADE " OCC_VERSION_COMPLETE;
  if (major != nullptr) *major = 1;
  if (minor != nullptr) *minor = 0;
  if (text != nullptr) *text = revisionText;
}

extern "C" int KV_getContext(kvo object, kvo* context)
{
  if (context == nullptr) return KV_NODATA;
  *context = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  *context = obj->ctx->hdr;
  return KV_SUCCESS;
}

// Gives back the caller's hold; the object ends only when no other holds remain. For a context it
// does not close anything but releases the scaffolding objects the caller still holds.
extern "C" int KV_deleteObject(kvo object)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  KV_GUARD_BEGIN
  if (obj->oclass() == KV_CONTEXT)
  {
    Context* ctx = static_cast<Context*>(obj);
    // Handles are collected first because release can erase entries from ctx->live, which would
    // break a loop over it. Each handle is looked up again before use, as an earlier release may
    // have ended its object.
    std::vector<kvo> snapshot;
    for (Object* o : ctx->live)
      if (o->userHeld && isScaffolding(o->oclass())) snapshot.push_back(o->hdr);
    for (kvo h : snapshot)
    {
      int st;
      Object* o = lookup(h, st);
      if (o == nullptr || !o->userHeld) continue;
      o->userHeld = false;
      release(o);
    }
    return KV_SUCCESS;
  }
  // An object the caller does not hold stays while its holders keep it.
  if (!obj->userHeld) return KV_SUCCESS;
  // Cleared before release, which may delete obj. A repeated call on an object kept by others then
  // finds the flag off and takes no hold that belongs to them.
  obj->userHeld = false;
  release(obj);
  return KV_SUCCESS;
  KV_GUARD_END(KV_OCSEGFLT)
}

extern "C" int KV_makeTransform(kvo context, const double* xform, kvo* transform)
{
  if (transform == nullptr) return KV_NODATA;
  *transform = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (xform == nullptr) return KV_NODATA;
  if (!allFinite(xform, 12)) return KV_RANGERR;
  KV_GUARD_BEGIN
  double rows[3][3];
  // xform is a 3 by 4 matrix stored row by row, with the translation in the fourth column. Row 1,
  // column 2 is xform[6]; entries 3, 7 and 11 are skipped here.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) rows[i][j] = xform[4 * i + j];
  double det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
               rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
               rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
  // A uniform scale s gives a determinant of s cubed, negative for a reflection, hence the
  // absolute value and cube root. The finite check below catches a determinant that overflowed.
  double scale = std::cbrt(std::fabs(det));
  if (!(scale > 1.e-12) || !std::isfinite(scale)) return KV_BADSCALE;
  // The matrix must be a rotation (or reflection) times one scale factor.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
    {
      double dot = 0;
      for (int k = 0; k < 3; k++) dot += rows[i][k] * rows[j][k];
      double expect = (i == j) ? scale * scale : 0.0;
      // Rows must be mutually perpendicular and equally long, within a tolerance relative to the
      // scale. Diagonal (2, 2, 2) has determinant 8 and scale 2, and each row's square is 4, so it
      // passes. Diagonal (1, 1, 8) also gives scale 2, but its first row's square is 1, so it is
      // refused.
      if (std::fabs(dot - expect) > 1.e-9 * scale * scale) return KV_NOTORTHO;
    }
  Transform* t = new Transform;
  std::memcpy(t->matrix, xform, sizeof(t->matrix));
  t->trsf.SetValues(xform[0], xform[1], xform[2], xform[3], xform[4], xform[5], xform[6],
                    xform[7], xform[8], xform[9], xform[10], xform[11]);
  adopt(ctx, t, KV_TRANSFORM, 0);
  *transform = giveToUser(t);
  return KV_SUCCESS;
  KV_GUARD_END(KV_NOTORTHO)
}

extern "C" int KV_getInfo(kvo object, int* oclass, int* mtype, kvo* topObj, kvo* prev, kvo* next)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (oclass != nullptr) *oclass = obj->oclass();
  if (mtype != nullptr) *mtype = obj->mtype();
  if (topObj != nullptr)
  {
    *topObj = nullptr;
    if (const Topo* t = dynamic_cast<const Topo*>(obj))
      if (t->owner != nullptr) *topObj = t->owner->hdr;
    // A recorded source takes precedence over the owner found above. With neither, topObj stays
    // null.
    if (obj->hdr->source != nullptr) *topObj = obj->hdr->source;
  }
  // No sibling links are reported: both outputs are always set to null.
  if (prev != nullptr) *prev = nullptr;
  if (next != nullptr) *next = nullptr;
  return KV_SUCCESS;
}

// ---- memory -------------------------------------------------------------------------

extern "C" void* KV_alloc(size_t nbytes) { return std::malloc(nbytes == 0 ? 1 : nbytes); }

// A size of 0 is raised to 1, so realloc is never asked for an empty block. On failure the result
// is null and the old block is still the caller's to free.
extern "C" void* KV_reall(void* ptr, size_t nbytes) { return std::realloc(ptr, nbytes == 0 ? 1 : nbytes); }

extern "C" void KV_free(void* ptr) { std::free(ptr); }

// The copy includes the terminator and comes from malloc, so it is freed with KV_free. Null text
// or a failed allocation gives null.
extern "C" char* KV_strdup(const char* text)
{
  if (text == nullptr) return nullptr;
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

// ---- attributes ----------------------------------------------------------------------

namespace
{

// Hands out pointers into the attribute's own storage, not copies, and nulls those that do not fit
// its type. Each output may be null if the caller does not want it.
void handOut(const Attribute& a, int* atype, int* len, const int** ints, const double** reals,
             const char** str)
{
  if (atype != nullptr) *atype = a.type;
  if (len != nullptr) *len = a.len;
  if (ints != nullptr) *ints = (a.type == KV_ATTRINT) ? a.ints.data() : nullptr;
  if (reals != nullptr)
    *reals = (a.type == KV_ATTRREAL || a.type == KV_ATTRCSYS) ? a.reals.data() : nullptr;
  if (str != nullptr)
  {
    if (a.type == KV_ATTRSTRING)
      *str = a.str.c_str();
    else if (a.type == KV_ATTRPTR)
      *str = a.ptr;
    else
      *str = nullptr;
  }
}

}  // namespace

extern "C" int KV_attributeAdd(kvo object, const char* name, int atype, int len, const int* ints,
                               const double* reals, const char* str)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (name == nullptr || name[0] == '\0') return KV_NONAME;
  KV_GUARD_BEGIN
  Attribute a;
  a.name = name;
  a.type = atype;
  switch (atype)
  {
  case KV_ATTRINT:
    if (ints == nullptr) return KV_NODATA;
    if (len < 1) return KV_ATTRERR;
    a.len = len;
    a.ints.assign(ints, ints + len);
    break;
  case KV_ATTRREAL:
  case KV_ATTRCSYS:
    if (reals == nullptr) return KV_NODATA;
    // A coordinate system needs at least 9 reals; a plain real attribute needs one.
    if (len < 1 || (atype == KV_ATTRCSYS && len < 9)) return KV_ATTRERR;
    a.len = len;
    a.reals.assign(reals, reals + len);
    break;
  case KV_ATTRSTRING:
    if (str == nullptr) return KV_NODATA;
    a.str = str;
    // The caller's len is ignored for strings: "abc" is stored with length 3, without the
    // terminator.
    a.len = static_cast<int>(a.str.size());
    break;
  case KV_ATTRPTR:
    // Only the pointer is kept, not what it points to, so the caller must keep that memory alive
    // as long as the attribute is used. Null is accepted, and a negative len becomes 0.
    a.ptr = str;
    a.len = len < 0 ? 0 : len;
    break;
  default:
    return KV_ATTRERR;
  }
  setAttribute(obj, std::move(a));
  return KV_SUCCESS;
  KV_GUARD_END(KV_ATTRERR)
}

extern "C" int KV_attributeRet(kvo object, const char* name, int* atype, int* len, const int** ints,
                               const double** reals, const char** str)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (name == nullptr) return KV_NONAME;
  const Attribute* a = findAttribute(obj, name);
  if (a == nullptr) return KV_NOTFOUND;
  handOut(*a, atype, len, ints, reals, str);
  return KV_SUCCESS;
}

// Indexes run from 1 to the count given by KV_attributeNum. Deleting an attribute moves later ones
// down, so a loop that deletes should run from the last index to the first.
extern "C" int KV_attributeGet(kvo object, int index, const char** name, int* atype, int* len,
                               const int** ints, const double** reals, const char** str)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (index < 1 || index > static_cast<int>(obj->attrs.size())) return KV_NOTFOUND;
  const Attribute& a = obj->attrs[index - 1];
  if (name != nullptr) *name = a.name.c_str();
  handOut(a, atype, len, ints, reals, str);
  return KV_SUCCESS;
}

extern "C" int KV_attributeNum(kvo object, int* num)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (num == nullptr) return KV_NODATA;
  *num = static_cast<int>(obj->attrs.size());
  return KV_SUCCESS;
}

// A null name deletes all attributes and succeeds even when there are none; a name that is not
// present gives KV_NOTFOUND.
extern "C" int KV_attributeDel(kvo object, const char* name)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (name == nullptr)
  {
    obj->attrs.clear();
    return KV_SUCCESS;
  }
  for (auto it = obj->attrs.begin(); it != obj->attrs.end(); ++it)
    if (it->name == name)
    {
      // Erasing invalidates the iterator, so the loop ends here; names are unique, so no second
      // match is left behind.
      obj->attrs.erase(it);
      return KV_SUCCESS;
    }
  return KV_NOTFOUND;
}

extern "C" int KV_attributeDup(kvo src, kvo dst)
{
  int status;
  Object* from = lookup(src, status);
  if (from == nullptr) return status;
  Object* to = lookup(dst, status);
  if (to == nullptr) return status;
  KV_GUARD_BEGIN
  copyAttributes(from, to);
  return KV_SUCCESS;
  KV_GUARD_END(KV_ATTRERR)
}
