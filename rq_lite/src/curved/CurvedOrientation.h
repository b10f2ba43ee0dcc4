// The two values of a coedge's or a surface curve's sense relative to its edge or curve,
// as the curved loop and face operations pass them.
#ifndef RQ_SRC_CURVED_CURVEDORIENTATION_H
#define RQ_SRC_CURVED_CURVEDORIENTATION_H

namespace RQ
{

constexpr unsigned char Orientation_same = 0;
constexpr unsigned char Orientation_opposite = 1;

} // namespace RQ

#endif
