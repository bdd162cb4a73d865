/* KalvenModeller extension interface: NURBS curves and surfaces, height fields and metaballs.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_NURBS_META_H
#define KM_API_NURBS_META_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_NURBS_META_H */
