/* KalvenModeller extension interface: joint figures, joints, part figures and parts.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_JOINT_PART_H
#define KM_API_JOINT_PART_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_JOINT_PART_H */
