/* KalvenModeller extension interface: materials and textures.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_MATERIAL_H
#define KM_API_MATERIAL_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_MATERIAL_H */
