/* KalvenModeller extension interface: triangle meshes and subdivision surfaces.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_MESH_H
#define KM_API_MESH_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_MESH_H */
