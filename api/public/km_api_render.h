/* KalvenModeller extension interface: rendering manager and animation manager.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_RENDER_H
#define KM_API_RENDER_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_RENDER_H */
