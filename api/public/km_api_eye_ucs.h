/* KalvenModeller extension interface: eye positions and user coordinate systems.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_EYE_UCS_H
#define KM_API_EYE_UCS_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_EYE_UCS_H */
